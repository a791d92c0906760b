#pragma once
// One bitmap record: the 40-byte header and its stored pixel data, as found in multi-bitmap
// files and in icon files. Checked whole before anything trusts it.
#include "../common/Bytes.h"
#include "../common/Error.h"
#include "formats/BitmapRules.h"

namespace tessaro {

using formats::kBitmapHeaderSize;

struct BitmapRecord
{
    std::size_t offset = 0; // file offset of the header
    std::uint32_t size = 0; // header + stored data
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t colour = 0;
    std::uint32_t compression = 0;

    std::size_t end() const { return offset + size; }
};

// Bytes of one row of pixels, padding included; nullopt for an unknown depth.
using formats::rowBytes;

// Reads and checks the record at `offset`; `what` names it in errors. Throws Failure.
BitmapRecord readBitmapRecord(ByteSpan file, std::size_t offset, const Field &what);

} // namespace tessaro
