#pragma once

#include "core/editor/EditorOptions.h"
#include "core/workspace/WorkspaceView.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QSlider;
class QToolButton;

namespace pixmora {

class AboutWindow;
class EditorController;
class FileDialogs;
class ImageArea;
class SettingsDialog;

// The main window. It builds its controls, shows what the editor controller tells it and reports
// what the user asks for through its signals; the controller, which it creates, does the work.
// Tests reach the controls through their object names.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 486;
    static constexpr int ClientHeight = 426;

    // Reads Settings.ini in the program folder (ProgramFolder::forRunningProgram()).
    explicit MainWindow(QWidget *parent = nullptr);
    // Writes the window place and the options.
    ~MainWindow() override;

    EditorController &controller() { return *m_controller; }

    FileDialogs &fileDialogs() { return *m_fileDialogs; }
    void setFileDialogs(std::unique_ptr<FileDialogs> dialogs);

    // Appends one line to the information panel; a text that starts with a line break shows an
    // empty line first. The panel is never cleared.
    void appendPanelLine(const QString &text);

    // Asks for an .aif or .mbm file to be opened (the command line's FILE).
    void openFile(const QString &path);

    // The window is shown for the first time, or a dialog of the program gave the focus back.
    void onActivated();

signals:
    void activated();
    void closing(); // the window is closing: the working files go
    void menuAboutToShow();

    void openIconFileRequested();
    void saveIconFileRequested();
    void openMbmFileRequested();
    void saveMbmFileRequested();
    void openFileRequested(const QString &path);
    void openPictureRequested();
    void savePictureRequested();
    void openMaskRequested();
    void saveMaskRequested();
    void exportIconAsPngRequested();
    void exportAllAsPngRequested();

    void bitmapChosen(int line);
    void depthChosen(pixmora::Depth depth);
    void pictureToDonorRequested();
    void donorToPictureRequested();
    void maskToDonorRequested();
    void donorToMaskRequested();
    void swapPictureAndMaskRequested();
    void sizeButtonPressed(int tag);
    void sizeButtonReleased();

    void makeMaskRequested();
    void makeNokiaMaskRequested();
    void effectTransparencyChanged(bool on);
    void smoothingDepthChanged(int depth);

    void donorPictureEditRequested();
    void donorMaskEditRequested();

    // A file dropped on the window (to be opened) or on a donor place (to be imported there).
    void fileDropped(const QString &path);
    void donorPictureDropped(const QString &path);
    void donorMaskDropped(const QString &path);
    void recentFileChosen(const QString &path);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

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
    void placeFromSettings();
    void connectController();
    void showOptions(const EditorOptions &options);
    void showPicture(PictureSlot slot, const QImage &image);
    void selectLineQuietly(int line);
    void showSettings();
    void showAbout();
    void showRecentFiles(const QStringList &paths);
    // The donor place under a point of the window, or null.
    ImageArea *donorAreaAt(QPoint point) const;
    bool acceptsDrop(const QString &path, QPoint point) const;
    void showPreview();

    std::unique_ptr<FileDialogs> m_fileDialogs;
    std::unique_ptr<class WindowFileChooser> m_chooser;
    EditorController *m_controller = nullptr;
    SettingsDialog *m_settingsDialog = nullptr;
    AboutWindow *m_aboutWindow = nullptr;
    class PreviewWindow *m_previewWindow = nullptr;
    EditorOptions m_options;
    bool m_shownOnce = false;
    bool m_closed = false;
    bool m_selectingFromCode = false;

    QListWidget *m_bitmapList = nullptr;
    QGroupBox *m_depthBox = nullptr;
    QButtonGroup *m_depthButtons = nullptr; // ids: the Depth values
    ImageArea *m_pictureArea = nullptr;
    ImageArea *m_maskArea = nullptr;
    ImageArea *m_donorPictureArea = nullptr;
    ImageArea *m_donorMaskArea = nullptr;
    QGroupBox *m_sizeBox = nullptr;
    QLabel *m_widthLabel = nullptr;
    QLabel *m_heightLabel = nullptr;
    QButtonGroup *m_sizeStepButtons = nullptr; // ids: the step tags, not exclusive
    QCheckBox *m_effectTransparencyCheck = nullptr;
    QLabel *m_smoothingDepthLabel = nullptr;
    QSlider *m_smoothingSlider = nullptr;
    QPlainTextEdit *m_infoPanel = nullptr;
    QMenu *m_mainMenu = nullptr;
    QMenu *m_recentMenu = nullptr;
    QAction *m_saveIconFileAction = nullptr;
    QAction *m_settingsAction = nullptr;
    QAction *m_aboutAction = nullptr;
};

} // namespace pixmora
