#pragma once

#include <QString>

namespace pixmora {

// The folder that holds the editor's working files and Settings.ini. Names inside it are native
// ('/' between folders); only the texts of bmconv's command files write '\\'.
class ProgramFolder
{
public:
    explicit ProgramFolder(const QString &path);

    // The executable's folder when writable and not installed, else the per-user application
    // data folder, which then gets the shipped palette the command files name.
    // PIXMORA_PROGRAM_FOLDER overrides both, so tests and portable setups can keep their own.
    static ProgramFolder forRunningProgram();

    QString path() const { return m_path; }
    QString file(const QString &relativeName) const;

    // PictureTemp/<index>.bmp, the working file of bitmap row index.
    QString pictureTempFile(int index) const;
    // PictureTemp/<index>-alpha.bmp, the alpha channel beside a 32-bit bitmap's working file.
    QString alphaCompanionFile(int index) const;
    QString pictureTempFolder() const;

private:
    // Commands run in this folder and name shipped files relatively, so they must be here.
    void copyMissing(const QString &name, const QString &sourceFolder) const;

    QString m_path; // absolute, without trailing separator
};

} // namespace pixmora
