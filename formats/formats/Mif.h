#pragma once
// The .mif container of Symbian 9 scalable icons: a header, an entry array, and icon blocks
// holding SVG or NVG payloads; entries of zero or less name bitmaps of the sibling .mbm.
#include "Scalable.h"

#include <cstdint>
#include <vector>

namespace formats::scalable {

inline constexpr std::uint32_t kFileMagic = 0x34232342;  // "B##4"
inline constexpr std::uint32_t kBlockMagic = 0x34232343; // "C##4"
inline constexpr std::size_t kBlockHeaderSize = 32;

enum class PayloadType : std::uint32_t { Bitmap = 0, Svg = 1, Nvg = 2 };

struct Block
{
    std::size_t offset = 0; // of the block header in the file
    PayloadType type = PayloadType::Svg;
    std::uint32_t depth = 0;     // depth code (mifconv's /c32 is 11)
    std::uint32_t maskDepth = 0; // 1 for a 1-bit mask, 4 for 8 bits, 0 without
    bool animated = false;
    std::size_t payloadOffset = 0;
    std::size_t payloadLength = 0;
};

// One icon: a block of this file, or a bitmap (and its mask) in the sibling .mbm.
struct Icon
{
    bool inSiblingBitmaps = false;
    std::size_t block = 0;    // index into MifFile::blocks, when in this file
    std::uint32_t bitmap = 0; // index in the sibling .mbm otherwise
    std::optional<std::uint32_t> maskBitmap;
};

struct MifFile
{
    std::uint32_t version = 2;
    std::vector<Block> blocks; // distinct blocks in file order of first use
    std::vector<Icon> icons;
};

// Reads the header, the entries and every block header. Version 3 is refused: its offsets live
// in a separate index DLL. Payloads are checked to lie inside the file, not decoded.
Outcome<MifFile> readMif(ByteSpan file);

// The SVG text of a block's payload. Bitmap payloads are refused.
Outcome<VectorPicture> decodeBlock(ByteSpan file, const Block &block);

// The mifconv option a depth code stands for ("c32", "8", ...), "?" for codes it never writes.
const char *depthName(std::uint32_t code);
// Bits of a mask depth code: 1, 8, or 0 for none and for codes mifconv never writes.
int maskBits(std::uint32_t code);

} // namespace formats::scalable
