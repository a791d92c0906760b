#pragma once

#include <QImage>
#include <QSize>

namespace pixmora {

// A picture's alpha channel as an 8-bit grey image: grey = alpha, 255 is opaque. A picture
// without alpha gives an all-255 image; a null picture a null one.
QImage alphaChannel(const QImage &picture);

// An alpha channel of the given size that is opaque everywhere.
QImage opaqueAlpha(QSize size);

// The alpha channel as the file bmconv packs a 32-bit bitmap's alpha from: 8 bits a pixel with
// all 256 greys in the palette, index = alpha.
QImage alphaBitmap(const QImage &alpha);

// The alpha channel read back from such a file (or any grey picture): grey = alpha.
QImage alphaFromBitmap(const QImage &bitmap);

} // namespace pixmora
