#pragma once
// A QImage as a multi-bitmap file of one bitmap, packed by bmconv's codec exactly as our bmconv
// packs the same picture from a BMP: same depth rules, same compression, same bytes.
#include "Wording.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace pixmora::imaging {

struct Encoded
{
    QByteArray bytes; // the whole .mbm, empty on failure
    QString error;    // why, when bytes is empty
};

// 24-bit colour, or 32-bit colour with alpha when the image has an alpha channel, compressed
// when that pays (bmconv's default). The twips come from the image's resolution as bmconv takes
// them from a BMP's.
Encoded encodeMultiBitmap(const QImage &image, Language language = Language::English);

} // namespace pixmora::imaging
