#pragma once
// Sequential reader over one region of a file; every read that would leave the region fails
// with Truncated, naming the field.
#include "Bytes.h"
#include "Error.h"

namespace tessaro {

class Cursor
{
public:
    Cursor(ByteSpan data, std::size_t pos, std::size_t end)
        : m_data(data)
        , m_pos(pos)
        , m_end(end)
    { }

    std::size_t pos() const { return m_pos; }
    std::size_t end() const { return m_end; }
    std::size_t remaining() const { return m_end - m_pos; }
    bool atEnd() const { return m_pos == m_end; }
    // The data the cursor may read, from the file's start.
    ByteSpan upToEnd() const { return m_data.first(m_end); }

    void need(std::uint64_t length, const Field &field) const
    {
        if (!fits(m_pos, length, m_end))
            fail(ErrorCode::Truncated, field, m_pos);
    }

    std::uint8_t u8(const Field &field)
    {
        need(1, field);
        return m_data[m_pos++];
    }

    std::uint16_t u16(const Field &field)
    {
        need(2, field);
        const auto value = readU16(m_data, m_pos);
        m_pos += 2;
        return value;
    }

    std::uint32_t u32(const Field &field)
    {
        need(4, field);
        const auto value = readU32(m_data, m_pos);
        m_pos += 4;
        return value;
    }

    void skip(std::uint64_t length, const Field &field)
    {
        need(length, field);
        m_pos += static_cast<std::size_t>(length);
    }

private:
    ByteSpan m_data;
    std::size_t m_pos;
    std::size_t m_end;
};

} // namespace tessaro
