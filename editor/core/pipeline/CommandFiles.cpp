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
    // Option and name form one word: an 8-bit colour bitmap in row 0 gives "/c8PictureTemp\0.bmp".
    for (int i = 0; i < table.count(); ++i)
        lines << depthOption(table.row(i)) + pictureTempName(i);
    return lines;
}

namespace {

// Rows i..j stand for the opened bitmaps origin(i)..origin(i) + j - i.
QString run(int first, int last, int from, bool saysFrom)
{
    QString text = first == last ? QString::number(first + 1) : QStringLiteral("%1-%2").arg(first + 1).arg(last + 1);
    return saysFrom ? text + QLatin1Char('=') + QString::number(from + 1) : text;
}

} // namespace

QString unchangedBitmapList(const BitmapTable &table)
{
    // Plain numbers while every kept row is still where it was opened; once icons were taken out
    // or added, each run says where it comes from.
    bool inPlace = table.count() == table.openedCount();
    for (int i = 0; inPlace && i < table.count(); ++i)
        inPlace = table.isChanged(i) || table.origin(i) == i;
    QStringList runs;
    int i = 0;
    while (i < table.count()) {
        if (table.isChanged(i)) {
            ++i;
            continue;
        }
        const int first = i;
        while (i + 1 < table.count() && !table.isChanged(i + 1) && table.origin(i + 1) == table.origin(i) + 1)
            ++i;
        runs << run(first, i, table.origin(first), !inPlace);
        ++i;
    }
    return runs.join(QLatin1Char(','));
}

} // namespace pixmora
