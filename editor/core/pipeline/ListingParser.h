#pragma once

#include "core/common/BitmapTable.h"

#include <QString>
#include <QStringList>

namespace pixmora {

// Reads bmconv's verbose listing: the bitmap count and, per bitmap, width, height, depth and kind.
// Returns false and leaves the table untouched when the count cannot be read (anchor or "bitmap"
// missing, or not a decimal integer); error then says why. A missing bitmap header or field does
// not stop it: the row gets whatever text the cuts leave.
bool parseListing(const QString &listing, BitmapTable &table, QString *error = nullptr);

// The text of bitmap list line r - 1 for row r.
QString listLine(const BitmapRow &row, int r);

// The list lines of rows 1 .. count, in order.
QStringList listLines(const BitmapTable &table);

} // namespace pixmora
