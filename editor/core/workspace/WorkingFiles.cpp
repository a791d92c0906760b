/*
 * Puts files on disk through QSaveFile, which collects the bytes in a temporary file and renames
 * it over the target only in commit(). Both functions return early on a failure with the reason in
 * error, which must point to a string and is left untouched on success.
 */
#include "core/workspace/WorkingFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageWriter>
#include <QSaveFile>

namespace pixmora {

bool writeBmpFile(const QImage &image, const QString &path, QString *error)
{
    auto fail = [error](const QString &reason) {
        *error = reason;
        return false;
    };
    if (image.isNull())
        return fail(QCoreApplication::translate("WorkingFiles", "Нет рисунка для записи в файл %1").arg(path));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QCoreApplication::translate("WorkingFiles", "Не удалось создать файл %1: %2")
                        .arg(path, file.errorString()));
    QImageWriter writer(&file, "bmp");
    // Returning before commit() makes the QSaveFile destructor discard the temporary file, so the
    // target keeps its old bytes.
    if (!writer.write(image))
        return fail(QCoreApplication::translate("WorkingFiles", "Не удалось записать файл %1: %2")
                        .arg(path, writer.errorString()));
    if (!file.commit())
        return fail(QCoreApplication::translate("WorkingFiles", "Не удалось записать файл %1: %2")
                        .arg(path, file.errorString()));
    return true;
}

bool replaceFileWithCopy(const QString &source, const QString &target, QString *error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = in.errorString();
        return false;
    }
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = out.errorString();
        return false;
    }
    const QByteArray bytes = in.readAll();
    // readAll() gives back whatever it got before an error, so a broken read shows only here;
    // without this check a truncated copy would be committed.
    if (in.error() != QFileDevice::NoError) {
        *error = in.errorString();
        out.cancelWriting();
        return false;
    }
    // A short write stops the || before commit(), so incomplete bytes never replace the target.
    if (out.write(bytes) != bytes.size() || !out.commit()) {
        *error = out.errorString();
        return false;
    }
    return true;
}

} // namespace pixmora
