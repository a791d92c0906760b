#include "core/pictures/Preview.h"

#include "core/pictures/PairImages.h"
#include "core/pictures/PictureFiles.h"

#include <algorithm>

namespace pixmora {

int wholeScaleFactor(QSize image, QSize area)
{
    if (image.isEmpty() || area.isEmpty())
        return 1;
    return std::max(1, std::min(area.width() / image.width(), area.height() / image.height()));
}

QImage enlargedBy(const QImage &image, int factor)
{
    if (image.isNull())
        return {};
    const int k = std::max(1, factor);
    const QImage wide = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    return replicatePixels(wide, wide.width() * k, wide.height() * k);
}

namespace {

QRgb backgroundAt(PreviewBackground background, int x, int y)
{
    switch (background) {
    case PreviewBackground::Light:
        return PreviewLight;
    case PreviewBackground::Dark:
        return PreviewDark;
    case PreviewBackground::Checkerboard:
        break;
    }
    return ((x / CheckerCell + y / CheckerCell) % 2 == 0) ? CheckerLight : CheckerDark;
}

int blend(int over, int under, int alpha)
{
    return (over * alpha + under * (255 - alpha) + 127) / 255;
}

} // namespace

QImage maskedPreview(const QImage &picture, const QImage &mask, PreviewBackground background, int factor)
{
    if (picture.isNull())
        return {};
    QString ignored;
    const QImage joined = mask.isNull()
        ? picture.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32)
        : joinPair(picture, mask, &ignored);
    if (joined.isNull())
        return {};
    const QImage big = enlargedBy(joined, factor);
    QImage result(big.size(), QImage::Format_RGB32);
    for (int y = 0; y < big.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(big.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < big.width(); ++x) {
            const QRgb under = backgroundAt(background, x, y);
            const int a = qAlpha(in[x]);
            out[x] = qRgb(blend(qRed(in[x]), qRed(under), a), blend(qGreen(in[x]), qGreen(under), a),
                          blend(qBlue(in[x]), qBlue(under), a));
        }
    }
    return result;
}

QSize displayedSize(QSize image, QSize area, bool enlargeSmall)
{
    if (image.isEmpty())
        return {};
    QSize size = image;
    if (size.width() > area.width() || size.height() > area.height())
        size = size.scaled(area, Qt::KeepAspectRatio);
    else if (enlargeSmall)
        size *= wholeScaleFactor(image, area);
    // A very thin picture still shows as at least one pixel line.
    return size.expandedTo(QSize(1, 1));
}

} // namespace pixmora
