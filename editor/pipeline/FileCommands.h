#pragma once

#include <QObject>
#include <QString>

namespace pixmora {

class PipelineController;
class MainWindow;

// Opening and saving icon and multi-bitmap files from the main window: the menu entries and tool
// buttons ask for a name through the window's file dialogs and hand it to the pipeline, whose
// panel lines, list lines and errors come back into the window.
class FileCommands : public QObject
{
    Q_OBJECT
public:
    explicit FileCommands(MainWindow &form);

    PipelineController &controller() { return *m_controller; }

    void openIconFile(); // open an icon file
    void openMbmFile();  // open a multi-bitmap file
    void saveIconFile(); // save as an icon file
    void saveMbmFile();  // save as a multi-bitmap file

    // Opens a file named on the command line, by its extension; anything else is reported.
    void openNamedFile(const QString &path);

private:
    MainWindow &m_form;
    PipelineController *m_controller;
};

} // namespace pixmora
