#include "IconFile.h"

#include "../common/FileStore.h"
#include "../multibitmap/MultiBitmap.h"

#include <algorithm>
#include <optional>
#include <string>

namespace tessaro {

namespace {

std::string numbered(const char *what, std::size_t index)
{
    return std::string(what) + " " + std::to_string(index + 1);
}

// Reads a list count and makes sure that many entries of `entrySize` bytes can follow.
std::uint32_t readListCount(Cursor &root, std::uint64_t entrySize, const std::string &field)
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
        fail(ErrorCode::OutOfRange, "смещение корневого потока", 16);
}

void readCapability(Cursor &root, const IconFile &icon)
{
    const std::size_t at = root.pos();
    const std::uint32_t version = root.u32("версия свойств");
    if (version < 1 || version > 4)
        fail(ErrorCode::UnsupportedVersion, "версия свойств", at);
    root.skip(12, "свойства приложения");
    if (version >= 2)
        root.skip(4, "свойства приложения");
    if (version >= 3)
        skipDescriptor(root, icon.textWidth, "имя группы");
    if (version >= 4)
        root.skip(4, "атрибуты приложения");
}

void readRoot(ByteSpan file, IconFile &icon)
{
    Cursor root(file, icon.rootOffset, file.size());

    const std::uint32_t captions = readListCount(root, 6, "количество подписей");
    for (std::uint32_t i = 0; i < captions; ++i) {
        const std::size_t field = root.pos();
        icon.streams.push_back({StreamKind::Caption, field, root.u32("подпись"), 0});
        root.skip(2, "язык подписи");
    }

    icon.iconListStart = root.pos();
    const std::uint32_t icons = readListCount(root, 6, "количество иконок");
    icon.icons.reserve(icons);
    for (std::uint32_t i = 0; i < icons; ++i) {
        IconRef ref{};
        ref.field = root.pos();
        ref.picture.offset = root.u32("иконка");
        ref.size = static_cast<std::int16_t>(root.u16("размер иконки"));
        icon.icons.push_back(ref);
    }
    icon.iconListEnd = root.pos();

    readCapability(root, icon);

    // Some files end the root right after the capability: that is version 0.
    std::uint32_t version = 0;
    if (!root.atEnd()) {
        const std::size_t at = root.pos();
        version = root.u32("версия Aif");
        if (version > 3)
            fail(ErrorCode::UnsupportedVersion, "версия Aif", at);
    }
    const auto readList = [&](StreamKind kind, std::uint64_t entrySize, const char *what) {
        const std::uint32_t count = readListCount(root, entrySize, std::string("количество: ") + what);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t field = root.pos();
            icon.streams.push_back({kind, field, root.u32(what), 0});
            root.skip(entrySize - 4, what);
        }
    };
    if (version >= 1)
        readList(StreamKind::DataType, 6, "тип данных");
    if (version >= 2)
        readList(StreamKind::View, 4, "вид");
    if (version >= 3)
        readList(StreamKind::OwnedFile, 4, "файл приложения");
    icon.rootEnd = root.pos();
}

std::size_t readStream(ByteSpan file, const IconFile &icon, const StreamRef &stream, std::size_t limit, const std::string &what)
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
        cursor.skip(8, what + ": идентификатор и режим экрана");
        const std::uint32_t captions = readCardinality(cursor, what + ": количество подписей");
        for (std::uint32_t i = 0; i < captions; ++i) {
            skipDescriptor(cursor, icon.textWidth, what + ": подпись");
            cursor.skip(2, what + ": язык подписи");
        }
        const std::uint32_t icons = readCardinality(cursor, what + ": количество иконок");
        for (std::uint32_t i = 0; i < icons; ++i) {
            const auto picture = readBitmapRecord(file.first(limit), cursor.pos(), what + ": рисунок");
            const auto mask = readBitmapRecord(file.first(limit), picture.end(), what + ": маска");
            cursor.skip(std::uint64_t{picture.size} + mask.size, what);
        }
        break;
    }
    }
    return cursor.pos();
}

const char *kindName(StreamKind kind)
{
    switch (kind) {
    case StreamKind::Caption: return "подпись";
    case StreamKind::DataType: return "тип данных";
    case StreamKind::View: return "вид";
    case StreamKind::OwnedFile: return "файл приложения";
    }
    return "поток";
}

// An icon's records or a stream, by where it starts.
struct Part {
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
        return part.icon ? numbered("иконка", *part.icon) : std::string(kindName(icon.streams[part.stream].kind));
    };
    for (const auto &part : parts) {
        if (part.start >= file.size())
            fail(ErrorCode::OutOfRange, name(part), part.field);
    }
    std::sort(parts.begin(), parts.end(), [](const Part &a, const Part &b) { return a.start < b.start; });

    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Part &part = parts[i];
        const std::string what = name(part);
        const bool last = i + 1 == parts.size();
        if (part.start < kFirstStreamOffset)
            fail(ErrorCode::Overlap, "заголовок и " + what, part.start);
        if (part.start >= icon.rootOffset && part.start < icon.rootEnd)
            fail(ErrorCode::Overlap, "корневой поток и " + what, part.start);
        if (!last && parts[i + 1].start == part.start)
            fail(ErrorCode::Overlap, what + " и " + name(parts[i + 1]), part.start);

        std::size_t limit = last ? file.size() : parts[i + 1].start;
        std::string next = last ? "" : name(parts[i + 1]);
        if (part.start < icon.rootOffset && icon.rootOffset <= limit) {
            limit = icon.rootOffset;
            next = "корневой поток";
        }
        try {
            if (part.icon) {
                IconRef &ref = icon.icons[*part.icon];
                ref.picture = readBitmapRecord(file.first(limit), part.start, what + ": рисунок");
                ref.mask = readBitmapRecord(file.first(limit), ref.picture.end(), what + ": маска");
            } else {
                StreamRef &stream = icon.streams[part.stream];
                stream.end = readStream(file, icon, stream, limit, what);
            }
        } catch (const Failure &failure) {
            const bool ranIntoNext = failure.error.code == ErrorCode::Truncated || failure.error.code == ErrorCode::OutOfRange;
            if (ranIntoNext && limit < file.size())
                fail(ErrorCode::Overlap, what + " и " + next, failure.error.offset);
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
        fail(ErrorCode::OutOfRange, "длина ресурса", 16);
    const std::uint64_t storeOffset = (resourceEnd + 3) / 4 * 4;
    if (storeOffset > file.size())
        fail(ErrorCode::Truncated, "встроенный mbm файл", static_cast<std::size_t>(resourceEnd));
    layout.storeOffset = static_cast<std::size_t>(storeOffset);

    // The store's offsets count from its own first byte.
    const auto store = readMultiBitmap(file.subspan(layout.storeOffset));
    if (!store) {
        const Error &error = store.error();
        fail(error.code, "встроенный mbm файл, " + error.field, layout.storeOffset + error.offset);
    }
    layout.records = store.value().records;
    for (auto &record : layout.records)
        record.offset += layout.storeOffset;
    return layout;
}

IconFile parse(ByteSpan file)
{
    IconFile icon;
    // The size test must come first, since readU32 takes four bytes.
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
    // parse and its helpers leave by exception; callers get a Result and need no try block.
    return catchFailure([&] { return parse(file); });
}

} // namespace tessaro
