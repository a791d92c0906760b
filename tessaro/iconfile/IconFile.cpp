#include "IconFile.h"

#include "../common/FileStore.h"
#include "../multibitmap/MultiBitmap.h"

#include <algorithm>
#include <optional>
#include <string>

namespace tessaro {

namespace {

// Reads a list count and makes sure that many entries of `entrySize` bytes can follow.
std::uint32_t readListCount(Cursor &root, std::uint64_t entrySize, const Field &field)
{
    const std::uint32_t count = readCardinality(root, field);
    root.need(count * entrySize, field);
    return count;
}

void readHeader(ByteSpan file, IconFile &icon)
{
    const StoreUids uids = readStoreHeader(file, [](const StoreUids &u) {
        return u.uid1 == kDirectFileStoreUid && (u.uid2 == kIconFileUnicodeUid || u.uid2 == kIconFileEpocR5Uid);
    });
    icon.textWidth = uids.uid2 == kIconFileUnicodeUid ? TextWidth::Wide : TextWidth::Narrow;
    icon.rootOffset = readU32(file, 16);
    if (icon.rootOffset < kFirstStreamOffset || icon.rootOffset >= file.size())
        fail(ErrorCode::OutOfRange, Term::RootOffset, 16);
}

void readCapability(Cursor &root, const IconFile &icon)
{
    const std::size_t at = root.pos();
    const std::uint32_t version = root.u32(Term::CapabilityVersion);
    if (version < 1 || version > 4)
        fail(ErrorCode::UnsupportedVersion, Term::CapabilityVersion, at);
    root.skip(12, Term::AppProperties);
    if (version >= 2)
        root.skip(4, Term::AppProperties);
    if (version >= 3)
        skipDescriptor(root, icon.textWidth, Term::GroupName);
    if (version >= 4)
        root.skip(4, Term::AppAttributes);
}

void readRoot(ByteSpan file, IconFile &icon)
{
    Cursor root(file, icon.rootOffset, file.size());

    const std::uint32_t captions = readListCount(root, 6, Term::CaptionCount);
    for (std::uint32_t i = 0; i < captions; ++i) {
        const std::size_t field = root.pos();
        icon.streams.push_back({StreamKind::Caption, field, root.u32(Term::Caption), 0});
        root.skip(2, Term::CaptionLanguage);
    }

    icon.iconListStart = root.pos();
    const std::uint32_t icons = readListCount(root, 6, Term::IconCount);
    icon.icons.reserve(icons);
    for (std::uint32_t i = 0; i < icons; ++i) {
        IconRef ref{};
        ref.field = root.pos();
        ref.picture.offset = root.u32(Term::Icon);
        ref.size = static_cast<std::int16_t>(root.u16(Term::IconSize));
        icon.icons.push_back(ref);
    }
    icon.iconListEnd = root.pos();

    readCapability(root, icon);

    // Some files end the root right after the capability: that is version 0.
    std::uint32_t version = 0;
    if (!root.atEnd()) {
        const std::size_t at = root.pos();
        version = root.u32(Term::AifVersion);
        if (version > 3)
            fail(ErrorCode::UnsupportedVersion, Term::AifVersion, at);
    }
    const auto readList = [&](StreamKind kind, std::uint64_t entrySize, Term what) {
        const std::uint32_t count = readListCount(root, entrySize, Field(Term::Count) / what);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t field = root.pos();
            icon.streams.push_back({kind, field, root.u32(what), 0});
            root.skip(entrySize - 4, what);
        }
    };
    if (version >= 1)
        readList(StreamKind::DataType, 6, Term::DataType);
    if (version >= 2)
        readList(StreamKind::View, 4, Term::View);
    if (version >= 3)
        readList(StreamKind::OwnedFile, 4, Term::OwnedFile);
    icon.rootEnd = root.pos();
}

std::size_t readStream(ByteSpan file, const IconFile &icon, const StreamRef &stream, std::size_t limit,
                       const Field &what)
{
    Cursor cursor(file, stream.offset, limit);
    switch (stream.kind) {
    case StreamKind::Caption:
    case StreamKind::OwnedFile:
        skipDescriptor(cursor, icon.textWidth, what);
        break;
    case StreamKind::DataType:
        skipDescriptor(cursor, TextWidth::Narrow, what);
        break;
    case StreamKind::View: {
        cursor.skip(8, what / Term::IdAndScreenMode);
        const std::uint32_t captions = readCardinality(cursor, what / Term::CaptionCount);
        for (std::uint32_t i = 0; i < captions; ++i) {
            skipDescriptor(cursor, icon.textWidth, what / Term::Caption);
            cursor.skip(2, what / Term::CaptionLanguage);
        }
        const std::uint32_t icons = readCardinality(cursor, what / Term::IconCount);
        for (std::uint32_t i = 0; i < icons; ++i) {
            const auto picture = readBitmapRecord(file.first(limit), cursor.pos(), what / Term::Picture);
            const auto mask = readBitmapRecord(file.first(limit), picture.end(), what / Term::Mask);
            cursor.skip(std::uint64_t{picture.size} + mask.size, what);
        }
        break;
    }
    }
    return cursor.pos();
}

Term kindName(StreamKind kind)
{
    switch (kind) {
    case StreamKind::Caption:
        return Term::Caption;
    case StreamKind::DataType:
        return Term::DataType;
    case StreamKind::View:
        return Term::View;
    case StreamKind::OwnedFile:
        return Term::OwnedFile;
    }
    return Term::Stream;
}

// An icon's records or a stream, by where it starts.
struct Part
{
    std::size_t start;
    std::size_t field;
    std::optional<std::size_t> icon; // index into the icons, else into the streams
    std::size_t stream = 0;
};

// Reads the icons' records and the streams in file order, each bounded by where the next part
// (or the root) begins: parts that would share bytes are refused before any is read twice, so
// the work stays linear in the file's size.
void readParts(ByteSpan file, IconFile &icon)
{
    std::vector<Part> parts;
    for (std::size_t i = 0; i < icon.icons.size(); ++i)
        parts.push_back({icon.icons[i].picture.offset, icon.icons[i].field, i});
    for (std::size_t i = 0; i < icon.streams.size(); ++i)
        parts.push_back({icon.streams[i].offset, icon.streams[i].field, std::nullopt, i});
    const auto name = [&](const Part &part) {
        return part.icon ? Field(Term::Icon, *part.icon + 1) : Field(kindName(icon.streams[part.stream].kind));
    };
    for (const auto &part : parts) {
        if (part.start >= file.size())
            fail(ErrorCode::OutOfRange, name(part), part.field);
    }
    std::sort(parts.begin(), parts.end(), [](const Part &a, const Part &b) { return a.start < b.start; });

    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Part &part = parts[i];
        const Field what = name(part);
        const bool last = i + 1 == parts.size();
        if (part.start < kFirstStreamOffset)
            fail(ErrorCode::Overlap, Field(Term::Header).sharedWith(what), part.start);
        if (part.start >= icon.rootOffset && part.start < icon.rootEnd)
            fail(ErrorCode::Overlap, Field(Term::RootStream).sharedWith(what), part.start);
        if (!last && parts[i + 1].start == part.start)
            fail(ErrorCode::Overlap, what.sharedWith(name(parts[i + 1])), part.start);

        std::size_t limit = last ? file.size() : parts[i + 1].start;
        Field next = last ? Field(Term::RootStream) : name(parts[i + 1]);
        if (part.start < icon.rootOffset && icon.rootOffset <= limit) {
            limit = icon.rootOffset;
            next = Term::RootStream;
        }
        try {
            if (part.icon) {
                IconRef &ref = icon.icons[*part.icon];
                ref.picture = readBitmapRecord(file.first(limit), part.start, what / Term::Picture);
                ref.mask = readBitmapRecord(file.first(limit), ref.picture.end(), what / Term::Mask);
            } else {
                StreamRef &stream = icon.streams[part.stream];
                stream.end = readStream(file, icon, stream, limit, what);
            }
        } catch (const Failure &failure) {
            const bool ranIntoNext =
                failure.error.code == ErrorCode::Truncated || failure.error.code == ErrorCode::OutOfRange;
            if (ranIntoNext && limit < file.size())
                fail(ErrorCode::Overlap, what.sharedWith(next), failure.error.offset);
            throw;
        }
    }
}

