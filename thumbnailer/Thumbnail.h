#pragma once
// The picture a file manager shows for an icon file or a multi-bitmap file: the first icon with
// its mask as transparency, or the first bitmap. Needs QtGui for QImage only, never widgets.
#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>

namespace pixmora::thumbnail {

// Pictures beyond this many pixels are refused before they are expanded, so a few bytes of
// run-length data cannot ask for gigabytes.
inline constexpr std::uint64_t kMaxPixels = 4096ull * 4096ull;

struct Decoded
{
    QImage image;  // ARGB32, null on failure
    QString error; // why, when image is null
};

// Reads an icon file (store or resource based) or a multi-bitmap file (store or ROM image).
Decoded firstPicture(std::span<const std::uint8_t> file);

// Fits `picture` into size x size keeping its aspect ratio: a small picture grows by the largest
// whole factor, pixel for pixel; a larger one shrinks smoothly. Never larger than size.
QImage fitInto(const QImage &picture, int size);

// Writes a PNG through a temporary file that replaces `path` only once complete.
bool writePng(const QImage &image, const QString &path, QString &error);

} // namespace pixmora::thumbnail
