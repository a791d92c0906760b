#include "Convert.h"

#include "../common/FileStore.h"

#include <algorithm>
#include <limits>

namespace tessaro {

namespace {

constexpr std::uint64_t kMaxOffset = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint32_t kMaxIconWidth = std::numeric_limits<std::int16_t>::max();

struct Run
{
    std::size_t oldBegin;
    std::size_t oldEnd;
    std::size_t newBegin = 0;
};

// The template's bytes that are neither header, root nor an icon's records, as maximal runs in
// file order: captions, data types, views, owned files and any gap between them.
std::vector<Run> keptRuns(ByteSpan file, const IconFile &layout)
{
    std::vector<std::pair<std::size_t, std::size_t>> replaced;
    replaced.emplace_back(0, kFirstStreamOffset);
    replaced.emplace_back(layout.rootOffset, layout.rootEnd);
    for (const auto &icon : layout.icons)
        replaced.emplace_back(icon.picture.offset, icon.mask.end());
    std::sort(replaced.begin(), replaced.end());

    std::vector<Run> runs;
    std::size_t pos = 0;
    for (const auto &[begin, end] : replaced) {
        if (begin > pos)
            runs.push_back({pos, begin});
        pos = std::max(pos, end);
    }
    if (pos < file.size())
        runs.push_back({pos, file.size()});
    return runs;
}

std::uint32_t movedOffset(const std::vector<Run> &runs, std::uint32_t offset)
{
    // Streams were checked to lie apart from the replaced parts, so a run holds every one.
    const auto run = std::upper_bound(runs.begin(), runs.end(), offset,
                                      [](std::uint32_t value, const Run &r) { return value < r.oldBegin; })
        - 1;
    return static_cast<std::uint32_t>(offset - run->oldBegin + run->newBegin);
}

Packed pack(ByteSpan tmpl, const IconFile &layout, ByteSpan mbm, const MultiBitmap &bitmaps)
{
    const std::size_t iconCount = bitmaps.records.size() / 2;
    Packed packed;
    packed.droppedLastPicture = bitmaps.records.size() % 2 != 0;

    for (std::size_t i = 0; i < iconCount; ++i) {
        const auto &picture = bitmaps.records[2 * i];
        if (picture.width > kMaxIconWidth)
            fail(ErrorCode::TooWide, Field(Term::Bitmap, 2 * i + 1), picture.offset + 8);
    }

    std::vector<Run> runs = keptRuns(tmpl, layout);
    std::uint64_t size = kFirstStreamOffset;
    std::vector<std::uint64_t> pictureOffsets;
    for (std::size_t i = 0; i < 2 * iconCount; ++i) {
        if (i % 2 == 0)
            pictureOffsets.push_back(size);
        size += bitmaps.records[i].size;
    }
    std::uint64_t keptBytes = 0;
    for (auto &run : runs) {
        if (run.oldBegin < kFirstStreamOffset) // the header is written anew
            continue;
        run.newBegin = static_cast<std::size_t>(size + keptBytes);
        keptBytes += run.oldEnd - run.oldBegin;
    }
    const std::uint64_t rootOffset = size + keptBytes;
    const std::uint64_t newIconList = 4 + 4 + 6 * std::uint64_t{iconCount}; // upper bound
    if (rootOffset + (layout.rootEnd - layout.rootOffset) + newIconList > kMaxOffset || iconCount > kMaxCardinality)
        fail(ErrorCode::TooLarge, Term::AifFile, 0);

    Bytes out;
    out.reserve(static_cast<std::size_t>(rootOffset + (layout.rootEnd - layout.rootOffset) + newIconList));
    out.insert(out.end(), tmpl.begin(), tmpl.begin() + kStoreHeaderSize);
    appendU32(out, static_cast<std::uint32_t>(rootOffset));
    for (std::size_t i = 0; i < 2 * iconCount; ++i) {
        const auto &record = bitmaps.records[i];
        const auto bytes = mbm.subspan(record.offset, record.size);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    for (const auto &run : runs) {
        if (run.oldBegin >= kFirstStreamOffset)
            out.insert(out.end(), tmpl.begin() + static_cast<std::ptrdiff_t>(run.oldBegin),
                       tmpl.begin() + static_cast<std::ptrdiff_t>(run.oldEnd));
    }

    // The root: copied, with the icon list rebuilt and every other stream offset moved.
    const std::size_t rootStart = out.size();
    out.insert(out.end(), tmpl.begin() + layout.rootOffset,
               tmpl.begin() + static_cast<std::ptrdiff_t>(layout.iconListStart));
    appendCardinality(out, static_cast<std::uint32_t>(iconCount));
    for (std::size_t i = 0; i < iconCount; ++i) {
        appendU32(out, static_cast<std::uint32_t>(pictureOffsets[i]));
        appendU16(out, static_cast<std::uint16_t>(bitmaps.records[2 * i].width));
    }
    const std::size_t afterIcons = out.size();
    out.insert(out.end(), tmpl.begin() + static_cast<std::ptrdiff_t>(layout.iconListEnd),
               tmpl.begin() + static_cast<std::ptrdiff_t>(layout.rootEnd));
    for (const auto &stream : layout.streams) {
        const std::size_t at = stream.field < layout.iconListStart ? rootStart + (stream.field - layout.rootOffset)
                                                                   : afterIcons + (stream.field - layout.iconListEnd);
        storeU32(out, at, movedOffset(runs, stream.offset));
    }
    packed.file = std::move(out);
    return packed;
}

// The new store takes the old one's place; everything before it (header, resource length,
// resource, padding) is kept. The resource counts the icons, so the count must stay.
Packed packIntoResource(ByteSpan tmpl, const ResourceLayout &layout, ByteSpan mbm, const MultiBitmap &bitmaps)
{
    if (bitmaps.records.size() != layout.records.size())
        fail(ErrorCode::BitmapCount, Term::BitmapCount, readU32(mbm, 16));
    std::vector<ByteSpan> records;
    records.reserve(bitmaps.records.size());
    for (const auto &record : bitmaps.records)
        records.push_back(mbm.subspan(record.offset, record.size));
    auto store = writeMultiBitmap(records);
    if (!store)
        throw Failure{store.error()};

    Packed packed;
    packed.file.reserve(layout.storeOffset + store.value().size());
    packed.file.assign(tmpl.begin(), tmpl.begin() + static_cast<std::ptrdiff_t>(layout.storeOffset));
    packed.file.insert(packed.file.end(), store.value().begin(), store.value().end());
    return packed;
}

} // namespace

Result<Bytes> extractIcons(ByteSpan iconFile, const IconFile &layout)
{
    std::vector<ByteSpan> records;
    if (layout.resource) {
        for (const auto &record : layout.resource->records)
            records.push_back(iconFile.subspan(record.offset, record.size));
        return writeMultiBitmap(records);
    }
    records.reserve(2 * layout.icons.size());
    for (const auto &icon : layout.icons) {
        records.push_back(iconFile.subspan(icon.picture.offset, icon.picture.size));
        records.push_back(iconFile.subspan(icon.mask.offset, icon.mask.size));
    }
    return writeMultiBitmap(records);
}

Result<Bytes> extractIcons(ByteSpan iconFile)
{
    const auto layout = readIconFile(iconFile);
    if (!layout)
        return layout.error();
    return extractIcons(iconFile, layout.value());
}

Result<Packed> packIcons(ByteSpan templateFile, const IconFile &layout, ByteSpan multiBitmap,
                         const MultiBitmap &bitmaps)
{
    return catchFailure([&] {
        return layout.resource ? packIntoResource(templateFile, *layout.resource, multiBitmap, bitmaps)
                               : pack(templateFile, layout, multiBitmap, bitmaps);
    });
}

Result<Packed> packIcons(ByteSpan templateFile, ByteSpan multiBitmap)
{
    const auto layout = readIconFile(templateFile);
    if (!layout)
        return layout.error();
    const auto bitmaps = readMultiBitmapFile(multiBitmap);
    if (!bitmaps)
        return bitmaps.error();
    return packIcons(templateFile, layout.value(), multiBitmap, bitmaps.value());
}

} // namespace tessaro
