#pragma once

#include <QHash>
#include <QImage>
#include <QVector>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pixmora {

// A colour as the mask commands see it: either a stored colour or the outside value, which
// reads as white channel by channel but equals no colour as a whole.
struct MaskColour
{
    int r = 255;
    int g = 255;
    int b = 255;
    bool outside = true;

    bool sameChannels(const MaskColour &other) const { return r == other.r && g == other.g && b == other.b; }
    // Whole-value comparison: the outside value never matches.
    bool sameWhole(const MaskColour &other) const { return !outside && !other.outside && sameChannels(other); }
    bool isGrey(int level) const { return r == level && g == level && b == level; }
    // Brightness with the fraction cut: 0 to 255; the outside value has 255.
    int level() const { return (r + g + b) / 3; }
};

// Reads and writes the pixels of one picture in place, whatever its format. Reads outside the
// picture give the outside value, writes outside are dropped. A write stores the colour in the
// picture's own format: exact for true colour, the nearest palette entry for indexed pictures,
// so that later reads see what was stored. The picture is detached on construction, so writes
// never reach other copies that shared its data.
class PixelCanvas
{
public:
    explicit PixelCanvas(QImage &image);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // M: the scan square runs over 0..M in both directions.
    int scanLimit() const { return std::max(m_width, m_height); }

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    MaskColour read(int x, int y) const;
    void write(int x, int y, QRgb colour);
    void writeGrey(int x, int y, int level) { write(x, y, qRgb(level, level, level)); }

private:
    enum class Layout { Rgb32, Indexed8, Mono, MonoLsb, Other };

    int paletteIndex(QRgb colour);

    QImage &m_image;
    int m_width = 0;
    int m_height = 0;
    Layout m_layout = Layout::Other;
    uchar *m_bits = nullptr;
    qsizetype m_bytesPerLine = 0;
    QVector<QRgb> m_palette;
    QHash<QRgb, int> m_nearest; // colour -> palette index, filled as colours are written
};

// Visits the scan square: x from 0 to M, and for each x, y from 0 to M.
template <typename Visit> void forEachInScanSquare(int limit, Visit &&visit)
{
    for (int x = 0; x <= limit; ++x) {
        for (int y = 0; y <= limit; ++y)
            visit(x, y);
    }
}

// The mark table of the mask commands, sized to the picture: it covers -1..M+1 in both
// directions, which is every position a command visits or marks. All clear between commands.
class EdgeMarks
{
public:
    static constexpr int Unmarked = 0;
    static constexpr int Marked = 1;
    static constexpr int Processed = 2;

    // Makes the table cover the scan square of limit M and one position beyond on each side.
    void fit(int limit);
    int limit() const { return m_limit; }

    int at(int x, int y) const;
    void set(int x, int y, int value);
    void clear();
    bool allClear() const;

private:
    std::ptrdiff_t index(int x, int y) const; // -1 outside the table

    int m_limit = -1;
    int m_side = 0;
    std::vector<std::uint8_t> m_cells;
};

} // namespace pixmora
