#pragma once
// One bitmap of a multi-bitmap file: its 40-byte header and its pixel rows, uncompressed.
#include "ByteIO.h"
#include "Errors.h"

#include <cstdint>
#include <optional>

namespace mbm {

enum class Compression : std::uint32_t {
    None = 0,
    Byte = 1,
    Twelve = 2,
    Sixteen = 3,
    TwentyFour = 4,
    ThirtyTwo = 5,      // colour without alpha: three bytes a unit, the fourth restored as 0xFF
    ThirtyTwoAlpha = 6, // four bytes a unit
};

enum ColourFlag : std::uint32_t {
    Grey = 0,
    Colour = 1,
    ColourAlpha = 2,
    ColourAlphaPremultiplied = 3,
};

inline constexpr std::uint32_t kHeaderSize = 40;

struct BitmapHeader {
    std::uint32_t bitmapSize = 0; // header + stored data
    std::uint32_t headerSize = kHeaderSize;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t twipsWidth = 0;
    std::int32_t twipsHeight = 0;
    std::uint32_t bpp = 0;
    std::uint32_t colour = 0;
    std::uint32_t paletteEntries = 0;
    std::uint32_t compression = 0;
};

struct Bitmap {
    BitmapHeader header;
    Bytes data; // byteWidth x height bytes, rows top first
};

// Bytes per stored row, or nothing for an unknown depth or a width that overflows.
std::optional<std::uint32_t> byteWidth(std::int64_t width, std::uint32_t bpp);
// byteWidth x height, or nothing when it overflows 32 bits or the fields are out of range.
std::optional<std::uint32_t> dataSize(const BitmapHeader& header);

// The RLE scheme that fits a depth and colour flag (never Compression::None).
std::optional<Compression> compressionFor(std::uint32_t bpp, std::uint32_t colour);
bool validDepth(std::uint32_t bpp, std::uint32_t colour);
// The display-mode code a ROM record stores, 0 when the pair is not valid.
std::uint32_t displayMode(std::uint32_t bpp, std::uint32_t colour);

BitmapHeader readHeader(ByteView bytes, std::size_t at); // caller checks 40 bytes are there
void putHeader(Bytes& out, const BitmapHeader& header);

// Checks a header read from a file: sizes, depth, flag and compression against each other.
Error checkHeader(const BitmapHeader& header);

} // namespace mbm
