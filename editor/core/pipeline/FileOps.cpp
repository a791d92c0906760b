#include "core/pipeline/FileOps.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pixmora {

void deleteFolderTree(const QString &folder)
{
    // Does not follow symbolic links out of the folder.
    QDir(folder).removeRecursively();
}

bool copyReplacing(const QString &source, const QString &destination, QString *error)
{
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(in.errorString());
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly))
        return fail(out.errorString());
    char buffer[64 * 1024];
    for (;;) {
        const qint64 got = in.read(buffer, sizeof buffer);
        if (got < 0)
            return fail(in.errorString()); // out is discarded, destination untouched
        if (got == 0)
            break;
        // A short write counts as a failure; going on would commit an incomplete copy.
        if (out.write(buffer, got) != got)
            return fail(out.errorString());
    }
    if (!out.commit())
        return fail(out.errorString());
    return true;
}

bool giveSecondName(const QString &file, const QString &secondName, QString *error)
{
    const QByteArray from = QFile::encodeName(file);
    const QByteArray to = QFile::encodeName(secondName);
    struct stat original {};
    if (::stat(from.constData(), &original) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat existing {};
    if (::stat(to.constData(), &existing) == 0 && existing.st_dev == original.st_dev
        && existing.st_ino == original.st_ino)
        return true;
    ::unlink(to.constData());
    if (::link(from.constData(), to.constData()) == 0)
        return true;
    return copyReplacing(file, secondName, error);
}

bool writeCommandFile(const QString &path, const QStringList &lines, QString *error)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    return writeWholeFile(path, bytes, error);
}

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

QString shortenedSaveName(const QString &chosenName)
{
    const qsizetype slash = chosenName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = chosenName.lastIndexOf(QLatin1Char('.'));
    // A dot before the last slash belongs to a folder: in "a.b/c" the dot is at 1 and the slash at
    // 3, so nothing is cut. With neither, both are -1.
    if (dot > slash)
        return chosenName.left(dot);
    return chosenName;
}

QString unreadableReason(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    bool denied = false;
    if (::stat(native.constData(), &info) != 0) {
        denied = errno == EACCES;
    } else if (S_ISREG(info.st_mode)) {
        const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            return {};
        }
        denied = errno == EACCES || errno == EPERM;
    }
    if (denied)
        return QCoreApplication::translate("FileOps", "Нет доступа к файлу %1: доступ запрещён").arg(path);
    return QCoreApplication::translate("FileOps", "Файл не найден: %1").arg(path);
}

QString nameWithoutFolder(const QString &path)
{
    // Without a slash lastIndexOf() gives -1, so the whole text is returned.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace pixmora
