/*
 * Scales images by repeating or dropping pixels and draws them into a target while respecting its
 * format and palette. drawScaledInto is the centre: it scales through scaleByReplication and maps
 * colours through nearestEntry. rescaledLike prepares a blank target for it, and fitIntoDonor uses
 * that for oversized pictures. readBmp supplies images from disk.
 */
#include "core/workspace/PixelTransfer.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <limits>

namespace pixmora {

bool hasHalftones(const QImage &image)
{
    const auto inside = [](int channel) { return channel > 0 && channel < 255; };
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            // All three channels must lie inside the range: (128, 128, 128) counts, but (128, 128,
            // 0) and pure red do not.
            if (inside(qRed(c)) && inside(qGreen(c)) && inside(qBlue(c)))
                return true;
        }
    }
    return false;
}

QImage scaleByReplication(const QImage &source, int width, int height)
{
    QImage result(width, height, QImage::Format_ARGB32);
    if (source.isNull() || width <= 0 || height <= 0)
        return result;
    const QImage src = source.convertToFormat(QImage::Format_ARGB32);
    // The 64-bit sizes keep x * sw and y * sh from overflowing. Since x stays below width, the
    // quotient stays below sw: four columns shrunk to two take 0 and 2, and two stretched to four
    // take 0, 0, 1, 1.
    const qint64 sw = src.width();
    const qint64 sh = src.height();
    for (int y = 0; y < height; ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(static_cast<int>(y * sh / height)));
        auto *out = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < width; ++x)
            out[x] = in[x * sw / width];
    }
    return result;
}

namespace {

// Compares squared RGB distance and ignores alpha. The largest value, 3 * 255 * 255 = 195075, fits
// an int. The palette must not be empty, as 0 would then be no real entry.
int nearestEntry(const QList<QRgb> &palette, QRgb colour)
{
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < palette.size(); ++i) {
        const int dr = qRed(palette[i]) - qRed(colour);
        const int dg = qGreen(palette[i]) - qGreen(colour);
        const int db = qBlue(palette[i]) - qBlue(colour);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) { // the lowest index wins a tie
            bestDistance = distance;
            best = i;
            if (distance == 0)
                break;
        }
    }
    return best;
}

} // namespace

void drawScaledInto(QImage &target, const QImage &source, int width, int height)
{
    if (source.isNull() || target.isNull() || width <= 0 || height <= 0)
        return;
    // In these formats setPixel expects a palette index, and there is no entry to match.
    // Converting lets the loop write colours directly, the one case where the target's format
    // changes.
    if (target.colorCount() == 0 && target.format() <= QImage::Format_Indexed8)
        target = target.convertToFormat(QImage::Format_RGB32); // a palette format without palette
    const QImage scaled = scaleByReplication(source, width, height);
    const QList<QRgb> palette = target.colorTable();
    const bool opaque = !target.hasAlphaChannel();
    // Clipping does not change the scale: a width of 32 on a 16-pixel target draws only the left
    // half of the scaled image.
    const int w = std::min(width, target.width());
    const int h = std::min(height, target.height());
    QHash<QRgb, int> entries; // pictures repeat colours: each is looked up once
    for (int y = 0; y < h; ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(scaled.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // Forcing full alpha also makes colours that differ only in alpha share one cache
            // entry.
            const QRgb colour = opaque ? (in[x] | 0xff000000u) : in[x];
            if (palette.isEmpty()) {
                target.setPixel(x, y, colour);
                continue;
            }
            const auto found = entries.constFind(colour);
            const int index = found != entries.constEnd() ? *found : nearestEntry(palette, colour);
            if (found == entries.constEnd())
                entries.insert(colour, index);
            target.setPixel(x, y, static_cast<uint>(index));
        }
    }
}

QImage rescaledLike(const QImage &formatTemplate, const QImage &source, int width, int height)
{
    const QImage::Format format = formatTemplate.isNull() ? QImage::Format_RGB32 : formatTemplate.format();
    QImage result(width, height, format);
    if (result.isNull())
        return result;
    if (format <= QImage::Format_Indexed8) {
        // The palette must be set before drawing, or drawScaledInto would take the image for one
        // without a palette and convert it.
        result.setColorTable(formatTemplate.colorTable());
        result.fill(0);
    } else {
        result.fill(Qt::white);
    }
    drawScaledInto(result, source, width, height);
    return result;
}

DonorLoad fitIntoDonor(const QImage &loaded, int limit)
{
    // The limit itself already counts as too large: with 100, a 99 x 99 picture is kept, while 100
    // x 50 becomes 100 x 100.
    if (loaded.width() < limit && loaded.height() < limit)
        return {loaded, false};
    // A reduced picture is true colour, whatever the area held before.
    return {rescaledLike(QImage(), loaded, limit, limit), true};
}

QImage readBmp(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QCoreApplication::translate("PixelTransfer", "Не удалось открыть файл %1: %2")
                     .arg(path, file.errorString());
        return {};
    }
    // Peeking leaves the read position at the start, where the reader needs it.
    if (file.peek(2) != QByteArrayLiteral("BM")) {
        *error = QCoreApplication::translate("PixelTransfer", "Файл %1 не является рисунком BMP").arg(path);
        return {};
    }
    QImageReader reader(&file, "bmp");
    // This holds the reader to the BMP format named above instead of letting it detect another
    // from the content.
    reader.setDecideFormatFromContent(false);
    QImage image = reader.read();
    if (image.isNull())
        *error = QCoreApplication::translate("PixelTransfer", "Файл %1 не является правильным рисунком BMP (%2)")
                     .arg(path, reader.errorString());
    return image;
}

} // namespace pixmora
