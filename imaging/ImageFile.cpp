#include "ImageFile.h"

#include "Masks.h"
#include "MbmFile.h"
#include "Palette.h"
#include "Pixels.h"
#include "common/FileStore.h"
#include "iconfile/IconFile.h"
#include "formats/Mif.h"

#include <algorithm>

namespace pixmora::imaging {

namespace {

using Span = std::span<const std::uint8_t>;

Decoded failure(const QString &why)
{
    return Decoded{QImage(), why};
}

QString codecReason(bmconv::Error error)
{
    const std::string_view text = bmconv::message(error);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// What the store's reader found wrong and where, where it says so; its terse code otherwise.
template <class T> QString codecReason(const bmconv::StoreResult<T> &result)
{
    if (!result.fault)
        return codecReason(result.error);
    return QString::fromStdString(bmconv::describe(result.fault));
}

// A bitmap record: its stored form, or why it cannot be had. `slot` is its place in a
// multi-bitmap file's offset table; records inside an icon file have none.
struct Record
{
    bmconv::StoredBitmap stored;
    QString problem;
    std::optional<std::uint32_t> slot;
};

// The record whose header lies at `offset` inside an icon file.
Record recordAt(Span file, std::size_t offset, Language language)
{
    const QString pastTheEnd =
        say(language, "запись рисунка за концом файла", "bitmap record past the end of the file");
    if (!bmconv::inside(file.size(), offset, bmconv::kHeaderSize))
        return Record{{}, pastTheEnd, std::nullopt};
    bmconv::StoredBitmap stored;
    stored.header = bmconv::readHeader(file, offset);
    if (stored.header.bitmapSize < bmconv::kHeaderSize || !bmconv::inside(file.size(), offset, stored.header.bitmapSize))
        return Record{{}, pastTheEnd, std::nullopt};
    stored.stored = file.subspan(offset + bmconv::kHeaderSize, stored.header.bitmapSize - bmconv::kHeaderSize);
    return Record{stored, {}, std::nullopt};
}

QString tooLarge(std::int64_t width, std::int64_t height, Language language)
{
    return say(language, "рисунок слишком большой: %1 x %2", "picture too large: %1 x %2").arg(width).arg(height);
}

// Bitmap `index` of a multi-bitmap file.
Record slotOf(Span file, std::uint32_t index, Language language)
{
    const auto reader = bmconv::MbmReader::open(file);
    if (!reader.ok())
        return Record{{}, codecReason(reader), index};
    const auto stored = reader.value.record(index);
    // The store's reader refuses a picture beyond its own limit before this library sees it.
    if (stored.fault.cause == bmconv::StoreFault::Cause::TooManyPixels)
        return Record{{}, tooLarge(stored.fault.width, stored.fault.height, language), index};
    if (!stored.ok())
        return Record{{}, codecReason(stored), index};
    return Record{stored.value, {}, index};
}

bool withAlpha(const bmconv::BitmapHeader &h)
{
    return h.bpp == 32 && (h.colour == bmconv::ColourAlpha || h.colour == bmconv::ColourAlphaPremultiplied);
}

FrameInfo describe(const Record &picture, const std::optional<Record> &mask, FrameKind kind)
{
    FrameInfo info;
    info.kind = kind;
    info.problem = picture.problem;
    if (picture.problem.isEmpty()) {
        const bmconv::BitmapHeader &h = picture.stored.header;
        info.size = QSize(h.width, h.height);
        info.depth = int(h.bpp);
        info.colour = h.colour != bmconv::Grey;
        info.hasAlpha = withAlpha(h);
    }
    if (mask) {
        if (info.problem.isEmpty())
            info.problem = mask->problem;
        if (mask->problem.isEmpty())
            info.maskDepth = int(mask->stored.header.bpp);
    }
    return info;
}

struct Expanded
{
    bmconv::Picture picture;
    bool premultiplied = false;
    QString error; // set when the bitmap could not be read
};

Expanded expand(const Record &record, Language language)
{
    if (!record.problem.isEmpty())
        return Expanded{{}, false, record.problem};
    const auto &h = record.stored.header;
    if (h.width > 0 && h.height > 0 && std::uint64_t(h.width) * std::uint64_t(h.height) > kMaxPixels)
        return Expanded{{}, false, tooLarge(h.width, h.height, language)};
    const auto bitmap = bmconv::expandStored(record.stored, record.slot.value_or(0));
    if (!bitmap.ok())
        return Expanded{{}, false, record.slot ? codecReason(bitmap) : codecReason(bitmap.error)};
    return Expanded{bmconv::expandBitmap(bitmap.value, bmconv::palette256()), h.colour == bmconv::ColourAlphaPremultiplied, {}};
}

QImage toImage(const Expanded &expanded)
{
    const bmconv::Picture &p = expanded.picture;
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

Decoded pictureWithMask(const Record &pictureRecord, const std::optional<Record> &maskRecord, Language language)
{
    const Expanded picture = expand(pictureRecord, language);
    if (!picture.error.isEmpty())
        return failure(picture.error);
    std::optional<Expanded> mask;
    if (maskRecord) {
        mask = expand(*maskRecord, language);
        if (!mask->error.isEmpty())
            return failure(mask->error);
    }
    QImage image = toImage(picture);
    if (image.isNull())
        return failure(say(language, "не хватает памяти для рисунка", "not enough memory for the picture"));
    if (mask)
        applyMask(image, toImage(*mask));
    return Decoded{image, {}};
}

} // namespace

std::optional<FileKind> sniff(Span head)
{
    if (head.size() < 8)
        return std::nullopt;
    const std::uint32_t uid1 = bmconv::readU32(head, 0), uid2 = bmconv::readU32(head, 4);
    if (uid1 == tessaro::kResourceIconFileUid)
        return FileKind::ResourceIconFile;
    if (uid1 == tessaro::kRomImageUid)
        return FileKind::RomImage;
    if (uid1 == formats::scalable::kFileMagic)
        return FileKind::ScalableIcons;
    if (uid1 != tessaro::kDirectFileStoreUid)
        return std::nullopt;
    if (uid2 == tessaro::kIconFileUnicodeUid || uid2 == tessaro::kIconFileEpocR5Uid)
        return FileKind::IconFile;
    if (uid2 == tessaro::kMultiBitmapUid)
        return FileKind::FileStore;
    if (uid2 == bmconv::kExportedMultiBitmapUid)
        return FileKind::ExportedStore;
    return std::nullopt;
}

std::optional<FileKind> sniff(const QByteArray &head)
{
    return sniff(Span(reinterpret_cast<const std::uint8_t *>(head.constData()), std::size_t(head.size())));
}

ImageFile::Opened ImageFile::open(QByteArray bytes, Language language, QByteArray siblingBitmaps)
{
    const auto refuse = [](const QString &why) { return Opened{std::nullopt, why}; };
    if (bytes.size() > kMaxFileBytes)
        return refuse(say(language, "файл слишком большой", "file too large"));
    if (bytes.size() < 8)
        return refuse(say(language, "файл слишком короткий", "file too short"));
    const std::optional<FileKind> kind = sniff(bytes);
    if (!kind)
        return refuse(
            say(language, "ни файл значков, ни файл рисунков", "neither an icon file nor a multi-bitmap file"));
    if (*kind == FileKind::ScalableIcons)
        return openScalable(std::move(bytes), language, std::move(siblingBitmaps));

    ImageFile file;
    file.m_bytes = std::move(bytes);
    file.m_kind = *kind;
    file.m_language = language;
    const Span span = file.bytes();
    if (*kind == FileKind::IconFile || *kind == FileKind::ResourceIconFile) {
        const auto icon = tessaro::readIconFile(span);
        if (!icon)
            return refuse(QString::fromStdString(tessaro::describe(icon.error(), language)));
        if (icon.value().resource) {
            // The embedded store holds the icons as picture/mask pairs; a last picture may lack its mask.
            const std::vector<tessaro::BitmapRecord> &records = icon.value().resource->records;
            for (std::size_t i = 0; i < records.size(); i += 2)
                file.m_icons.push_back(
                    {records[i].offset, i + 1 < records.size() ? std::optional(records[i + 1].offset) : std::nullopt});
        } else {
            for (const tessaro::IconRef &ref : icon.value().icons)
                file.m_icons.push_back({ref.picture.offset, ref.mask.offset});
        }
        return Opened{std::move(file), {}};
    }
    const auto reader = bmconv::MbmReader::open(span);
    if (!reader.ok())
        return refuse(codecReason(reader));
    // Every slot of the offset table must lie in the file: a count beyond it is damage, and
    // would otherwise promise frames that cannot exist.
    const std::size_t tableAt = *kind == FileKind::RomImage ? 8 : std::size_t(bmconv::readU32(span, 16)) + 4;
    if (!bmconv::inside(span.size(), tableAt, std::uint64_t{reader.value.count()} * 4))
        return refuse(say(language, "таблица рисунков за концом файла", "bitmap table past the end of the file"));
    file.m_bitmaps = reader.value.count();
    return Opened{std::move(file), {}};
}

Span ImageFile::bytes() const
{
    return Span(reinterpret_cast<const std::uint8_t *>(m_bytes.constData()), std::size_t(m_bytes.size()));
}

int ImageFile::frameCount() const
{
    // The table lies inside a file of at most kMaxFileBytes, so the count fits an int.
    if (m_kind == FileKind::ScalableIcons)
        return int(m_scalable.size());
    return m_icons.empty() ? int(m_bitmaps) : int(m_icons.size());
}

// The records of frame `index`: an icon's picture and mask, or one bitmap.
struct ImageFile::FrameRecords
{
    Record picture;
    std::optional<Record> mask;
};

ImageFile::FrameRecords ImageFile::recordsOf(int index) const
{
    if (m_icons.empty())
        return FrameRecords{slotOf(bytes(), std::uint32_t(index), m_language), std::nullopt};
    const IconAt &icon = m_icons[std::size_t(index)];
    FrameRecords records{recordAt(bytes(), icon.picture, m_language), std::nullopt};
    if (icon.mask)
        records.mask = recordAt(bytes(), *icon.mask, m_language);
    return records;
}

FrameInfo ImageFile::frame(int index) const
{
    if (index < 0 || index >= frameCount()) {
        FrameInfo none;
        none.problem = emptyReason();
        return none;
    }
    if (m_kind == FileKind::ScalableIcons)
        return m_scalable[std::size_t(index)].info;
    const FrameRecords records = recordsOf(index);
    return describe(records.picture, records.mask, m_icons.empty() ? FrameKind::Bitmap : FrameKind::Icon);
}

Decoded ImageFile::decode(int index) const
{
    if (index < 0 || index >= frameCount())
        return failure(emptyReason());
    if (m_kind == FileKind::ScalableIcons)
        return decodeScalable(index, std::nullopt);
    const FrameRecords records = recordsOf(index);
    return pictureWithMask(records.picture, records.mask, m_language);
}

Decoded ImageFile::render(int index, QSize size) const
{
    if (m_kind == FileKind::ScalableIcons && index >= 0 && index < frameCount()
        && m_scalable[std::size_t(index)].info.kind == FrameKind::Scalable)
        return decodeScalable(index, size);
    Decoded decoded = decode(index);
    if (decoded.image.isNull() || decoded.image.size() == size)
        return decoded;
    if (size.isEmpty() || std::uint64_t(size.width()) * std::uint64_t(size.height()) > kMaxPixels)
        return failure(say(m_language, "недопустимый размер: %1 x %2", "size out of range: %1 x %2")
                           .arg(size.width())
                           .arg(size.height()));
    decoded.image = decoded.image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_ARGB32);
    return decoded;
}

QString ImageFile::emptyReason() const
{
    if (frameCount() > 0)
        return say(m_language, "нет рисунка с таким номером", "no frame of that number");
    if (m_kind == FileKind::IconFile || m_kind == FileKind::ResourceIconFile || m_kind == FileKind::ScalableIcons)
        return say(m_language, "в файле нет значков", "no icons in the file");
    return say(m_language, "в файле нет рисунков", "no bitmaps in the file");
}

} // namespace pixmora::imaging
