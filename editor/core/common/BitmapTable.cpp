#include "core/common/BitmapTable.h"

#include "bmconv/codec/ListingTexts.h"

#include <stdexcept>

namespace pixmora {

QString colourKindText(ColourKind kind)
{
    namespace texts = mbm::listing;
    switch (kind) {
    case ColourKind::Monochrome: return QString::fromLatin1(texts::Monochrome);
    case ColourKind::Colour: return QString::fromLatin1(texts::Colour);
    case ColourKind::ColourWithAlpha: return QString::fromLatin1(texts::ColourWithAlpha);
    case ColourKind::Unknown: break;
    }
    return QString::fromLatin1(texts::UnknownColour);
}

BitmapInfo &BitmapTable::row(int i)
{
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
