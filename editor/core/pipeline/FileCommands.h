#pragma once

#include <QString>

namespace pixmora {

class FileChooser;
class PipelineController;

// Opening and saving icon and multi-bitmap files: a name is asked for and handed to the pipeline.
class FileCommands
{
public:
    explicit FileCommands(PipelineController &pipeline);

    void openIconFile(FileChooser &chooser);
    void openMbmFile(FileChooser &chooser);
    // Does nothing while no icon file is open; returns whether one is.
    bool saveIconFile(FileChooser &chooser);
    void saveMbmFile(FileChooser &chooser);

    // Opens a file named on the command line, by its extension; anything else gives the text
    // for the error box, an opened file an empty text.
    QString openNamedFile(const QString &path);

private:
    PipelineController &m_pipeline;
};

} // namespace pixmora
