#include "core/pictures/AlphaChannel.h"

#include <algorithm>

namespace pixmora {

QImage alphaChannel(const QImage &picture)
{
    if (picture.isNull())
        return {};
    const QImage src = picture.convertToFormat(QImage::Format_ARGB32);
    QImage alpha(src.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < src.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        uchar *out = alpha.scanLine(y);
        for (int x = 0; x < src.width(); ++x)
            out[x] = static_cast<uchar>(qAlpha(in[x]));
    }
    return alpha;
}

QImage opaqueAlpha(QSize size)
{
    QImage alpha(size, QImage::Format_Grayscale8);
    alpha.fill(255);
    return alpha;
}

QImage alphaBitmap(const QImage &alpha)
{
    if (alpha.isNull())
        return {};
    const QImage greys = alpha.convertToFormat(QImage::Format_Grayscale8);
    QImage bitmap(greys.size(), QImage::Format_Indexed8);
    QList<QRgb> palette;
    palette.reserve(256);
    for (int i = 0; i < 256; ++i)
        palette << qRgb(i, i, i);
    bitmap.setColorTable(palette);
    for (int y = 0; y < greys.height(); ++y)
        std::copy_n(greys.constScanLine(y), greys.width(), bitmap.scanLine(y));
    return bitmap;
}

QImage alphaFromBitmap(const QImage &bitmap)
{
    if (bitmap.isNull())
        return {};
    // Indexed pixels through their palette: a grey palette gives the index back.
    return bitmap.convertToFormat(QImage::Format_Grayscale8);
}

} // namespace pixmora
