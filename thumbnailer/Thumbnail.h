#pragma once
// The picture a file manager shows for an icon file or a multi-bitmap file: the first icon with
// its mask as transparency, or the first bitmap. Needs QtGui for QImage only, never widgets.
#include "ImageFile.h"
#include "PictureFiles.h"

#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>

namespace pixmora::thumbnailer {

using imaging::Decoded;
using imaging::kMaxPixels;
using imaging::Language;
using imaging::say;

using imaging::writePng;

// Reads an icon file (store or resource based), a multi-bitmap file (store or ROM image) or a
// scalable icon file (with the bytes of its sibling .mbm, if any), and gives its first picture.
// The reason for a refusal is in `language`; the bitmap codec's own reasons are English only.
Decoded firstPicture(std::span<const std::uint8_t> file, Language language = Language::English,
                     const QByteArray &siblingBitmaps = {});

// The preview at `size`: the first picture fitted in as fitInto() says, or a scalable first icon
// drawn into size x size.
Decoded thumbnailOf(std::span<const std::uint8_t> file, int size, Language language = Language::English,
                    const QByteArray &siblingBitmaps = {});

// Fits `picture` into size x size keeping its aspect ratio: a small picture grows by the largest
// whole factor, pixel for pixel; a larger one shrinks smoothly. Never larger than size.
QImage fitInto(const QImage &picture, int size);

} // namespace pixmora::thumbnailer
