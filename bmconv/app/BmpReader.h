#pragma once
// BMP sources: every valid BMP (any header version, top-down, 1 to 32 bpp, bit fields, RLE4 and
// RLE8). Palette colours come from the file exactly; the twips come from the file's own resolution.
#include "Pixels.h"

#include <filesystem>

namespace bmconv {

struct BmpSource
{
    bmconv::Picture picture;
    int bitCount = 0;                  // bits per pixel as the file declares them
    std::vector<std::uint8_t> indices; // 8 bpp files: the palette index of every pixel
};

// BadSource when the bytes are not a BMP we can read whole.
bmconv::Result<BmpSource> decodeBmp(bmconv::ByteView bytes);
// The same into `source`, whose buffers are reused.
bmconv::Error decodeBmp(bmconv::ByteView bytes, BmpSource &source);

// twips = pixels * 1440000 / 254 / pels_per_metre, in 32-bit arithmetic as the SDK's
// converter computes it; 0 without a resolution.
std::int32_t twipsFor(std::int32_t pixels, std::int32_t pelsPerMetre);

} // namespace bmconv
