#pragma once

#include <QString>
#include <QVector>

namespace pixmora {

// One bitmap of the open file as the listing describes it: four texts, each at most 50 characters.
struct BitmapRow
{
    QString width;
    QString height;
    QString depth; // bits per pixel
    QString kind;  // "Colour", or any other text for a monochrome bitmap
};

// The editor's only model of the open file. Rows count from 1: row r is bitmap r of the listing,
// list line r - 1 and the working file "PictureTemp\<r - 1>.bmp". The table grows with the file.
class BitmapTable
{
public:
    static constexpr int MaxFieldLength = 50;

    int count() const { return m_count; }
    // Sets the count; rows above it keep whatever they held and are never read.
    void setCount(int count);

    BitmapRow &row(int r);             // 1 <= r <= count()
    const BitmapRow &row(int r) const; // 1 <= r <= count()
    bool isValidRow(int r) const { return r >= 1 && r <= m_count; }

private:
    int m_count = 0;
    QVector<BitmapRow> m_rows; // index r - 1
};

} // namespace pixmora
