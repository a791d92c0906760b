#pragma once
// The picture a file manager shows for an icon file or a multi-bitmap file: the first icon with
// its mask as transparency, or the first bitmap. Needs QtGui for QImage only, never widgets.
#include "ImageFile.h"

#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>

namespace pixmora::thumbnail {

using imaging::Decoded;
using imaging::kMaxPixels;
using imaging::Language;
using imaging::say;

// Reads an icon file (store or resource based) or a multi-bitmap file (store or ROM image).
// The reason for a refusal is in `language`; the bitmap codec's own reasons are English only.
Decoded firstPicture(std::span<const std::uint8_t> file, Language language = Language::English);

// Fits `picture` into size x size keeping its aspect ratio: a small picture grows by the largest
// whole factor, pixel for pixel; a larger one shrinks smoothly. Never larger than size.
QImage fitInto(const QImage &picture, int size);

// Writes a PNG through a temporary file that replaces `path` only once complete.
bool writePng(const QImage &image, const QString &path, QString &error);

} // namespace pixmora::thumbnail
