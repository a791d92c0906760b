#pragma once
// One bitmap of a multi-bitmap file: its 40-byte header and its pixel rows, uncompressed.
#include "ByteIO.h"
#include "Errors.h"
#include "StoreFault.h"
#include "formats/BitmapRules.h"

#include <cstdint>
#include <optional>

namespace bmconv {

using Compression = formats::Compression;
using formats::Colour;
using formats::ColourAlpha;
using formats::ColourAlphaPremultiplied;
using formats::ColourFlag;
using formats::Grey;

inline constexpr std::uint32_t kHeaderSize = formats::kBitmapHeaderSize;

// The most pixels a bitmap may have, read from a store or a BMP: far beyond any icon (8192 x 8192
// still reads), and still a picture whose colours fit in memory.
inline constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 26;

struct BitmapHeader
{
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

struct Bitmap
{
    BitmapHeader header;
    Bytes data; // byteWidth x height bytes, rows top first
};

// Bytes per stored row, or nothing for an unknown depth or a width that overflows.
std::optional<std::uint32_t> byteWidth(std::int64_t width, std::uint32_t bpp);
// byteWidth x height, or nothing when it overflows 32 bits or the fields are out of range.
std::optional<std::uint32_t> dataSize(const BitmapHeader &header);

using formats::compressionFor;
using formats::displayMode;
using formats::validDepth;

BitmapHeader readHeader(ByteView bytes, std::size_t at); // caller checks 40 bytes are there
void putHeader(Bytes &out, const BitmapHeader &header);

// Checks a header read from a file: sizes, depth, flag and compression against each other, and
// the pixel limit. The fault names the first field that is wrong (its bitmap index is left 0).
StoreFault headerFault(const BitmapHeader &header);
// The same as an error code, Error::None for a good header.
Error checkHeader(const BitmapHeader &header);

} // namespace bmconv
