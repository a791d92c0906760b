#pragma once

#include <QImage>
#include <QString>

namespace pixmora {

// True when some pixel has red, green and blue each strictly between 0 and 255: such a mask
// needs more than one bit per pixel.
bool hasHalftones(const QImage &image);

// Plain replication and deletion of rows and columns, no averaging: target pixel (x, y) takes
// source pixel (x * sourceWidth / width, y * sourceHeight / height). The result is 32-bit.
QImage scaleByReplication(const QImage &source, int width, int height);

// Draws source scaled into target's rectangle from (0, 0) of the given size (clipped to the
// target), keeping target's size, pixel format and palette: with a palette every colour becomes
// its nearest entry. A null source draws nothing.
void drawScaledInto(QImage &target, const QImage &source, int width, int height);

// A bitmap of the given size in template's pixel format and palette, filled with source scaled.
QImage rescaledLike(const QImage &formatTemplate, const QImage &source, int width, int height);

// A BMP picked for a donor area: kept as it is when both sides are below the limit, otherwise
// stretched into limit x limit without keeping proportions.
struct DonorLoad
{
    QImage image;
    bool reduced = false;
};
DonorLoad fitIntoDonor(const QImage &loaded, int limit);

// Reads a BMP file; a missing or unreadable file, or one that is not a BMP, gives a null image
// and the reason in error.
QImage readBmp(const QString &path, QString *error);

} // namespace pixmora
