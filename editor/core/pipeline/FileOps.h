#pragma once

#include <QString>
#include <QStringList>

namespace pixmora {

// Deletes the folder with everything in it. Failures are ignored: what cannot be deleted stays.
void deleteFolderTree(const QString &folder);

// Copies source over destination through a temporary file in the destination's folder and a
// rename, so destination is either the complete copy or left exactly as it was.
// Returns false with a reason in error when the copy could not be made.
bool copyReplacing(const QString &source, const QString &destination, QString *error = nullptr);

// Gives file a second name beside it (a hard link, or a copy where the file system has none), so
// that a program naming it so finds it without a case-blind lookup. Where the file system ignores
// case and both names are one file already, nothing changes.
bool giveSecondName(const QString &file, const QString &secondName, QString *error = nullptr);

// Writes the lines of a bmconv command file, each ended by CR LF, as UTF-8.
bool writeCommandFile(const QString &path, const QStringList &lines, QString *error = nullptr);
// Writes the bytes as the file, whole or not at all.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// The name a save dialog returned with the extension of its last component removed
// ("a/b.c.aif" -> "a/b.c"; "a.b/c" stays).
QString shortenedSaveName(const QString &chosenName);

// Why a file cannot be opened for reading, as a sentence naming it: permission denied (for the
// file or a folder on its way) or not found (also for a folder); empty when it can be read.
QString unreadableReason(const QString &path);

// The last component of a path.
QString nameWithoutFolder(const QString &path);

} // namespace pixmora
