#pragma once

#include "core/common/BitmapTable.h"

#include <QString>
#include <QStringList>

namespace pixmora {

// Reads bmconv's verbose listing line by line: the heading with the bitmap count (of a file store
// or of a ROM image), then per bitmap its heading, its pixel size and its depth with its colour
// kind. Returns false and leaves the table untouched when the listing cannot be read in full;
// error then says why.
bool parseListing(const QString &listing, BitmapTable &table, QString *error = nullptr);

// The text of list line `line` for a bitmap. A bitmap with an alpha channel is "Colour+alpha"
// there, so that its line fits the list. `word` names what the line stands for.
QString listLine(const BitmapInfo &bitmap, int line, const QString &word = QStringLiteral("Bitmap"));

// The list lines of every row, in order.
QStringList listLines(const BitmapTable &table);

} // namespace pixmora
