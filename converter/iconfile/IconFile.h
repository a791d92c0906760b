#pragma once
// The icon file (application information file) read by its structure: header, root stream,
// and every stream the root lists, each checked to lie inside the file and apart from the others.
#include "../multibitmap/BitmapRecord.h"
#include "Descriptor.h"

#include <vector>

namespace tessaro {

enum class StreamKind { Caption, DataType, View, OwnedFile };

// A stream the root points at, other than an icon.
struct StreamRef {
    StreamKind kind;
    std::size_t field;    // file offset of the root's 32-bit offset field
    std::uint32_t offset; // where the stream starts
    std::size_t end;      // one past its last byte
};

struct IconRef {
    std::size_t field; // file offset of the root's entry
    std::int16_t size; // as stored in the entry
    BitmapRecord picture;
    BitmapRecord mask; // directly after the picture
};

struct IconFile {
    TextWidth textWidth = TextWidth::Wide; // Unicode files hold 16-bit text, EPOC R5 files 8-bit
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