// Header (the resource-file identifiers, the application's, their checksum), the resource's
// length, the resource, padding to a multiple of 4, and a multi-bitmap store to the end of the
// file. The resource itself is not read: it is kept as it is.
ResourceLayout readResourceLayout(ByteSpan file)
{
    readStoreHeader(file, [](const StoreUids &u) { return u.uid1 == kResourceIconFileUid && u.uid2 == 0; });
    ResourceLayout layout;
    layout.resourceLength = readU32(file, 16);
    const std::uint64_t resourceEnd = kFirstStreamOffset + std::uint64_t{layout.resourceLength};
    if (resourceEnd > file.size())
        fail(ErrorCode::OutOfRange, Term::ResourceLength, 16);
    const std::uint64_t storeOffset = (resourceEnd + 3) / 4 * 4;
    if (storeOffset > file.size())
        fail(ErrorCode::Truncated, Term::EmbeddedMbm, static_cast<std::size_t>(resourceEnd));
    layout.storeOffset = static_cast<std::size_t>(storeOffset);

    // The store's offsets count from its own first byte.
    const auto store = readMultiBitmap(file.subspan(layout.storeOffset));
    if (!store) {
        const Error &error = store.error();
        fail(error.code, Field(Term::EmbeddedMbm).inside(error.field), layout.storeOffset + error.offset);
    }
    layout.records = store.value().records;
    for (auto &record : layout.records)
        record.offset += layout.storeOffset;
    return layout;
}

IconFile parse(ByteSpan file)
{
    IconFile icon;
    if (file.size() >= 4 && readU32(file, 0) == kResourceIconFileUid) {
        icon.resource = readResourceLayout(file);
        return icon;
    }
    readHeader(file, icon);
    readRoot(file, icon);
    readParts(file, icon);
    return icon;
}

} // namespace

std::size_t IconFile::captionCount() const
{
    return static_cast<std::size_t>(std::count_if(streams.begin(), streams.end(),
                                                  [](const StreamRef &s) { return s.kind == StreamKind::Caption; }));
}

Result<IconFile> readIconFile(ByteSpan file)
{
    return catchFailure([&] { return parse(file); });
}

} // namespace tessaro
