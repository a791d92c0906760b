#include "core/pipeline/CommandFiles.h"

namespace pixmora {

QString pictureTempName(int index)
{
    return QStringLiteral("PictureTemp\\%1.bmp").arg(index);
}

QString depthOption(const BitmapInfo &bitmap)
{
    const QString depth = QString::number(bitmap.bitsPerPixel);
    // Unpacking wrote the alpha channel beside the picture as "<i>-alpha.bmp"; /c32a packs it back.
    if (bitmap.kind == ColourKind::ColourWithAlpha && bitmap.bitsPerPixel == 32)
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

} // namespace pixmora
