#pragma once

#include <QObject>
#include <QString>

namespace pixmora {

class PipelineController;
class TForm1;

// Opening and saving icon and multi-bitmap files from the main window: the menu entries and tool
// buttons ask for a name through the window's file dialogs and hand it to the pipeline, whose
// panel lines, list lines and errors come back into the window.
class FileCommands : public QObject
{
    Q_OBJECT
public:
    explicit FileCommands(TForm1 &form);

    PipelineController &controller() { return *m_controller; }

    void Ikon2Click(); // open an icon file
    void mbm2Click();  // open a multi-bitmap file
    void Ikon1Click(); // save as an icon file
    void mbm1Click();  // save as a multi-bitmap file

    // Opens a file named on the command line, by its extension; anything else is reported.
    void openNamedFile(const QString &path);

private:
    TForm1 &m_form;
    PipelineController *m_controller;
};

} // namespace pixmora
