#pragma once

#include <QImage>
#include <QString>

namespace pixmora {

// Reads a picture in any format Qt can read (PNG, GIF, JPEG, PPM/PGM/PBM, BMP, ...), told by its
// content. A missing, unreadable or damaged file gives a null image and, in error, a text naming
// the file and Qt's reason.
QImage readPicture(const QString &path, QString *error);

// The donor area rule: a picture whose sides are both below limit is kept as it is; otherwise it
// is stretched into limit x limit by replicating pixels, without keeping proportions. The
// reduction keeps the pixel format's kind: a greyscale mask stays greyscale, a picture with
// alpha keeps its alpha, anything else becomes 32-bit opaque.
struct FittedPicture
{
    QImage image;
    bool reduced = false;
};
FittedPicture fitIntoDonorArea(const QImage &picture, int limit);

// Pixel (x, y) of the result is source pixel (x * sourceWidth / width, y * sourceHeight / height):
// plain replication and deletion, no averaging. A whole-factor enlargement is pixel-exact.
QImage replicatePixels(const QImage &source, int width, int height);

// The file a donor save writes and its format: a chosen name ending in ".png" (any case) is
// written as PNG as it is; any other name as BMP, its last extension replaced by ".bmp".
struct PictureTarget
{
    QString path;
    QByteArray format; // "png" or "bmp"
};
PictureTarget pictureSaveTarget(const QString &chosen);

// Writes image in format ("png" or "bmp") through a save file: an existing file is replaced
// whole or left as it was. False with the reason in error when it fails.
bool writePicture(const QImage &image, const QString &path, const QByteArray &format, QString *error);

} // namespace pixmora
