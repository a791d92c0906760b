#pragma once

#include "core/iconfile/PropertiesEditor.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace pixmora {

class UserDialogs;

// "Icon file properties": the application's UID, the captions per language, the flags, the data
// types with their priorities and the icon pairs of the open icon file. Every change is checked
// at once and a refusal is said in the dialog; the file's other fields are kept as they are. A
// file whose properties are not changed here shows them read-only with the reason. Pictures of
// new pairs are chosen through `files`. Tests find the controls by their object names.
class IconPropertiesDialog : public QDialog
{
    Q_OBJECT
public:
    IconPropertiesDialog(const PropertiesSheet &sheet, UserDialogs &files, QWidget *parent = nullptr);

    bool isChanged() const { return m_editor.isChanged(); }
    PropertiesChange change() const { return m_editor.change(); }

    void accept() override;

private:
    // A list of captions or data types and what its buttons do.
    struct EditedList
    {
        QString title;
        const char *entryName; // in the buttons' object names: "addCaptionButton"
        QListWidget *list;
        QWidget *choice;
        QLineEdit *text;
        std::function<QString()> add;
        std::function<QString(int)> change;
        std::function<QString(int)> remove;
        std::function<int()> count;
        std::function<void(int)> show;
    };

    QWidget *createEditedList(const EditedList &parts);
    QWidget *createIdentity();
    QWidget *createCaptions();
    QWidget *createFlags();
    QWidget *createDataTypes();
    QWidget *createPairs();
    void showCaptions(int selected);
    void showDataTypes(int selected);
    void showPairs(int selected);
    void showPriorities(qint16 current);
    void captionChosen(int row);
    void dataTypeChosen(int row);
    // Shows why a change was refused (nothing when it was done); true when it was done.
    bool said(const QString &problem);
    quint16 chosenLanguage() const;
    qint16 chosenPriority() const;
    void addPair();

    PropertiesEditor m_editor;
    UserDialogs &m_files;
    QLineEdit *m_uidEdit = nullptr;
    QListWidget *m_captionList = nullptr;
    QComboBox *m_captionLanguageBox = nullptr;
    QLineEdit *m_captionEdit = nullptr;
    QCheckBox *m_hiddenCheck = nullptr;
    QCheckBox *m_newFileCheck = nullptr;
    QComboBox *m_embeddabilityBox = nullptr;
    QListWidget *m_dataTypeList = nullptr;
    QComboBox *m_priorityBox = nullptr;
    QLineEdit *m_dataTypeEdit = nullptr;
    QListWidget *m_pairList = nullptr;
    QLabel *m_problemLabel = nullptr;
};

} // namespace pixmora
