#include "core/common/BitmapTable.h"

#include <stdexcept>

namespace pixmora {

void BitmapTable::setCount(int count)
{
    m_count = count < 0 ? 0 : count;
    if (m_rows.size() < m_count)
        m_rows.resize(m_count);
}

BitmapRow &BitmapTable::row(int r)
{
    if (!isValidRow(r))
        throw std::out_of_range("bitmap row out of range");
    return m_rows[r - 1];
}

const BitmapRow &BitmapTable::row(int r) const
{
    if (!isValidRow(r))
        throw std::out_of_range("bitmap row out of range");
    return m_rows[r - 1];
}

} // namespace pixmora
