/*
 * Turns a colour kind into the listing's word and guards access to the rows of the bitmap table.
 * Row access throws for an index outside the table instead of reading past the vector.
 */
#include "core/common/BitmapTable.h"

#include "bmconv/codec/ListingTexts.h"

#include <stdexcept>

namespace pixmora {

QString colourKindText(ColourKind kind)
{
    namespace texts = mbm::listing;
    // The switch has no default label, so a compiler can warn when a new kind lacks a case.
    // Unknown, and a value outside the enum, reach the return at the end.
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

void BitmapTable::setRows(const QVector<BitmapInfo> &rows)
{
    m_rows = rows;
    m_changed = QVector<bool>(rows.size(), false);
}

void BitmapTable::setCount(int count)
{
    const qsizetype rows = count < 0 ? 0 : count;
    m_rows.resize(rows);
    if (rows != m_changed.size())
        m_changed = QVector<bool>(rows, true);
}

void BitmapTable::markChanged(int i)
{
    if (isValidRow(i))
        m_changed[i] = true;
}

void BitmapTable::markAllChanged()
{
    m_changed.fill(true);
}

bool BitmapTable::isChanged(int i) const
{
    return !isValidRow(i) || m_changed.value(i, true);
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
