#include "IconFile.h"

#include "../common/FileStore.h"

#include <algorithm>
#include <string>

namespace tessaro {

namespace {

struct Extent {
    std::size_t begin;
    std::size_t end;
    std::string what;
};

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
    if (file.size() >= 4 && readU32(file, 0) == kResourceIconFileUid)
        fail(ErrorCode::ResourceBased, "идентификатор", 0);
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

void readIconRecords(ByteSpan file, IconFile &icon)
{
    for (std::size_t i = 0; i < icon.icons.size(); ++i) {
        IconRef &ref = icon.icons[i];
        const std::string what = numbered("иконка", i);
        if (ref.picture.offset >= file.size())
            fail(ErrorCode::OutOfRange, what, ref.field);
        ref.picture = readBitmapRecord(file, ref.picture.offset, what + ": рисунок");
        ref.mask = readBitmapRecord(file, ref.picture.end(), what + ": маска");
    }
}

std::size_t streamEnd(ByteSpan file, const IconFile &icon, const StreamRef &stream, const std::string &what)
{
    Cursor cursor(file, stream.offset, file.size());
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
            const auto picture = readBitmapRecord(file, cursor.pos(), what + ": рисунок");
            const auto mask = readBitmapRecord(file, picture.end(), what + ": маска");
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

void readStreams(ByteSpan file, IconFile &icon)
{
    for (auto &stream : icon.streams) {
        const std::string what = kindName(stream.kind);
        if (stream.offset >= file.size())
            fail(ErrorCode::OutOfRange, what, stream.field);
        stream.end = streamEnd(file, icon, stream, what);
    }
}

void checkApart(const IconFile &icon)
{
    std::vector<Extent> extents;
    extents.push_back({0, kFirstStreamOffset, "заголовок"});
    extents.push_back({icon.rootOffset, icon.rootEnd, "корневой поток"});
    for (std::size_t i = 0; i < icon.icons.size(); ++i)
        extents.push_back({icon.icons[i].picture.offset, icon.icons[i].mask.end(), numbered("иконка", i)});
    for (const auto &stream : icon.streams)
        extents.push_back({stream.offset, stream.end, kindName(stream.kind)});
    std::sort(extents.begin(), extents.end(), [](const Extent &a, const Extent &b) { return a.begin < b.begin; });
    for (std::size_t i = 1; i < extents.size(); ++i) {
        if (extents[i].begin < extents[i - 1].end)
            fail(ErrorCode::Overlap, extents[i - 1].what + " и " + extents[i].what, extents[i].begin);
    }
}

IconFile parse(ByteSpan file)
{
    IconFile icon;
    readHeader(file, icon);
    readRoot(file, icon);
    readIconRecords(file, icon);
    readStreams(file, icon);
    checkApart(icon);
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
