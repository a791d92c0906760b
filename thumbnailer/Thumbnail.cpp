#include "Thumbnail.h"

#include "MbmFile.h"
#include "Palette.h"
#include "Pixels.h"
#include "common/FileStore.h"
#include "iconfile/IconFile.h"

#include <QImageWriter>
#include <QSaveFile>

#include <algorithm>
#include <optional>

namespace pixmora::thumbnail {

namespace {

using Span = std::span<const std::uint8_t>;

Decoded failure(const QString &why)
{
    return Decoded{QImage(), why};
}

QString mbmFailure(mbm::Error error)
{
    return QString::fromUtf8(mbm::message(error).data(), qsizetype(mbm::message(error).size()));
}

struct Expanded
{
    mbm::Picture picture;
    bool premultiplied = false;
    QString error; // set when the bitmap could not be read
};

Expanded tooLarge(std::int64_t width, std::int64_t height, Language language)
{
    return Expanded{
        {}, false, say(language, "рисунок слишком большой: %1 x %2", "picture too large: %1 x %2").arg(width).arg(height)};
}

Expanded expand(const mbm::StoredBitmap &stored, Language language)
{
    const auto &h = stored.header;
    if (h.width > 0 && h.height > 0 && std::uint64_t(h.width) * std::uint64_t(h.height) > kMaxPixels)
        return tooLarge(h.width, h.height, language);
    const auto bitmap = mbm::expandStored(stored);
    if (!bitmap.ok())
        return Expanded{{}, false, mbmFailure(bitmap.error)};
    return Expanded{mbm::expandBitmap(bitmap.value, mbm::palette256()), h.colour == mbm::ColourAlphaPremultiplied, {}};
}

// A bitmap record lying at `offset` inside an icon file.
Expanded expandRecordAt(Span file, std::size_t offset, Language language)
{
    if (!mbm::inside(file.size(), offset, mbm::kHeaderSize))
        return Expanded{
            {}, false, say(language, "запись рисунка за концом файла", "bitmap record past the end of the file")};
    mbm::StoredBitmap stored;
    stored.header = mbm::readHeader(file, offset);
    if (stored.header.bitmapSize < mbm::kHeaderSize || !mbm::inside(file.size(), offset, stored.header.bitmapSize))
        return Expanded{
            {}, false, say(language, "запись рисунка за концом файла", "bitmap record past the end of the file")};
    stored.stored = file.subspan(offset + mbm::kHeaderSize, stored.header.bitmapSize - mbm::kHeaderSize);
    return expand(stored, language);
}

Expanded expandFromStore(const mbm::MbmReader &reader, std::uint32_t index, Language language)
{
    const auto stored = reader.record(index);
    // The store's reader refuses a picture beyond its own limit before this one sees it.
    if (stored.fault.cause == mbm::StoreFault::Cause::TooManyPixels)
        return tooLarge(stored.fault.width, stored.fault.height, language);
    if (!stored.ok())
        return Expanded{{}, false, mbmFailure(stored.error)};
    return expand(stored.value, language);
}

QImage toImage(const Expanded &expanded)
{
    const mbm::Picture &p = expanded.picture;
    QImage image(p.width, p.height,
                 expanded.premultiplied ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    const bool hasAlpha = p.alpha.size() == p.rgb.size();
    for (int y = 0; y < p.height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < p.width; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(p.width) + std::size_t(x);
            std::uint32_t alpha = hasAlpha ? p.alpha[i] : 0xFF;
            std::uint32_t rgb = p.rgb[i] & 0xFFFFFF;
            if (expanded.premultiplied) // keep what is stored valid as premultiplied colour
                rgb = qRgb(std::min<int>(qRed(rgb), int(alpha)), std::min<int>(qGreen(rgb), int(alpha)),
                           std::min<int>(qBlue(rgb), int(alpha)))
                    & 0xFFFFFF;
            line[x] = (alpha << 24) | rgb;
        }
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Masks are a black shape on white: black keeps the picture, white hides it. A mask of another
// size than its picture does not belong to it and is left out.
void applyMask(QImage &image, const mbm::Picture &mask)
{
    if (mask.width != image.width() || mask.height != image.height())
        return;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const std::uint32_t m = mask.rgb[std::size_t(y) * std::size_t(mask.width) + std::size_t(x)];
            const int grey = (2 * int((m >> 16) & 0xFF) + 5 * int((m >> 8) & 0xFF) + int(m & 0xFF)) / 8;
            const int alpha = std::min(qAlpha(line[x]), 255 - grey);
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), alpha);
        }
    }
}

Decoded pictureWithMask(const Expanded &picture, const std::optional<Expanded> &mask, Language language)
{
    if (!picture.error.isEmpty())
        return failure(picture.error);
    if (mask && !mask->error.isEmpty())
        return failure(mask->error);
    QImage image = toImage(picture);
    if (image.isNull())
        return failure(say(language, "не хватает памяти для рисунка", "not enough memory for the picture"));
    if (mask)
        applyMask(image, mask->picture);
    return Decoded{image, {}};
}

// Both kinds of icon file: the first icon of the root's list, or the first picture/mask pair
// of a resource-based file's embedded store.
Decoded fromIconFile(Span file, Language language)
{
    const auto icon = tessaro::readIconFile(file);
    if (!icon)
        return failure(QString::fromStdString(tessaro::describe(icon.error(), language)));
    if (icon.value().resource) {
        const std::vector<tessaro::BitmapRecord> &records = icon.value().resource->records;
        if (records.empty())
            return failure(say(language, "в файле нет значков", "no icons in the file"));
        std::optional<Expanded> mask;
        if (records.size() > 1)
            mask = expandRecordAt(file, records[1].offset, language);
        return pictureWithMask(expandRecordAt(file, records[0].offset, language), mask, language);
    }
    if (icon.value().icons.empty())
        return failure(say(language, "в файле нет значков", "no icons in the file"));
    const tessaro::IconRef &first = icon.value().icons.front();
    return pictureWithMask(expandRecordAt(file, first.picture.offset, language),
                           expandRecordAt(file, first.mask.offset, language), language);
}

Decoded fromMultiBitmap(Span file, Language language)
{
    const auto reader = mbm::MbmReader::open(file);
    if (!reader.ok())
        return failure(mbmFailure(reader.error));
    if (reader.value.count() == 0)
        return failure(say(language, "в файле нет рисунков", "no bitmaps in the file"));
    return pictureWithMask(expandFromStore(reader.value, 0, language), std::nullopt, language);
}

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

QString say(Language language, const char *russian, const char *english)
{
    return QString::fromUtf8(language == Language::Russian ? russian : english);
}

Decoded firstPicture(Span file, Language language)
{
    if (file.size() < 8)
        return failure(say(language, "файл слишком короткий", "file too short"));
    const std::uint32_t uid1 = mbm::readU32(file, 0), uid2 = mbm::readU32(file, 4);
    if (uid1 == tessaro::kResourceIconFileUid
        || (uid1 == tessaro::kDirectFileStoreUid
            && (uid2 == tessaro::kIconFileUnicodeUid || uid2 == tessaro::kIconFileEpocR5Uid)))
        return fromIconFile(file, language);
    if (uid1 == tessaro::kRomImageUid || (uid1 == tessaro::kDirectFileStoreUid && uid2 == tessaro::kMultiBitmapUid))
        return fromMultiBitmap(file, language);
    return failure(say(language, "ни файл значков, ни файл рисунков", "neither an icon file nor a multi-bitmap file"));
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
