#include "PictureFiles.h"

#include <QImageWriter>
#include <QSaveFile>

namespace pixmora::imaging {

QImage enlarged(const QImage &picture, int factor)
{
    if (picture.isNull() || factor < 1)
        return {};
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    QImage out(source.width() * factor, source.height() * factor, QImage::Format_ARGB32);
    if (out.isNull())
        return out;
    for (int y = 0; y < out.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(source.constScanLine(y / factor));
        auto *target = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            target[x] = line[x / factor];
    }
    return out;
}

bool writePng(const QImage &image, const QString &path, QString &error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    QImageWriter writer(&file, "png");
    if (!writer.write(image)) {
        error = writer.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace pixmora::imaging
