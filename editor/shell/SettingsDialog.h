#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace pixmora {

class MainWindow;

// The settings dialog: five paint program paths and the choice among them, the icon-making
// options and the donor size limit. It has no OK or Cancel: what it shows when it is closed
// is applied to the main window. Created once with the main window, which it attaches itself to
// (the settings menu entry and its tool button, the path fields the main window saves).
class SettingsDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 443;
    static constexpr int ClientHeight = 284;

    explicit SettingsDialog(MainWindow &form);

    // Main window: menu "Настройки" and settingsButton. Shows the dialog modally.
    void showSettings();

    // Handlers.
    void takeOptionsFromWindow();
    void applyOptionsToWindow();
    void showSmoothingDepth();
    void onEditorChosen();
    void onBrowseClicked(int tag);

    QLineEdit *GraphicEditor(int n) const { return m_fields[n - 1]; }       // n = 1..5
    QRadioButton *EditorRadioButton(int n) const { return m_radios[n - 1]; } // n = 1..5
    QPushButton *BrowseButton(int n) const { return m_buttons[n - 1]; }      // n = 1..5

    QLabel *smoothingDepthLabel = nullptr;
    QLabel *editorChoiceHeading = nullptr;
    QLabel *iconOptionsHeading = nullptr;
    QLabel *donorLimitLabel = nullptr;
    QCheckBox *correctedPaletteCheck = nullptr;
    QCheckBox *effectTransparencyCheck = nullptr;
    QSlider *smoothingSlider = nullptr;
    QGroupBox *donorLimitBox = nullptr;
    QRadioButton *donorLimit97Button = nullptr; // 97 x 97
    QRadioButton *donorLimit208Button = nullptr; // 208 x 208

protected:
    void showEvent(QShowEvent *event) override;
    // The close box and Escape both end here.
    void done(int result) override;

private:
    void loadEditorPaths();

    MainWindow &m_form;
    QLineEdit *m_fields[5] = {};
    QRadioButton *m_radios[5] = {};
    QPushButton *m_buttons[5] = {};
    QButtonGroup *m_editorChoice = nullptr;
};

} // namespace pixmora
