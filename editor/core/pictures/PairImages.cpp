#include "core/pictures/PairImages.h"

#include <QCoreApplication>

namespace pixmora {

PicturePair splitAlpha(const QImage &image)
{
    if (image.isNull())
        return {};
    // Not premultiplied: a half-transparent pixel keeps its own colour.
    const QImage src = image.convertToFormat(QImage::Format_ARGB32);
    PicturePair pair{QImage(src.size(), QImage::Format_RGB32), QImage(src.size(), QImage::Format_Grayscale8)};
    for (int y = 0; y < src.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        auto *picture = reinterpret_cast<QRgb *>(pair.picture.scanLine(y));
        uchar *mask = pair.mask.scanLine(y);
        for (int x = 0; x < src.width(); ++x) {
            const int alpha = qAlpha(in[x]);
            picture[x] = alpha == 0 ? qRgb(255, 255, 255) : (in[x] | 0xff000000u);
            mask[x] = static_cast<uchar>(255 - alpha);
        }
    }
    return pair;
}

bool isBlackAndWhite(const QImage &mask)
{
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            const QRgb c = mask.pixel(x, y) & 0x00ffffffu;
            if (c != 0 && c != 0x00ffffffu)
                return false;
        }
    }
    return true;
}

bool hasHalftones(const QImage &image)
{
    const auto inside = [](int channel) { return channel > 0 && channel < 255; };
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (inside(qRed(c)) && inside(qGreen(c)) && inside(qBlue(c)))
                return true;
        }
    }
    return false;
}

QImage joinPair(const QImage &picture, const QImage &mask, QString *error)
{
    if (picture.isNull()) {
        *error = QCoreApplication::translate("PairImages", "Нет картинки для маски");
        return {};
    }
    if (mask.size() != picture.size()) {
        *error = QCoreApplication::translate("PairImages", "Размер маски %1 х %2 не равен размеру картинки %3 х %4")
                     .arg(mask.width())
                     .arg(mask.height())
                     .arg(picture.width())
                     .arg(picture.height());
        return {};
    }
    const QImage colours = picture.convertToFormat(QImage::Format_RGB32);
    QImage result(picture.size(), QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(colours.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            out[x] = (in[x] & 0x00ffffffu) | (static_cast<QRgb>(255 - qGray(mask.pixel(x, y))) << 24);
    }
    return result;
}

} // namespace pixmora
