#pragma once

#include "core/settings/EditorOptions.h"

#include <QDialog>
#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace pixmora {

class MainWindow;

// The settings dialog: five paint program paths and the choice among them, the icon-making
// options, the donor size limit and the language. It has no OK or Cancel: what it shows when it
// is closed is reported to take effect (the language at the next start). Created once with the
// main window, which shows it from its settings menu entry and tool button.
// Its controls are its own; tests find them by their object names.
class SettingsDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 443;
    static constexpr int ClientHeight = 332; // a row below the original design for the language

    explicit SettingsDialog(MainWindow &form);

    // Main window: menu "Настройки" and settingsButton. Shows the dialog modally.
    void showFor(const EditorOptions &options);
    // The controls show the options (also while the dialog is hidden).
    void showOptions(const EditorOptions &options);

signals:
    // When the dialog closes: what it shows, to take effect.
    void optionsApplied(const pixmora::EditorOptions &options);

protected:
    void showEvent(QShowEvent *event) override;
    // The close box and Escape both end here.
    void done(int result) override;

private:
    void takeOptions();
    void applyOptions();
    static QString smoothingText(int depth);
    void showSmoothingDepth();
    void onEditorChosen();
    void onBrowseClicked(int tag);
    // The parts, each laid out.
    QLayout *createEditorChoice();
    QLayout *createIconOptions();
    QLayout *createDonorLimit();
    QLayout *createLanguageChoice();

    MainWindow &m_form;
    EditorOptions m_options;
    QLineEdit *m_fields[5] = {};
    QRadioButton *m_radios[5] = {};
    QPushButton *m_buttons[5] = {};
    QButtonGroup *m_editorChoice = nullptr;
    QLabel *m_smoothingDepthLabel = nullptr;
    QLabel *m_donorLimitLabel = nullptr;
    QCheckBox *m_correctedPaletteCheck = nullptr;
    QCheckBox *m_effectTransparencyCheck = nullptr;
    QCheckBox *m_enlargeSmallPicturesCheck = nullptr;
    QSlider *m_smoothingSlider = nullptr;
    QGroupBox *m_donorLimitBox = nullptr;
    QRadioButton *m_donorLimit97Button = nullptr;  // 97 x 97
    QRadioButton *m_donorLimit208Button = nullptr; // 208 x 208
    QLabel *m_languageLabel = nullptr;
    QComboBox *m_languageBox = nullptr; // LanguageChoice values as item data
};

} // namespace pixmora
