#include "core/pictures/PngExport.h"

#include <QCoreApplication>

#include "core/pictures/PairImages.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QSaveFile>

#include <memory>
#include <vector>

namespace pixmora {

QString pairPngName(const QString &baseName, int pairNumber)
{
    return QStringLiteral("%1-%2.png").arg(baseName).arg(pairNumber);
}

namespace {

struct PendingFile
{
    QString path;
    QByteArray png;
};

QByteArray encodePng(const QImage &image, QString *error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        *error = writer.errorString();
        return {};
    }
    return bytes;
}

// Every pair joined and encoded before a file is touched: a bad pair stops the run early.
bool encodeAll(const QList<QImage> &bitmaps, const QDir &folder, const QString &baseName,
               std::vector<PendingFile> *files, QString *error)
{
    for (qsizetype i = 0; i < bitmaps.size(); i += 2) {
        const int number = static_cast<int>(i / 2) + 1;
        const QString name = pairPngName(baseName, number);
        QString reason;
        const QImage joined = i + 1 < bitmaps.size() ? joinPair(bitmaps[i], bitmaps[i + 1], &reason)
                                                     : bitmaps[i].convertToFormat(QImage::Format_RGB32);
        if (joined.isNull()) {
            *error =
                QCoreApplication::translate("PngExport", "Пара %1 (%2): %3")
                    .arg(number)
                    .arg(name, reason.isEmpty() ? QCoreApplication::translate("PngExport", "нет картинки") : reason);
            return false;
        }
        QByteArray png = encodePng(joined, &reason);
        if (png.isEmpty()) {
            *error = QCoreApplication::translate("PngExport", "Не удалось записать файл %1: %2").arg(name, reason);
            return false;
        }
        files->push_back({folder.filePath(name), std::move(png)});
    }
    return true;
}

void removeAll(const QStringList &paths)
{
    for (const QString &path : paths)
        QFile::remove(path);
}

} // namespace

ExportAllResult exportAllAsPng(const QList<QImage> &bitmaps, const QString &folder, const QString &baseName,
                               const ExportProgress &progress)
{
    ExportAllResult result;
    if (bitmaps.isEmpty()) {
        result.error = QCoreApplication::translate("PngExport", "Нет рисунков для записи");
        return result;
    }
    std::vector<PendingFile> files;
    if (!encodeAll(bitmaps, QDir(folder), baseName, &files, &result.error))
        return result;

    // Each file is written beside its target and put in place only when all are written, so a
    // full disk or a refused folder leaves no file of this run and every older file as it was.
    std::vector<std::unique_ptr<QSaveFile>> staged;
    const int total = static_cast<int>(files.size());
    for (const PendingFile &file : files) {
        auto saver = std::make_unique<QSaveFile>(file.path);
        if (!saver->open(QIODevice::WriteOnly) || saver->write(file.png) != file.png.size()) {
            result.error = QCoreApplication::translate("PngExport", "Не удалось записать файл %1: %2")
                               .arg(file.path, saver->errorString());
            return result; // the staged files are discarded with their savers
        }
        staged.push_back(std::move(saver));
        if (progress)
            progress(static_cast<int>(staged.size()), total, QDir(file.path).dirName());
    }
    QStringList placed;
    for (std::size_t i = 0; i < staged.size(); ++i) {
        if (!staged[i]->commit()) {
            result.error = QCoreApplication::translate("PngExport", "Не удалось записать файл %1: %2")
                               .arg(files[i].path, staged[i]->errorString());
            removeAll(placed);
            return result;
        }
        placed.append(files[i].path);
    }
    result.written = placed;
    return result;
}

} // namespace pixmora
