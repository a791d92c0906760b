#include "Thumbnail.h"

#include "PictureFiles.h"

#include <algorithm>

namespace pixmora::thumbnailer {

Decoded firstPicture(std::span<const std::uint8_t> file, Language language, const QByteArray &siblingBitmaps)
{
    const QByteArray bytes(reinterpret_cast<const char *>(file.data()), qsizetype(file.size()));
    const imaging::ImageFile::Opened opened = imaging::ImageFile::open(bytes, language, siblingBitmaps);
    if (!opened.file)
        return Decoded{QImage(), opened.error};
    return opened.file->decode(0);
}

Decoded thumbnailOf(std::span<const std::uint8_t> file, int size, Language language, const QByteArray &siblingBitmaps)
{
    const QByteArray bytes(reinterpret_cast<const char *>(file.data()), qsizetype(file.size()));
    const imaging::ImageFile::Opened opened = imaging::ImageFile::open(bytes, language, siblingBitmaps);
    if (!opened.file)
        return Decoded{QImage(), opened.error};
    // A scalable icon is drawn at the size asked instead of enlarged from a small picture.
    if (opened.file->frameCount() > 0 && opened.file->frame(0).kind == imaging::FrameKind::Scalable)
        return opened.file->render(0, QSize(size, size));
    Decoded first = opened.file->decode(0);
    if (!first.image.isNull()) {
        first.image = fitInto(first.image, size);
        if (first.image.isNull())
            first.error = say(language, "не хватает памяти для рисунка", "not enough memory for the picture");
    }
    return first;
}

QImage fitInto(const QImage &picture, int size)
{
    if (picture.isNull() || size < 1)
        return {};
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    const int w = source.width(), h = source.height();
    if (w <= size && h <= size)
        return imaging::enlarged(source, std::min(size / w, size / h));
    // The longer side becomes `size`; the shorter keeps the ratio, at least one pixel.
    const bool wide = w >= h;
    const int longer = wide ? w : h, shorter = wide ? h : w;
    const int scaledShorter = std::max(1, int((std::int64_t(shorter) * size + longer / 2) / longer));
    const QSize target = wide ? QSize(size, scaledShorter) : QSize(scaledShorter, size);
    return source.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

} // namespace pixmora::thumbnailer
