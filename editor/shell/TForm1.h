#pragma once

#include "core/common/BitmapTable.h"
#include "core/common/ProgramFolder.h"
#include "core/settings/Settings.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QRadioButton;
class QSlider;
class QTimer;
class QToolButton;
class QWidget;

namespace pixmora {

class FileDialogs;
class ImageArea;

// The main window. Its controls keep their historical names and are public: each area of the
// editor (pipeline, workspace, masks, round trip, dialogs) is a QObject of its own that takes this
// window, connects itself to the controls it handles and implements their handlers. The window
// itself owns the program folder, the settings file, the bitmap table and the information panel,
// and runs the start, activation, close and destroy steps.
//
// Areas connect to the menu actions only: each tool button triggers the action of its menu entry,
// also while that entry is hidden (Ikon1).
class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 452;
    static constexpr int ClientHeight = 426;

    // Reads Settings.ini in the program folder (ProgramFolder::forRunningProgram()) and creates
    // every area of the editor.
    explicit TForm1(QWidget *parent = nullptr);
    // Writes the window place and the options (the destroy step).
    ~TForm1() override;

    BitmapTable &bitmapTable() { return m_bitmapTable; }
    const ProgramFolder &programFolder() const { return m_programFolder; }
    Settings &settingsFile() { return *m_settings; }

    FileDialogs &fileDialogs() { return *m_fileDialogs; }
    void setFileDialogs(std::unique_ptr<FileDialogs> dialogs);

    // Appends one line to the information panel; a text that starts with a line break shows an
    // empty line first. The panel is never cleared.
    void appendPanelLine(const QString &text);

    // Asks the areas to open an .aif or .mbm file (the command line's FILE).
    void openFile(const QString &path);

    // The settings dialog's path field n (1..5); set by the dialog's area. Closing the window
    // writes the five fields to the settings file; while no dialog is attached, the paths the file
    // holds are written back unchanged.
    std::function<QString(int number)> graphicEditorField;

    // Handlers of this window.
    void FormActivate();
    void Menu1Click();
    void Exit1Click();

    // Deletes the folder with every file and folder in it; failures are ignored.
    static void DeleteFolderTree(const QString &folder);

    // The filter of the picture dialogs.
    static QString pictureFilter() { return QStringLiteral("Bitmaps (*.bmp)|*.bmp"); }

    // State shared by the areas.
    int MaxDonorSize = 97;
    int GraphicEditorNumber = 0; // 1..5; 0 = no editor chosen
    QString GraphicEditorPath;

    // Controls.
    QListWidget *ListBox2 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QGroupBox *GroupBox3 = nullptr;
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr,
                 *RadioButton4 = nullptr, *RadioButton5 = nullptr, *RadioButton6 = nullptr,
                 *RadioButton7 = nullptr, *RadioButton8 = nullptr, *RadioButton9 = nullptr;
    QButtonGroup *DepthRadioButtons = nullptr; // ids 1..9 = RadioButton1..RadioButton9
    ImageArea *BitmapPictureIkon = nullptr;
    ImageArea *BitmapPictureMask = nullptr;
    ImageArea *BitmapPictureDonorIkon = nullptr;
    ImageArea *BitmapPictureDonorMask = nullptr;
    ImageArea *BitmapPictureIkon0 = nullptr; // hidden
    ImageArea *BitmapPictureMask0 = nullptr; // hidden
    ImageArea *Image1 = nullptr;             // hidden
    QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr,
                *SpeedButton4 = nullptr, *SpeedButton5 = nullptr, *SpeedButton6 = nullptr,
                *SpeedButton7 = nullptr;
    QLabel *LabelPikselSizeX = nullptr;
    QLabel *LabelPikselSizeY = nullptr;
    QLabel *Label3 = nullptr; // the "Х" between the size labels
    QToolButton *ButtonPikselSizeXNext = nullptr; // Tag 1
    QToolButton *ButtonPikselSizeXPrev = nullptr; // Tag 2
    QToolButton *ButtonPikselSizeYNext = nullptr; // Tag 3
    QToolButton *ButtonPikselSizeYPrev = nullptr; // Tag 4
    QButtonGroup *SizeButtons = nullptr;          // ids = the Tags, not exclusive
    QCheckBox *EffectTransparency0 = nullptr;
    QLabel *Label1 = nullptr;
    QSlider *TrackBar1 = nullptr;
    QCheckBox *CorrectedPalette = nullptr; // always hidden
    QPlainTextEdit *InfoPanelText = nullptr;
    QWidget *ToolBar1 = nullptr;
    QToolButton *ToolButton1 = nullptr, *ToolButton2 = nullptr, *ToolButton3 = nullptr,
                *ToolButton4 = nullptr, *ToolButton5 = nullptr, *ToolButton6 = nullptr,
                *ToolButton7 = nullptr, *ToolButton8 = nullptr, *ToolButton9 = nullptr;

    QTimer *Timer2 = nullptr; // 1000 ms
    QTimer *Timer3 = nullptr; // 1000 ms
    QTimer *Timer4 = nullptr; // 200 ms

    // Menu.
    QMenu *Menu1 = nullptr;
    QMenu *Load1 = nullptr;
    QMenu *Save1 = nullptr;
    QAction *Ikon2 = nullptr;
    QAction *Picture2 = nullptr;
    QAction *Mask2 = nullptr;
    QAction *mbm2 = nullptr;
    QAction *Ikon1 = nullptr;
    QAction *Picture1 = nullptr;
    QAction *Mask1 = nullptr;
    QAction *mbm1 = nullptr;
    QAction *Setting1 = nullptr;
    QAction *Exit1 = nullptr;
    QAction *About1 = nullptr;

signals:
    void activated();                        // FormActivate: areas reset their state
    void closing();                          // the window is closing, working files are gone
    void openRequested(const QString &path); // see openFile()

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenu();
    void buildToolBar(QWidget *client);
    void buildListBox(QWidget *client);
    void buildDepthBox(QWidget *client);
    void buildPictureAreas(QWidget *client);
    void buildSpeedButtons(QWidget *client);
    void buildSizeBox(QWidget *client);
    void buildMaskOptionsBox(QWidget *client);
    void buildInfoPanel(QWidget *client);
    void buildTimers();
    void watchActivation();
    void attachAreas();

    void FormCreate();
    void FormClose();
    void FormDestroy();

    ProgramFolder m_programFolder;
    std::unique_ptr<Settings> m_settings;
    BitmapTable m_bitmapTable;
    std::unique_ptr<FileDialogs> m_fileDialogs;
    bool m_shownOnce = false;
    bool m_closed = false;
};

} // namespace pixmora
