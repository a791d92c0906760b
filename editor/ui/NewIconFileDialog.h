#pragma once

#include "core/iconfile/NewIconFile.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace pixmora {

class UserDialogs;

// "New icon file": the application's UID, a caption and its language, the kind, and one icon at
// a chosen size from a picture file or blank. OK checks what was typed and says what is wrong
// instead of closing. The picture file is chosen through `files`. Tests find the controls by
// their object names.
class NewIconFileDialog : public QDialog
{
    Q_OBJECT
public:
    NewIconFileDialog(UserDialogs &files, QWidget *parent = nullptr);

    // What the controls say.
    NewIconRequest request() const;

    void accept() override;

private:
    QWidget *createIdentity();
    QWidget *createIcon();
    void choosePicture();
    void showPreset(int index);
    void showSizeTyped();

    UserDialogs &m_files;
    QLineEdit *m_uidEdit = nullptr;
    QLineEdit *m_captionEdit = nullptr;
    QComboBox *m_languageBox = nullptr;
    QRadioButton *m_unicodeButton = nullptr;
    QRadioButton *m_epocR5Button = nullptr;
    QComboBox *m_sizeBox = nullptr; // the presets, then "another size"
    QSpinBox *m_widthBox = nullptr;
    QSpinBox *m_heightBox = nullptr;
    QRadioButton *m_blankButton = nullptr;
    QRadioButton *m_pictureButton = nullptr;
    QLineEdit *m_picturePathEdit = nullptr;
    QLabel *m_problemLabel = nullptr;
};

} // namespace pixmora
