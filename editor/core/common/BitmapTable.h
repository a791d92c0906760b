#pragma once

#include <QSize>
#include <QString>
#include <QVector>

namespace pixmora {

// How a bitmap's pixels are stored, as the listing names it.
enum class ColourKind { Monochrome, Colour, ColourWithAlpha, Unknown };

// The kind's word in bmconv's listing.
QString colourKindText(ColourKind kind);

// One bitmap of the open file, read once from bmconv's listing.
struct BitmapInfo
{
    QSize size;
    int bitsPerPixel = 0;
    ColourKind kind = ColourKind::Monochrome;

    friend bool operator==(const BitmapInfo &, const BitmapInfo &) = default;
};

// The editor's model of the open file. Row i is bitmap i of the file, list line i and the
// working file "PictureTemp\<i>.bmp".
class BitmapTable
{
public:
    int count() const { return static_cast<int>(m_rows.size()); }
    bool isValidRow(int i) const { return i >= 0 && i < count(); }
    BitmapInfo &row(int i);             // 0 <= i < count()
    const BitmapInfo &row(int i) const; // 0 <= i < count()

    void setRows(const QVector<BitmapInfo> &rows) { m_rows = rows; }
    // Keeps the first rows; rows added are empty bitmaps.
    void setCount(int count) { m_rows.resize(count < 0 ? 0 : count); }
    const QVector<BitmapInfo> &rows() const { return m_rows; }

private:
    QVector<BitmapInfo> m_rows;
};

} // namespace pixmora
