#pragma once
// The mask rule shared by icon files and the bitmap icons of .mif files.
#include <QImage>

namespace pixmora::imaging {

// Masks are a black shape on white: black keeps the picture, white hides it, greys between
// (alpha = 255 - grey). A mask of another size than its picture does not belong to it and is
// left out. `image` is ARGB32.
void applyMask(QImage &image, const QImage &mask);

} // namespace pixmora::imaging
