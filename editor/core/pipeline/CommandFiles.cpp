#include "core/pipeline/CommandFiles.h"

namespace pixmora {

QString pictureTempName(int index)
{
    return QStringLiteral("PictureTemp\\%1.bmp").arg(index);
}

QString depthOption(const BitmapRow &row)
{
    // Unpacking wrote the alpha channel beside the picture as "<i>-alpha.bmp"; /c32a packs it back.
    if (row.kind == QLatin1String("Colour with alpha channel") && row.depth == QLatin1String("32"))
        return QStringLiteral("/c32a");
    if (row.kind == QLatin1String("Colour"))
        return QStringLiteral("/c") + row.depth;
    return QStringLiteral("/") + row.depth;
}

QStringList unpackCommandLines(int bitmapCount, bool correctedPalette)
{
    QStringList lines;
    lines << (correctedPalette ? QStringLiteral("/u /pvintra.pal temp.mbm") : QStringLiteral("/u temp.mbm"));
    for (int i = 0; i < bitmapCount; ++i)
        lines << pictureTempName(i);
    return lines;
}

QStringList packCommandLines(const BitmapTable &table, bool correctedPalette)
{
    QStringList lines;
    lines << (correctedPalette ? QStringLiteral("/pvintra.pal New.mbm") : QStringLiteral("New.mbm"));
    for (int r = 1; r <= table.count(); ++r)
        lines << depthOption(table.row(r)) + pictureTempName(r - 1);
    return lines;
}

} // namespace pixmora
