#pragma once
// The BMP files an unpack writes, laid out byte for byte as the SDK's converter writes them.
#include "ByteIO.h"
#include "Pixels.h"

namespace mbm {

// 24 bpp, bottom-up, no resolution, rows padded with 0xFF to four bytes.
Bytes writeBmp24(const Picture& picture);
// 8 bpp with a 256-grey palette: the alpha channel as indices, rows padded with zeros.
Bytes writeBmpAlpha(const Picture& picture);

} // namespace mbm
