/*
 * Gives the mask code one way to read and write pixels in any picture format, and a table of marks
 * per position. The canvas constructor picks a layout and keeps the data pointer, line length and
 * colour table; read and write check bounds first and then work from these. Palette writes go
 * through a nearest-colour search that remembers its answers. The mark table holds nothing until
 * fit sizes it, and fit also wipes old marks.
 */
#include "core/masks/PixelRules.h"

#include <QColor>

#include <limits>

namespace pixmora {

PixelCanvas::PixelCanvas(QImage &image)
    : m_image(image)
    , m_width(image.isNull() ? 0 : image.width())
    , m_height(image.isNull() ? 0 : image.height())
{
    // Both sizes are 0 here, so contains is false everywhere and the null m_bits is never used.
    if (image.isNull())
        return;
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        m_layout = Layout::Rgb32;
        break;
    case QImage::Format_Indexed8:
        m_layout = Layout::Indexed8;
        break;
    case QImage::Format_Mono:
        m_layout = Layout::Mono;
        break;
    case QImage::Format_MonoLSB:
        m_layout = Layout::MonoLsb;
        break;
    default:
        m_layout = Layout::Other;
        break;
    }
    m_bits = image.bits(); // detaches from any copy sharing the data
    m_bytesPerLine = image.bytesPerLine();
    m_palette = image.colorTable();
    // One bit can hold only index 0 or 1. A third entry left here could win the nearest-colour
    // search and be stored as 1, a different colour.
    if (m_layout == Layout::Mono || m_layout == Layout::MonoLsb)
        m_palette.resize(std::min<qsizetype>(m_palette.size(), 2));
}

MaskColour PixelCanvas::read(int x, int y) const
{
    if (!contains(x, y))
        return {};
    const uchar *line = m_bits + y * m_bytesPerLine;
    QRgb value = 0;
    switch (m_layout) {
    case Layout::Rgb32:
        value = reinterpret_cast<const quint32 *>(line)[x];
        break;
    case Layout::Indexed8:
    case Layout::Mono:
    case Layout::MonoLsb: {
        int index = 0;
        // Mono keeps the leftmost pixel in the highest bit: x = 10 is in byte 1, shifted by 7 - 2
        // = 5, while MonoLsb shifts by 2.
        if (m_layout == Layout::Indexed8)
            index = line[x];
        else if (m_layout == Layout::Mono)
            index = (line[x >> 3] >> (7 - (x & 7))) & 1;
        else
            index = (line[x >> 3] >> (x & 7)) & 1;
        // An index beyond the colour table reads as black rather than anything undefined.
        value = index < m_palette.size() ? m_palette[index] : qRgb(0, 0, 0);
        break;
    }
    case Layout::Other:
        value = m_image.pixelColor(x, y).rgb();
        break;
    }
    return {qRed(value), qGreen(value), qBlue(value), false};
}

void PixelCanvas::write(int x, int y, QRgb colour)
{
    if (!contains(x, y))
        return;
    uchar *line = m_bits + y * m_bytesPerLine;
    switch (m_layout) {
    case Layout::Rgb32:
        // The alpha byte is always stored as 0xff, so a written pixel is opaque whatever alpha it
        // had.
        reinterpret_cast<quint32 *>(line)[x] = 0xff000000u | (colour & 0x00ffffffu);
        return;
    case Layout::Indexed8:
    case Layout::Mono:
    case Layout::MonoLsb: {
        const int index = paletteIndex(colour);
        if (index < 0)
            return; // no colour table: nothing can be stored
        if (m_layout == Layout::Indexed8) {
            line[x] = static_cast<uchar>(index);
        } else {
            const int shift = m_layout == Layout::Mono ? 7 - (x & 7) : (x & 7);
            const uchar bit = static_cast<uchar>(1u << shift);
            line[x >> 3] = static_cast<uchar>(index ? (line[x >> 3] | bit) : (line[x >> 3] & ~bit));
        }
        return;
    }
    case Layout::Other:
        // Formats with fewer bits per channel keep what Qt's conversion stores; reads see that.
        m_image.setPixelColor(x, y, QColor::fromRgb(qRed(colour), qGreen(colour), qBlue(colour)));
        return;
    }
}

int PixelCanvas::paletteIndex(QRgb colour)
{
    // Alpha is dropped, so colours that differ only there share one cache entry.
    const QRgb key = colour & 0x00ffffffu;
    const auto cached = m_nearest.constFind(key);
    if (cached != m_nearest.constEnd())
        return cached.value();
    // Stays -1 for an empty palette, and that answer is cached too.
    int best = -1;
    int bestDistance = std::numeric_limits<int>::max();
    // The index is stored in one byte, so entries past 255 cannot be used.
    const int limit = static_cast<int>(std::min<qsizetype>(m_palette.size(), 256));
    for (int i = 0; i < limit; ++i) {
        const int dr = qRed(m_palette[i]) - qRed(key);
        const int dg = qGreen(m_palette[i]) - qGreen(key);
        const int db = qBlue(m_palette[i]) - qBlue(key);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) { // the first of equally near entries wins
            best = i;
            bestDistance = distance;
        }
    }
    m_nearest.insert(key, best);
    return best;
}

void EdgeMarks::fit(int limit)
{
    m_limit = std::max(limit, 0);
    m_side = m_limit + 3; // -1 .. M + 1
    m_cells.assign(static_cast<std::size_t>(m_side) * static_cast<std::size_t>(m_side), Unmarked);
}

std::ptrdiff_t EdgeMarks::index(int x, int y) const
{
    if (x < -1 || y < -1 || x > m_limit + 1 || y > m_limit + 1 || m_cells.empty())
        return -1;
    // With m_limit 4 the side is 7: (-1, -1) is cell 0 and (5, 5) is cell 6 * 7 + 6 = 48, the
    // last.
    return static_cast<std::ptrdiff_t>(x + 1) * m_side + (y + 1);
}

int EdgeMarks::at(int x, int y) const
{
    const std::ptrdiff_t i = index(x, y);
    return i < 0 ? Unmarked : m_cells[static_cast<std::size_t>(i)];
}

void EdgeMarks::set(int x, int y, int value)
{
    const std::ptrdiff_t i = index(x, y);
    // Where Q_ASSERT is compiled out, a mark outside the table is dropped by the check below.
    Q_ASSERT(i >= 0);
    if (i >= 0)
        m_cells[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value);
}

void EdgeMarks::clear()
{
    std::fill(m_cells.begin(), m_cells.end(), Unmarked);
}

bool EdgeMarks::allClear() const
{
    return std::all_of(m_cells.begin(), m_cells.end(), [](std::uint8_t v) { return v == Unmarked; });
}

} // namespace pixmora
