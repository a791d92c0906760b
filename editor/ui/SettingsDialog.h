#pragma once

#include "core/editor/EditorOptions.h"

#include <QDialog>
#include <QStringList>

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
// is reported to take effect. Created once with the main window, which shows it from its settings
// menu entry and tool button.
class SettingsDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 443;
    static constexpr int ClientHeight = 284;

    explicit SettingsDialog(MainWindow &form);

    // Main window: menu "Настройки" and settingsButton. Shows the dialog modally.
    void showFor(const EditorOptions &options);

    // The five path fields and the chosen one as the settings file holds them.
    void setEditorPaths(const QStringList &paths, int number);

    // Handlers.
    void takeOptions();
    void applyOptions();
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

signals:
    // When the dialog closes: what it shows, to take effect.
    void optionsApplied(const pixmora::EditorOptions &options);
    void editorPathsApplied(const QStringList &paths);

protected:
    void showEvent(QShowEvent *event) override;
    // The close box and Escape both end here.
    void done(int result) override;

private:

    MainWindow &m_form;
    EditorOptions m_options;
    QLineEdit *m_fields[5] = {};
    QRadioButton *m_radios[5] = {};
    QPushButton *m_buttons[5] = {};
    QButtonGroup *m_editorChoice = nullptr;
};

} // namespace pixmora
