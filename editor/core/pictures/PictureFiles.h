#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace pixmora {

// The editor's one way to read, write, scale and fit pictures: working files, donor places,
// picture files chosen by the user and PNG exports all go through here.

// Reads a picture file. With format "bmp" only a Windows BMP is taken (the working files, a BMP
// loaded into a donor place); with no format, anything Qt reads (PNG, GIF, JPEG, PPM/PGM/PBM,
// BMP, ...), told by its content. A missing, unreadable or damaged file gives a null image and,
// in error, a sentence naming the file and the reason.
QImage readPicture(const QString &path, QString *error, const QByteArray &format = {});

// Writes image in format ("png" or "bmp") whole or not at all: an existing file is replaced only
// by a complete new one. A valid resolution (pels per metre across and down, 0 allowed) goes into
// a BMP's header instead of the image's own. False with the reason in error when it fails.
bool writePicture(const QImage &image, const QString &path, const QByteArray &format, QString *error,
                  QSize resolution = QSize());

// Writes bytes to path whole or not at all, as writePicture does. False with the reason in error
// when it fails.
bool replaceWhole(const QString &path, const QByteArray &bytes, QString *error);

// Puts a resolution (pels per metre across and down) into the header of the BMP at path, its
// pixels untouched, replacing the file whole. False with the reason in error when it fails.
bool stampResolution(const QString &path, QSize resolution, QString *error);

// Pixel (x, y) of the result is source pixel (x * sourceWidth / width, y * sourceHeight / height):
// plain replication and deletion of rows and columns, no averaging, so a whole-factor
// enlargement is pixel-exact. 8-bit grey, 32-bit and 32-bit with alpha keep their format; any
// other becomes 32-bit (with alpha when it has some). Empty sizes or a null source give null.
QImage replicatePixels(const QImage &source, int width, int height);

// Draws source replicated into target's rectangle from (0, 0) of the given size (clipped to the
// target), keeping target's size, pixel format and palette: with a palette every colour becomes
// its nearest entry. A null source draws nothing.
void drawScaledInto(QImage &target, const QImage &source, int width, int height);

// A bitmap of the given size in formatTemplate's pixel format and palette (32-bit when it is
// null), filled with source replicated.
QImage rescaledLike(const QImage &formatTemplate, const QImage &source, int width, int height);

// The donor area rule: a picture whose sides are both below limit is kept as it is; otherwise it
// is stretched into limit x limit by replicatePixels, without keeping proportions.
struct FittedPicture
{
    QImage image;
    bool reduced = false;
};
FittedPicture fitIntoDonorArea(const QImage &picture, int limit);

// The file a donor save writes and its format: a chosen name ending in ".png" (any case) is
// written as PNG as it is; any other name as BMP, its last extension replaced by ".bmp".
struct PictureTarget
{
    QString path;
    QByteArray format; // "png" or "bmp"
};
PictureTarget pictureSaveTarget(const QString &chosen);

} // namespace pixmora
