#pragma once
// The icon file (application information file) read by its structure: header, root stream,
// and every stream the root lists, each checked to lie inside the file and apart from the others.
// A resource-based icon file keeps its icons in a multi-bitmap store after a compiled resource
// instead; only that store is read, the resource is kept as it is.
#include "../multibitmap/BitmapRecord.h"
#include "Descriptor.h"

#include <optional>
#include <vector>

namespace tessaro {

enum class StreamKind { Caption, DataType, View, OwnedFile };

// A stream the root points at, other than an icon.
struct StreamRef
{
    StreamKind kind;
    std::size_t field;    // file offset of the root's 32-bit offset field
    std::uint32_t offset; // where the stream starts
    std::size_t end;      // one past its last byte
};

struct IconRef
{
    std::size_t field; // file offset of the root's entry
    std::int16_t size; // as stored in the entry
    BitmapRecord picture;
    BitmapRecord mask; // directly after the picture
};

// The parts of a resource-based icon file: header, resource length, resource, padding, store.
struct ResourceLayout
{
    std::uint32_t resourceLength = 0;
    std::size_t storeOffset = 0;       // where the embedded store starts: the resource's end rounded up to 4
    std::vector<BitmapRecord> records; // the store's records in offset-table order; offsets count from the file's start
};

struct IconFile
{
    std::optional<ResourceLayout> resource; // set for resource-based files, which have no root
    TextWidth textWidth = TextWidth::Wide;  // Unicode files hold 16-bit text, EPOC R5 files 8-bit
    std::uint32_t rootOffset = 0;
    std::size_t rootEnd = 0;
    std::size_t iconListStart = 0; // the root's icon count and entries: [start, end)
    std::size_t iconListEnd = 0;
    std::vector<StreamRef> streams; // captions first, then data types, views, owned files
    std::vector<IconRef> icons;

    std::size_t captionCount() const;
};

Result<IconFile> readIconFile(ByteSpan file);

} // namespace tessaro
