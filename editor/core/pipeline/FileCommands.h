#pragma once

#include <QCoreApplication>
#include <QString>

namespace pixmora {

class FileChooser;
class PipelineController;

// Opening and saving icon and multi-bitmap files: a name is asked for and handed to the pipeline.
class FileCommands
{
    Q_DECLARE_TR_FUNCTIONS(FileCommands)

public:
    explicit FileCommands(PipelineController &pipeline);

    // Each returns the name of the file it opened, or an empty text after a cancel or a name
    // that is not a file.
    QString openIconFile(FileChooser &chooser);
    QString openMbmFile(FileChooser &chooser);
    // Does nothing while no icon file is open; returns whether one is.
    bool saveIconFile(FileChooser &chooser);
    void saveMbmFile(FileChooser &chooser);

    // Which open a file name belongs to, by its extension (case ignored).
    enum class Kind { Other, IconFile, MbmFile };
    static Kind kindOf(const QString &path);

    // Opens a file named on the command line or dropped on the window, by its extension; anything else gives the text
    // for the error box, an opened file an empty text.
    QString openNamedFile(const QString &path);

private:
    PipelineController &m_pipeline;
};

} // namespace pixmora
