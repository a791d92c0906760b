#include "core/pipeline/CommandFiles.h"

namespace pixmora {

QString pictureTempName(int index)
{
    return QStringLiteral("PictureTemp\\%1.bmp").arg(index);
}

bool packsWithAlpha(const BitmapInfo &bitmap)
{
    return bitmap.kind == ColourKind::ColourWithAlpha && bitmap.bitsPerPixel == 32;
}

QString depthOption(const BitmapInfo &bitmap)
{
    const QString depth = QString::number(bitmap.bitsPerPixel);
    // The alpha channel comes from the picture's companion "<i>-alpha.bmp".
    if (packsWithAlpha(bitmap))
        return QStringLiteral("/c32a");
    if (bitmap.kind == ColourKind::Colour)
        return QStringLiteral("/c") + depth;
    return QStringLiteral("/") + depth;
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
    for (int i = 0; i < table.count(); ++i)
        lines << depthOption(table.row(i)) + pictureTempName(i);
    return lines;
}

QString unchangedBitmapList(const BitmapTable &table)
{
    QStringList runs;
    int i = 0;
    while (i < table.count()) {
        if (table.isChanged(i)) {
            ++i;
            continue;
        }
        const int first = i;
        while (i + 1 < table.count() && !table.isChanged(i + 1))
            ++i;
        runs << (first == i ? QString::number(first + 1) : QStringLiteral("%1-%2").arg(first + 1).arg(i + 1));
        ++i;
    }
    return runs.join(QLatin1Char(','));
}

} // namespace pixmora
