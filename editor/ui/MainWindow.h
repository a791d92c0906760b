#pragma once

#include "core/settings/EditorOptions.h"
#include "core/document/Pictures.h"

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
class UserDialogs;
class ImageArea;
class SettingsDialog;

// The main window. It builds its controls, connects them straight to the commands of the editor
// controller (which it creates) and shows what the open document and the reporter tell it.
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

    UserDialogs &fileDialogs() { return *m_dialogs; }
    // Replaces every dialog and question the editor asks through (tests answer them).
    void setFileDialogs(std::unique_ptr<UserDialogs> dialogs);

    // Appends one line to the information panel; a text that starts with a line break shows an
    // empty line first. The panel is never cleared.
    void appendPanelLine(const QString &text);

    // The title as the window shows it: Qt's modified mark "[*]" is an asterisk or nothing.
    QString shownTitle() const;

    // The window is shown for the first time, or a dialog of the program gave the focus back.
    void onActivated();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The parts, each laid out (MainWindowBuilders.cpp).
    void buildMenu();
    QWidget *createClient();
    QWidget *createToolBar();
    QWidget *createBitmapList();
    QGroupBox *createDepthBox();
    QWidget *createPictureAreas();
    QGroupBox *createSizeBox();
    QGroupBox *createMaskOptionsBox();
    QWidget *createInfoPanel();
    void placeFromSettings();
    void connectCommands();
    void connectFileEntries();
    void connectSizeButtons();
    void showDocument();
    void showFileEntries();
    void showOptions(const EditorOptions &options);
    void showPicture(PictureSlot slot, const QImage &image);
    void selectLineQuietly(int line);
    void showSettings();
    void showRecentFiles(const QStringList &paths);
    // The donor place under a point of the window, or null.
    ImageArea *donorAreaAt(QPoint point) const;
    bool acceptsDrop(const QString &path, QPoint point) const;
    void showPreview();
    // The preview draws a selected vector icon anew at each size; anything else it enlarges.
    void updatePreviewDrawing();

    std::unique_ptr<UserDialogs> m_dialogs;
    EditorController *m_controller = nullptr;
    SettingsDialog *m_settingsDialog = nullptr;
    AboutWindow *m_aboutWindow = nullptr;
    class PreviewWindow *m_previewWindow = nullptr;
    bool m_shownOnce = false;
    bool m_closed = false;
    bool m_closeAllowed = false; // the unsaved changes were saved or discarded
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
    QAction *m_saveMbmFileAction = nullptr;
    QAction *m_iconFilePropertiesAction = nullptr;
    QAction *m_exportSvgAction = nullptr;
    QAction *m_settingsAction = nullptr;
    QAction *m_aboutAction = nullptr;
};

} // namespace pixmora
