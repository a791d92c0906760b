#pragma once

#include <QSize>
#include <QString>
#include <QVector>

namespace pixmora {

// How a bitmap's pixels are stored, as the listing names it.
enum class ColourKind { Monochrome, Colour, ColourWithAlpha, Unknown };

// The kind's word in bmconv's listing.
QString colourKindText(ColourKind kind);

// bmconv's twips of a BMP side: pixels * 1440000 / 254 / pels per metre, in 32-bit arithmetic.
int twipsFor(int pixels, int pelsPerMetre);
// The pels per metre whose twips for these pixels are the given ones (each side); 0 for 0 twips.
QSize resolutionForTwips(QSize pixels, QSize twips);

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

    // The rows of a file just opened: none of them changed yet.
    void setRows(const QVector<BitmapInfo> &rows);
    // Keeps the first rows; rows added are empty bitmaps. Another count marks every row changed:
    // the rows no longer stand one for one for the opened file's bitmaps.
    void setCount(int count);
    const QVector<BitmapInfo> &rows() const { return m_rows; }

    // Pels per metre across and down that give a row's twips when bmconv packs a working BMP
    // carrying them: the opened twips at the opened size, twips scaled with a new size. Invalid
    // (the BMP's own) for rows read without twips.
    void setResolutions(const QVector<QSize> &resolutions);
    QSize resolution(int i) const;
    // Swaps two rows with everything known about them.
    void swapRows(int a, int b);

    // A row is changed once its pixels, depth or size differ from the opened file's bitmap; an
    // unchanged row is saved as the opened file's record.
    void markChanged(int i); // ignores rows out of range
    void markAllChanged();
    bool isChanged(int i) const; // rows out of range count as changed

    // Icons taken out or added: the rows after them keep the opened bitmaps they stand for. An
    // added row is a changed one, packed from its working file.
    void removeRows(int first, int count); // ignores rows out of range
    void appendRow(const BitmapInfo &bitmap);
    // The opened file's bitmap (from 0) an unchanged row is saved as; -1 for a changed row.
    int origin(int i) const;
    // The number of bitmaps of the file the rows were opened from.
    int openedCount() const { return m_openedCount; }

private:
    QVector<BitmapInfo> m_rows;
    QVector<int> m_origins; // -1: changed
    QVector<QSize> m_resolutions;
    int m_openedCount = 0;
};

} // namespace pixmora
