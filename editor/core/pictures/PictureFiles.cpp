#include "core/pictures/PictureFiles.h"

#include "core/pipeline/FileOps.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

#include <cstring>
#include <limits>

namespace pixmora {

namespace {

// The context of the texts below in the catalogue.
class PictureFiles
{
    Q_DECLARE_TR_FUNCTIONS(PictureFiles)
};

QImage readBmp(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = PictureFiles::tr("Не удалось открыть файл %1: %2").arg(path, file.errorString());
        return {};
    }
    if (file.peek(2) != QByteArrayLiteral("BM")) {
        *error = PictureFiles::tr("Файл %1 не является рисунком BMP").arg(path);
        return {};
    }
    QImageReader reader(&file, "bmp");
    reader.setDecideFormatFromContent(false);
    QImage image = reader.read();
    if (image.isNull())
        *error = PictureFiles::tr("Файл %1 не является правильным рисунком BMP (%2)").arg(path, reader.errorString());
    return image;
}

QImage readAnyPicture(const QString &path, QString *error)
{
    QImageReader reader(path);
    // A picture saved under the wrong extension is still read by what it holds.
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull())
        *error = PictureFiles::tr("Не удалось прочитать рисунок «%1»: %2")
                     .arg(QFileInfo(path).fileName(), reader.errorString());
    return image;
}

// The info header's two resolution fields follow the 14-byte file header at 24 and 28.
void putResolution(QByteArray &bmp, QSize resolution)
{
    const auto put = [&bmp](int at, int value) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = static_cast<char>((static_cast<quint32>(value) >> (8 * i)) & 0xFF);
    };
    if (bmp.size() >= 46) {
        put(38, resolution.width());
        put(42, resolution.height());
    }
}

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

QImage readPicture(const QString &path, QString *error, const QByteArray &format)
{
    return format == QByteArrayLiteral("bmp") ? readBmp(path, error) : readAnyPicture(path, error);
}

bool replaceWhole(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = PictureFiles::tr("Не удалось создать файл %1: %2").arg(path, file.errorString());
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        *error = PictureFiles::tr("Не удалось записать файл %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool stampResolution(const QString &path, QSize resolution, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = PictureFiles::tr("Не удалось прочитать рисунок «%1»: %2").arg(QFileInfo(path).fileName(), file.errorString());
        return false;
    }
    QByteArray bmp = file.readAll();
    file.close();
    if (bmp.size() < 46 || !bmp.startsWith("BM")) {
        *error = PictureFiles::tr("Не удалось прочитать рисунок «%1»: %2")
                     .arg(QFileInfo(path).fileName(), PictureFiles::tr("это не BMP"));
        return false;
    }
    putResolution(bmp, resolution);
    return replaceWhole(path, bmp, error);
}

bool writePicture(const QImage &image, const QString &path, const QByteArray &format, QString *error, QSize resolution)
{
    auto fail = [error](const QString &reason) {
        *error = reason;
        return false;
    };
    if (image.isNull())
        return fail(PictureFiles::tr("Нет рисунка для записи в файл %1").arg(path));
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        return fail(PictureFiles::tr("Не удалось записать файл %1: %2").arg(path, writer.errorString()));
    if (format == QByteArrayLiteral("bmp") && resolution.isValid())
        putResolution(encoded, resolution);
    return replaceWhole(path, encoded, error);
}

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

void drawScaledInto(QImage &target, const QImage &source, int width, int height)
{
    if (source.isNull() || target.isNull() || width <= 0 || height <= 0)
        return;
    if (target.colorCount() == 0 && target.format() <= QImage::Format_Indexed8)
        target = target.convertToFormat(QImage::Format_RGB32); // a palette format without palette
    const QImage scaled = replicatePixels(source.convertToFormat(QImage::Format_ARGB32), width, height);
    const QList<QRgb> palette = target.colorTable();
    const bool opaque = !target.hasAlphaChannel();
    const int w = std::min(width, target.width());
    const int h = std::min(height, target.height());
    QHash<QRgb, int> entries; // pictures repeat colours: each is looked up once
    for (int y = 0; y < h; ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(scaled.constScanLine(y));
        for (int x = 0; x < w; ++x) {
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
        result.setColorTable(formatTemplate.colorTable());
        result.fill(0);
    } else {
        result.fill(Qt::white);
    }
    drawScaledInto(result, source, width, height);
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
    return {shortenedSaveName(chosen) + QStringLiteral(".bmp"), QByteArrayLiteral("bmp")};
}

} // namespace pixmora
