#pragma once

#include <QImage>
#include <QString>

namespace pixmora {

// An icon's picture and its mask: mask grey 0 is opaque, 255 transparent, greys between are
// partly transparent.
struct PicturePair
{
    QImage picture; // opaque 32-bit
    QImage mask;    // 8-bit greyscale
};

// Splits a picture with alpha into a pair: fully transparent pixels become the white
// background, every other pixel keeps its colour without its alpha; the mask's grey is
// 255 - alpha. A picture without alpha gives an all-black (fully opaque) mask.
PicturePair splitAlpha(const QImage &image);

// True when every mask pixel is pure black or pure white, so one bit per pixel holds it.
bool isBlackAndWhite(const QImage &mask);

// True when some pixel has red, green and blue each strictly between 0 and 255: such a mask
// needs more than one bit per pixel.
bool hasHalftones(const QImage &image);

// The pair as one 32-bit picture with alpha = 255 - the mask's grey. A null picture, or a mask
// whose size differs from the picture's, gives a null image and the reason in error.
QImage joinPair(const QImage &picture, const QImage &mask, QString *error);

} // namespace pixmora
