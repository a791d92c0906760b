#pragma once

#include "core/common/BitmapTable.h"

#include <QString>
#include <QStringList>

namespace pixmora {

// "PictureTemp\<index>.bmp" as the command files name bitmap row index.
QString pictureTempName(int index);

// bmconv's depth option for a bitmap: "/c" + depth for a colour bitmap, "/c32a" for a 32-bit
// bitmap with an alpha channel, "/" + depth otherwise.
QString depthOption(const BitmapInfo &bitmap);

// The unpack command file: "/u temp.mbm" (with the corrected palette "/u /pvintra.pal temp.mbm"),
// then one picture file per bitmap.
QStringList unpackCommandLines(int bitmapCount, bool correctedPalette);

// The pack command file: "New.mbm" (with the corrected palette "/pvintra.pal New.mbm"), then per
// row its depth option glued to its picture file.
QStringList packCommandLines(const BitmapTable &table, bool correctedPalette);

} // namespace pixmora
