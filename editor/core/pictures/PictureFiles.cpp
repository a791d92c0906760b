#include "core/pictures/PictureFiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

#include <cstring>

namespace pixmora {

QImage readPicture(const QString &path, QString *error)
{
    QImageReader reader(path);
    // A picture saved under the wrong extension is still read by what it holds.
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull()) {
        *error = QCoreApplication::translate("PictureFiles", "Не удалось прочитать рисунок «%1»: %2")
                     .arg(QFileInfo(path).fileName(), reader.errorString());
    }
    return image;
}

namespace {

// Formats replicated byte for byte; anything else is first made 32-bit.
QImage replicable(const QImage &source)
{
    switch (source.format()) {
    case QImage::Format_Grayscale8:
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        return source;
    default:
        return source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    }
}

} // namespace

QImage replicatePixels(const QImage &source, int width, int height)
{
    if (source.isNull() || width <= 0 || height <= 0)
        return {};
    const QImage src = replicable(source);
    QImage result(width, height, src.format());
    if (result.isNull())
        return {};
    const qint64 sw = src.width();
    const qint64 sh = src.height();
    const int bytes = src.depth() / 8;
    for (int y = 0; y < height; ++y) {
        const uchar *in = src.constScanLine(static_cast<int>(y * sh / height));
        uchar *out = result.scanLine(y);
        for (int x = 0; x < width; ++x)
            std::memcpy(out + x * bytes, in + (x * sw / width) * bytes, static_cast<size_t>(bytes));
    }
    return result;
}

FittedPicture fitIntoDonorArea(const QImage &picture, int limit)
{
    if (picture.width() < limit && picture.height() < limit)
        return {picture, false};
    return {replicatePixels(picture, limit, limit), true};
}

PictureTarget pictureSaveTarget(const QString &chosen)
{
    if (chosen.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        return {chosen, QByteArrayLiteral("png")};
    const qsizetype nameStart = chosen.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = chosen.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot >= nameStart ? chosen.left(dot) : chosen;
    return {stem + QStringLiteral(".bmp"), QByteArrayLiteral("bmp")};
}

bool writePicture(const QImage &image, const QString &path, const QByteArray &format, QString *error)
{
    if (image.isNull()) {
        *error = QCoreApplication::translate("PictureFiles", "Нет рисунка для записи в файл %1").arg(path);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error =
            QCoreApplication::translate("PictureFiles", "Не удалось создать файл %1: %2").arg(path, file.errorString());
        return false;
    }
    QImageWriter writer(&file, format);
    if (!writer.write(image)) {
        *error = QCoreApplication::translate("PictureFiles", "Не удалось записать файл %1: %2")
                     .arg(path, writer.errorString());
        return false;
    }
    if (!file.commit()) {
        *error = QCoreApplication::translate("PictureFiles", "Не удалось записать файл %1: %2")
                     .arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace pixmora
