#include "core/common/BitmapTable.h"

#include "bmconv/codec/ListingTexts.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>
#include <stdexcept>

namespace pixmora {

QString colourKindText(ColourKind kind)
{
    namespace texts = bmconv::listing;
    switch (kind) {
    case ColourKind::Monochrome:
        return QString::fromLatin1(texts::Monochrome);
    case ColourKind::Colour:
        return QString::fromLatin1(texts::Colour);
    case ColourKind::ColourWithAlpha:
        return QString::fromLatin1(texts::ColourWithAlpha);
    case ColourKind::Unknown:
        break;
    }
    return QString::fromLatin1(texts::UnknownColour);
}

int twipsFor(int pixels, int pelsPerMetre)
{
    if (pelsPerMetre <= 0)
        return 0;
    const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(pixels) * 1440000u);
    return (product / 254) / pelsPerMetre;
}

namespace {

int pelsPerMetreFor(int pixels, int twips)
{
    if (twips <= 0 || pixels <= 0)
        return 0;
    const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(pixels) * 1440000u);
    const int scaled = product / 254;
    if (scaled <= 0)
        return 0;
    // The largest value whose quotient is still twips; a neighbour when no value gives them exactly.
    const int largest = scaled / twips;
    for (int candidate : {largest, largest + 1, largest - 1}) {
        if (candidate > 0 && twipsFor(pixels, candidate) == twips)
            return candidate;
    }
    return largest > 0 ? largest : 1;
}

} // namespace

QSize resolutionForTwips(QSize pixels, QSize twips)
{
    return QSize(pelsPerMetreFor(pixels.width(), twips.width()), pelsPerMetreFor(pixels.height(), twips.height()));
}

void BitmapTable::setRows(const QVector<BitmapInfo> &rows)
{
    m_rows = rows;
    m_origins.resize(rows.size());
    std::iota(m_origins.begin(), m_origins.end(), 0);
    m_resolutions.clear();
    m_openedCount = static_cast<int>(rows.size());
}

void BitmapTable::setResolutions(const QVector<QSize> &resolutions)
{
    m_resolutions = resolutions;
}

QSize BitmapTable::resolution(int i) const
{
    return i >= 0 && i < m_resolutions.size() ? m_resolutions[i] : QSize();
}

void BitmapTable::swapRows(int a, int b)
{
    if (!isValidRow(a) || !isValidRow(b))
        return;
    std::swap(m_rows[a], m_rows[b]);
    if (m_resolutions.size() < m_rows.size())
        m_resolutions.resize(m_rows.size());
    std::swap(m_resolutions[a], m_resolutions[b]);
}

void BitmapTable::setCount(int count)
{
    const qsizetype rows = count < 0 ? 0 : count;
    m_rows.resize(rows);
    if (rows != m_origins.size())
        m_origins = QVector<int>(rows, -1);
}

void BitmapTable::markChanged(int i)
{
    if (isValidRow(i))
        m_origins[i] = -1;
}

void BitmapTable::markAllChanged()
{
    m_origins.fill(-1);
}

bool BitmapTable::isChanged(int i) const
{
    return origin(i) < 0;
}

int BitmapTable::origin(int i) const
{
    return isValidRow(i) ? m_origins.value(i, -1) : -1;
}

void BitmapTable::removeRows(int first, int count)
{
    if (!isValidRow(first) || count <= 0)
        return;
    count = std::min(count, this->count() - first);
    m_rows.remove(first, count);
    m_origins.remove(first, count);
    if (m_resolutions.size() > first)
        m_resolutions.remove(first, std::min<qsizetype>(count, m_resolutions.size() - first));
}

void BitmapTable::appendRow(const BitmapInfo &bitmap)
{
    m_rows.append(bitmap);
    m_origins.append(-1);
}

BitmapInfo &BitmapTable::row(int i)
{
    // Row 0 of an empty table throws too, since isValidRow needs i < count().
    if (!isValidRow(i))
        throw std::out_of_range("bitmap row out of range");
    return m_rows[i];
}

const BitmapInfo &BitmapTable::row(int i) const
{
    if (!isValidRow(i))
        throw std::out_of_range("bitmap row out of range");
    return m_rows[i];
}

} // namespace pixmora
