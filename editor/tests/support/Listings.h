#pragma once

#include "core/common/BitmapTable.h"
#include "core/pipeline/ListingParser.h"

#include <QString>

#include <stdexcept>
#include <vector>

namespace pixmora::test {

// One bitmap as bmconv's listing describes it, in its own words.
struct Described
{
    const char *width, *height, *depth, *kind;
};

// A listing as bmconv writes it, with the given line end.
inline QString listingOf(const std::vector<Described> &bitmaps, const QString &eol = QStringLiteral("\n"))
{
    QString text = QStringLiteral("temp.mbm is a File store containing %1 %2")
                       .arg(bitmaps.size())
                       .arg(bitmaps.size() == 1 ? QStringLiteral("bitmap") : QStringLiteral("bitmaps"))
        + eol;
    int r = 1;
    for (const Described &b : bitmaps) {
        text += eol + QStringLiteral("Bitmap %1 information:").arg(r++) + eol;
        text += QStringLiteral("Pixel size %1 x %2").arg(QLatin1String(b.width), QLatin1String(b.height)) + eol;
        text += QStringLiteral("Twips size 0 x 0") + eol;
        text += QStringLiteral("%1 Bpp %2").arg(QLatin1String(b.depth), QLatin1String(b.kind)) + eol;
        text += QStringLiteral("No compression") + eol;
    }
    return text + eol;
}

// The bitmap the listing reader makes of one description; throws when it refuses it.
inline BitmapInfo described(const Described &bitmap)
{
    BitmapTable table;
    QString error;
    if (!parseListing(listingOf({bitmap}), table, &error) || table.count() != 1)
        throw std::runtime_error(error.toStdString());
    return table.row(0);
}

// A table of the given descriptions.
inline BitmapTable tableOf(const std::vector<Described> &bitmaps)
{
    BitmapTable table;
    if (!parseListing(listingOf(bitmaps), table))
        throw std::runtime_error("listing refused");
    return table;
}

} // namespace pixmora::test
