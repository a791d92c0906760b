#pragma once
// The BMP files an unpack writes, laid out byte for byte as the SDK's converter writes them.
#include "ByteIO.h"
#include "Pixels.h"

namespace bmconv {

// 24 bpp, bottom-up, no resolution, rows padded with 0xFF to four bytes.
Bytes writeBmp24(const Picture &picture);
// The same for a bitmap, its rows expanded straight into the file (256-colour indices through
// `palette`): the bytes of writeBmp24(expandBitmap(bitmap, palette)).
Bytes writeBmp24(const Bitmap &bitmap, const Palette256 &palette);
// The same into `out`, whose buffer is reused.
void writeBmp24(const Bitmap &bitmap, const Palette256 &palette, Bytes &out);
// 8 bpp with a 256-grey palette: the alpha channel as indices, rows padded with zeros.
Bytes writeBmpAlpha(const Picture &picture);

} // namespace bmconv
