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

class TForm1;

// The settings dialog: five paint program paths and the choice among them, the icon-making
// options and the donor size limit. It has no OK or Cancel: what it shows when it is closed
// is applied to the main window. Created once with the main window, which it attaches itself to
// (the settings menu entry and its tool button, the path fields the main window saves).
class TForm2 : public QDialog
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 443;
    static constexpr int ClientHeight = 284;

    explicit TForm2(TForm1 &form);

    // Main window: menu "Настройки" and ToolButton9. Shows the dialog modally.
    void Setting1Click();

    // Handlers.
    void FormActivate();
    void FormClose();
    void TrackBar1Change();
    void RadioButton1Click();
    void Button1Click(int tag);

    QLineEdit *GraphicEditor(int n) const { return m_fields[n - 1]; }       // n = 1..5
    QRadioButton *EditorRadioButton(int n) const { return m_radios[n - 1]; } // n = 1..5
    QPushButton *BrowseButton(int n) const { return m_buttons[n - 1]; }      // n = 1..5

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QCheckBox *CorrectedPalette = nullptr;
    QCheckBox *EffectTransparency0 = nullptr;
    QSlider *TrackBar1 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QRadioButton *RadioButton6 = nullptr; // 97 x 97
    QRadioButton *RadioButton7 = nullptr; // 208 x 208

protected:
    void showEvent(QShowEvent *event) override;
    // The close box and Escape both end here.
    void done(int result) override;

private:
    void FormCreate();

    TForm1 &m_form;
    QLineEdit *m_fields[5] = {};
    QRadioButton *m_radios[5] = {};
    QPushButton *m_buttons[5] = {};
    QButtonGroup *m_editorChoice = nullptr;
};

} // namespace pixmora
