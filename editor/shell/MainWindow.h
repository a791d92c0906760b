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
// also while that entry is hidden (saveIconFileAction).
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 452;
    static constexpr int ClientHeight = 426;

    // Reads Settings.ini in the program folder (ProgramFolder::forRunningProgram()) and creates
    // every area of the editor.
    explicit MainWindow(QWidget *parent = nullptr);
    // Writes the window place and the options (the destroy step).
    ~MainWindow() override;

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
    void onActivated();
    void onMenuAboutToShow();
    void onExit();

    // Deletes the folder with every file and folder in it; failures are ignored.
    static void deleteWorkingFolder(const QString &folder);

    // The filter of the picture dialogs.
    static QString pictureFilter() { return QStringLiteral("Bitmaps (*.bmp)|*.bmp"); }

    // State shared by the areas.
    int maxDonorSize = 97;
    int graphicEditorNumber = 0; // 1..5; 0 = no editor chosen
    QString graphicEditorPath;

    // Controls.
    QListWidget *bitmapList = nullptr;
    QGroupBox *depthBox = nullptr;
    QGroupBox *sizeBox = nullptr;
    QGroupBox *maskOptionsBox = nullptr;
    QRadioButton *monochrome1Button = nullptr, *monochrome2Button = nullptr, *monochrome4Button = nullptr,
                 *monochrome8Button = nullptr, *colour4Button = nullptr, *colour8Button = nullptr,
                 *colour12Button = nullptr, *colour16Button = nullptr, *colour24Button = nullptr;
    QButtonGroup *depthButtons = nullptr; // ids 1..9 = monochrome1Button..colour24Button
    ImageArea *pictureArea = nullptr;
    ImageArea *maskArea = nullptr;
    ImageArea *donorPictureArea = nullptr;
    ImageArea *donorMaskArea = nullptr;
    ImageArea *unscaledPictureArea = nullptr; // hidden
    ImageArea *unscaledMaskArea = nullptr; // hidden
    QToolButton *pictureToDonorButton = nullptr, *donorToPictureButton = nullptr, *maskToDonorButton = nullptr,
                *donorToMaskButton = nullptr, *swapPictureAndMaskButton = nullptr, *makeMaskButton = nullptr,
                *makeNokiaMaskButton = nullptr;
    QLabel *widthLabel = nullptr;
    QLabel *heightLabel = nullptr;
    QLabel *sizeCrossLabel = nullptr; // the "Х" between the size labels
    QToolButton *widenButton = nullptr; // Tag 1
    QToolButton *narrowButton = nullptr; // Tag 2
    QToolButton *heightenButton = nullptr; // Tag 3
    QToolButton *lowerButton = nullptr; // Tag 4
    QButtonGroup *sizeStepButtons = nullptr;          // ids = the Tags, not exclusive
    QCheckBox *effectTransparencyCheck = nullptr;
    QLabel *smoothingDepthLabel = nullptr;
    QSlider *smoothingSlider = nullptr;
    QCheckBox *correctedPaletteCheck = nullptr; // always hidden
    QPlainTextEdit *infoPanel = nullptr;
    QWidget *toolBar = nullptr;
    QToolButton *openIconFileButton = nullptr, *saveIconFileButton = nullptr, *openPictureButton = nullptr,
                *savePictureButton = nullptr, *openMaskButton = nullptr, *saveMaskButton = nullptr,
                *openMbmFileButton = nullptr, *saveMbmFileButton = nullptr, *settingsButton = nullptr;

    QTimer *editorEndTimer = nullptr; // 1000 ms
    QTimer *editorWindowTimer = nullptr; // 1000 ms
    QTimer *sizeRepeatTimer = nullptr; // 200 ms

    // Menu.
    QMenu *mainMenu = nullptr;
    QMenu *loadMenu = nullptr;
    QMenu *saveMenu = nullptr;
    QAction *openIconFileAction = nullptr;
    QAction *openPictureAction = nullptr;
    QAction *openMaskAction = nullptr;
    QAction *openMbmFileAction = nullptr;
    QAction *saveIconFileAction = nullptr;
    QAction *savePictureAction = nullptr;
    QAction *saveMaskAction = nullptr;
    QAction *saveMbmFileAction = nullptr;
    QAction *settingsAction = nullptr;
    QAction *exitAction = nullptr;
    QAction *aboutAction = nullptr;

signals:
    void activated();                        // onActivated: areas reset their state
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
    void buildTransferButtons(QWidget *client);
    void buildSizeBox(QWidget *client);
    void buildMaskOptionsBox(QWidget *client);
    void buildInfoPanel(QWidget *client);
    void buildTimers();
    void watchActivation();
    void attachAreas();

    void loadSettings();
    void removeWorkingFiles();
    void saveSettings();

    ProgramFolder m_programFolder;
    std::unique_ptr<Settings> m_settings;
    BitmapTable m_bitmapTable;
    std::unique_ptr<FileDialogs> m_fileDialogs;
    bool m_shownOnce = false;
    bool m_closed = false;
};

} // namespace pixmora
