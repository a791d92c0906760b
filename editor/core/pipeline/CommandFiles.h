#pragma once

#include "core/common/BitmapTable.h"

#include <QString>
#include <QStringList>

namespace pixmora {

// "PictureTemp\<index>.bmp" as the command files name bitmap row index.
QString pictureTempName(int index);

// A bitmap packed with its alpha channel: 32 bits with alpha.
bool packsWithAlpha(const BitmapInfo &bitmap);

// bmconv's depth option for a bitmap: "/c" + depth for a colour bitmap, "/c32a" for a 32-bit
// bitmap with an alpha channel, "/" + depth otherwise.
QString depthOption(const BitmapInfo &bitmap);

// The unpack command file: "/u temp.mbm" (with the corrected palette "/u /pvintra.pal temp.mbm"),
// then one picture file per bitmap.
QStringList unpackCommandLines(int bitmapCount, bool correctedPalette);

// The pack command file: "New.mbm" (with the corrected palette "/pvintra.pal New.mbm"), then per
// row its depth option glued to its picture file.
QStringList packCommandLines(const BitmapTable &table, bool correctedPalette);

// The bitmaps a save takes unchanged from the opened file, as Tessaro's splice list names them:
// counted from 1, runs written as ranges ("1,3-5"); once icons were removed or added, each run
// with where it is in the opened file ("1-2=3"); empty when every row changed.
QString unchangedBitmapList(const BitmapTable &table);

} // namespace pixmora
