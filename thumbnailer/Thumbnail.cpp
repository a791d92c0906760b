#include "Thumbnail.h"

#include <QImageWriter>
#include <QSaveFile>

#include <algorithm>

namespace pixmora::thumbnail {

namespace {

// Nearest neighbour by a whole factor: every source pixel becomes a factor x factor square.
QImage enlarge(const QImage &picture, int factor)
{
    QImage out(picture.width() * factor, picture.height() * factor, QImage::Format_ARGB32);
    if (out.isNull())
        return out;
    for (int y = 0; y < out.height(); ++y) {
        const auto *source = reinterpret_cast<const QRgb *>(picture.constScanLine(y / factor));
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = source[x / factor];
    }
    return out;
}

} // namespace

Decoded firstPicture(std::span<const std::uint8_t> file, Language language)
{
    const QByteArray bytes(reinterpret_cast<const char *>(file.data()), qsizetype(file.size()));
    const imaging::ImageFile::Opened opened = imaging::ImageFile::open(bytes, language);
    if (!opened.file)
        return Decoded{QImage(), opened.error};
    return opened.file->decode(0);
}

QImage fitInto(const QImage &picture, int size)
{
    if (picture.isNull() || size < 1)
        return {};
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    const int w = source.width(), h = source.height();
    if (w <= size && h <= size)
        return enlarge(source, std::min(size / w, size / h));
    // The longer side becomes `size`; the shorter keeps the ratio, at least one pixel.
    const bool wide = w >= h;
    const int longer = wide ? w : h, shorter = wide ? h : w;
    const int scaledShorter = std::max(1, int((std::int64_t(shorter) * size + longer / 2) / longer));
    const QSize target = wide ? QSize(size, scaledShorter) : QSize(scaledShorter, size);
    return source.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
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

} // namespace pixmora::thumbnail
