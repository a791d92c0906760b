#include "formats/Rle.h"

#include <algorithm>
#include <cstring>

namespace formats::rle {

namespace {

// The decoders write into `out` (expected bytes) when Write is set, and only walk the stream
// otherwise: both accept exactly the same streams.
template <bool Write> bool decodeTwelve(ByteSpan in, std::size_t expected, std::uint8_t *out)
{
    if (expected % 2 != 0 || in.size() % 2 != 0)
        return false;
    std::size_t written = 0;
    for (std::size_t at = 0; at + 1 < in.size() && written < expected; at += 2) {
        const std::uint16_t word = readU16(in, at);
        const std::size_t count = (word >> 12) + 1u;
        if (count * 2 > expected - written)
            return false;
        if constexpr (Write) {
            const auto low = static_cast<std::uint8_t>(word), high = static_cast<std::uint8_t>((word >> 8) & 0x0F);
            for (std::size_t k = 0; k < count; ++k) {
                out[written + 2 * k] = low;
                out[written + 2 * k + 1] = high;
            }
        }
        written += 2 * count;
    }
    return written == expected;
}

// Budget-checked emitter shared by the encoders: blocks of at most 128 units, written into a
// buffer of encodeCapacity() bytes.
class Emitter
{
public:
    Emitter(std::uint8_t *out, std::size_t budget, std::size_t limit, std::size_t stride, std::size_t storedSize)
        : m_out(out)
        , m_budget(budget)
        , m_limit(limit)
        , m_stride(stride)
        , m_stored(storedSize)
    { }

    // Emits a run of `count` copies of the unit at `unit`; false when the scheme gives up.
    bool run(const std::uint8_t *unit, std::size_t count)
    {
        while (count > 0) {
            const std::size_t n = std::min<std::size_t>(count, 128);
            m_out[m_size++] = static_cast<std::uint8_t>(n - 1);
            putUnits(unit, 1);
            if (!fits())
                return false;
            count -= n;
        }
        return true;
    }

    bool literal(const std::uint8_t *units, std::size_t count, bool checkBudget = true)
    {
        while (count > 0) {
            const std::size_t n = std::min<std::size_t>(count, 128);
            m_out[m_size++] = static_cast<std::uint8_t>(256 - n);
            putUnits(units, n);
            if (checkBudget && !fits())
                return false;
            if (!checkBudget && m_size > m_limit)
                return false;
            units += n * m_stride;
            count -= n;
        }
        return true;
    }

    std::size_t size() const { return m_size; }

private:
    bool fits() const { return m_size <= m_budget && m_size <= m_limit; }

    // The stored form of `n` units: the fourth byte of 32-bit colour is not stored.
    void putUnits(const std::uint8_t *units, std::size_t n)
    {
        if (m_stride == m_stored) {
            std::memcpy(m_out + m_size, units, n * m_stored);
            m_size += n * m_stored;
            return;
        }
        for (std::size_t k = 0; k < n; ++k, m_size += m_stored)
            std::memcpy(m_out + m_size, units + k * m_stride, m_stored);
    }

    std::uint8_t *m_out;
    std::size_t m_size = 0;
    std::size_t m_budget;
    std::size_t m_limit;
    std::size_t m_stride;
    std::size_t m_stored;
};

// Byte RLE. The last T bytes are never scanned and go out as one literal; a run starts
// where the next two bytes repeat the current one.
std::optional<std::size_t> encodeBytes(ByteSpan d, std::uint8_t *out)
{
    const std::size_t length = d.size();
    const std::size_t tail = std::max<std::size_t>(4, length / 64);
    const std::size_t scanEnd = length > tail ? length - tail : 0;
    const std::size_t budget = length / 2 + length / 4;
    auto startsRun = [&](std::size_t at) { return at + 2 < length && d[at + 1] == d[at] && d[at + 2] == d[at]; };

    Emitter emit(out, budget, length, 1, 1);
    std::size_t at = 0;
    while (at < scanEnd) {
        std::size_t end = at + 1;
        if (startsRun(at)) {
            end = at + 3; // the three equal bytes that started it, even past the scan end
            while (end < scanEnd && d[end] == d[at])
                ++end;
            if (!emit.run(&d[at], end - at))
                return std::nullopt;
        } else {
            while (end < scanEnd && !startsRun(end))
                ++end;
            if (!emit.literal(&d[at], end - at))
                return std::nullopt;
        }
        at = end;
    }
    // The tail literal: the budget is checked against its payload alone.
    const std::size_t rest = length - at;
    if (emit.size() + rest > budget)
        return std::nullopt;
    if (rest > 0 && !emit.literal(&d[at], rest, false))
        return std::nullopt;
    return emit.size();
}

// 16, 24 and 32-bit RLE: a run where the next unit repeats the current one; a literal grows
// until the unit after its end repeats it; a last unit left alone is a literal of its own.
// Runs reach the end of the buffer; literals too, except at 16 bits.
// Blocks of units: a run repeats one stored unit, a literal gives each. A unit takes `Stored`
// bytes in the stream and `Expanded` in the data: 32-bit colour gets back its fourth byte as 0xFF.
template <std::size_t Stored, std::size_t Expanded, bool Write>
bool decodeUnits(ByteSpan in, std::size_t expected, std::uint8_t *to)
{
    if (expected % Expanded != 0)
        return false;
    std::size_t written = 0, at = 0;
    auto copyUnit = [&](const std::uint8_t *from) {
        for (std::size_t k = 0; k < Stored; ++k)
            to[k] = from[k];
        if constexpr (Expanded > Stored)
            to[Stored] = 0xFF;
        to += Expanded;
    };
    while (written < expected) {
        if (at >= in.size())
            return false;
        const auto control = static_cast<std::int8_t>(in[at++]);
        const std::size_t count = control >= 0 ? std::size_t(control) + 1 : std::size_t(-control);
        if (count * Expanded > expected - written)
            return false;
        if (control >= 0) {
            if (!fits(at, Stored, in.size()))
                return false;
            if constexpr (Write) {
                if constexpr (Stored == 1) {
                    std::memset(to, in[at], count);
                    to += count;
                } else {
                    for (std::size_t k = 0; k < count; ++k)
                        copyUnit(in.data() + at);
                }
            }
            at += Stored;
        } else {
            if (!fits(at, count * Stored, in.size()))
                return false;
            if constexpr (Write) {
                if constexpr (Stored == Expanded) {
                    std::memcpy(to, in.data() + at, count * Stored);
                    to += count * Stored;
                } else {
                    for (std::size_t k = 0; k < count; ++k)
                        copyUnit(in.data() + at + k * Stored);
                }
            }
            at += count * Stored;
        }
        written += count * Expanded;
    }
    return true;
}

// Any scheme, into `out` or only walked: see decodeInto and decodesTo.
template <bool Write> bool decodeScheme(Compression scheme, ByteSpan in, std::size_t expected, std::uint8_t *out)
{
    if (scheme == Compression::None) {
        if (in.size() < expected)
            return false;
        if constexpr (Write)
            std::memcpy(out, in.data(), expected);
        return true;
    }
    // No block expands more than 128 times: a larger claim is corrupt, and refusing it here
    // keeps a forged header from making us allocate gigabytes.
    if (expected / 128 > in.size())
        return false;
    switch (scheme) {
    case Compression::Twelve:
        return decodeTwelve<Write>(in, expected, out);
    case Compression::Sixteen:
        return decodeUnits<2, 2, Write>(in, expected, out);
    case Compression::TwentyFour:
        return decodeUnits<3, 3, Write>(in, expected, out);
    case Compression::ThirtyTwo:
        return decodeUnits<3, 4, Write>(in, expected, out);
    case Compression::ThirtyTwoAlpha:
        return decodeUnits<4, 4, Write>(in, expected, out);
    default:
        return decodeUnits<1, 1, Write>(in, expected, out);
    }
}

template <std::size_t Stored> bool sameUnit(const std::uint8_t *a, const std::uint8_t *b)
{
    bool same = a[0] == b[0] && a[1] == b[1];
    if constexpr (Stored > 2)
        same = same && a[2] == b[2];
    if constexpr (Stored > 3)
        same = same && a[3] == b[3];
    return same;
}

template <std::size_t Stored, std::size_t Expanded>
std::optional<std::size_t> encodeUnits(ByteSpan d, std::uint8_t *out)
{
    const std::size_t length = d.size();
    const std::size_t n = length / Expanded;
    const std::size_t budget = 7 * length / 8;
    const std::uint8_t *units = d.data();
    auto same = [&](std::size_t a, std::size_t b) {
        return sameUnit<Stored>(units + a * Expanded, units + b * Expanded);
    };

    Emitter emit(out, budget, length, Expanded, Stored);
    std::size_t at = 0;
    while (n > 0 && at < n - 1) {
        std::size_t end = at + 1;
        if (same(at, at + 1)) {
            while (end < n && same(end, at))
                ++end;
            if (!emit.run(units + at * Expanded, end - at))
                return std::nullopt;
        } else {
            // 16-bit literals leave the last word to a literal of its own.
            const std::size_t literalEnd = Stored == 2 ? n - 1 : n;
            while (end < literalEnd && !(end + 1 < n && same(end, end + 1)))
                ++end;
            if (!emit.literal(units + at * Expanded, end - at))
                return std::nullopt;
        }
        at = end;
    }
    if (at < n && !emit.literal(units + at * Expanded, n - at))
        return std::nullopt;
    return emit.size();
}

// 12-bit RLE: each word holds a count of up to 16 and the 12-bit value; it always pays.
std::size_t encodeTwelve(ByteSpan d, std::uint8_t *out)
{
    std::size_t size = 0;
    const std::size_t n = d.size() / 2;
    std::size_t at = 0;
    while (at < n) {
        const std::uint16_t word = readU16(d, at * 2);
        std::size_t end = at + 1;
        while (end < n && end - at < 16 && readU16(d, end * 2) == word)
            ++end;
        const auto packed = static_cast<std::uint16_t>(((end - at - 1) << 12) | (word & 0x0FFF));
        out[size++] = static_cast<std::uint8_t>(packed);
        out[size++] = static_cast<std::uint8_t>(packed >> 8);
        at = end;
    }
    return size;
}

} // namespace

Result<Bytes> decode(Compression scheme, ByteSpan in, std::size_t expected)
{
    if (scheme != Compression::None && expected / 128 > in.size())
        return ErrorCode::BadRleStream; // before anything is allocated
    Bytes out(expected);
    if (!decodeScheme<true>(scheme, in, expected, out.data()))
        return ErrorCode::BadRleStream;
    return out;
}

bool decodeInto(Compression scheme, ByteSpan in, std::span<std::uint8_t> out)
{
    return decodeScheme<true>(scheme, in, out.size(), out.data());
}

bool decodesTo(Compression scheme, ByteSpan in, std::size_t expected)
{
    return decodeScheme<false>(scheme, in, expected, nullptr);
}

std::size_t encodeCapacity(std::size_t length)
{
    // Everything up to the limit and the one block of 128 four-byte units that may cross it.
    return length + 1 + 128 * 4;
}

std::optional<std::size_t> encodeTo(Compression scheme, ByteSpan data, std::uint8_t *out)
{
    switch (scheme) {
    case Compression::None:
        std::memcpy(out, data.data(), data.size());
        return data.size();
    case Compression::Byte:
        return encodeBytes(data, out);
    case Compression::Twelve:
        return encodeTwelve(data, out);
    case Compression::Sixteen:
        return encodeUnits<2, 2>(data, out);
    case Compression::TwentyFour:
        return encodeUnits<3, 3>(data, out);
    case Compression::ThirtyTwo:
        return encodeUnits<3, 4>(data, out);
    default:
        return encodeUnits<4, 4>(data, out);
    }
}

std::optional<Bytes> encode(Compression scheme, ByteSpan data)
{
    Bytes out(encodeCapacity(data.size()));
    const auto size = encodeTo(scheme, data, out.data());
    if (!size)
        return std::nullopt;
    out.resize(*size);
    return out;
}

bool expandsTo(ByteSpan stored, std::uint32_t type, std::uint64_t expected)
{
    std::uint64_t produced = 0;
    std::size_t pos = 0;
    if (type == 2) {
        if (stored.size() % 2 != 0)
            return false;
        for (; pos < stored.size(); pos += 2) {
            produced += 2 * (static_cast<std::uint64_t>(readU16(stored, pos) >> 12) + 1);
            if (produced > expected)
                return false;
        }
        return produced == expected;
    }
    std::size_t unitIn = 1;
    std::uint64_t unitOut = 1;
    switch (type) {
    case 1:
        break;
    case 3:
        unitIn = 2;
        unitOut = 2;
        break;
    case 4:
        unitIn = 3;
        unitOut = 3;
        break;
    case 5:
        unitIn = 3;
        unitOut = 4;
        break;
    case 6:
        unitIn = 4;
        unitOut = 4;
        break;
    default:
        return false;
    }
    while (pos < stored.size()) {
        const auto control = static_cast<std::int8_t>(stored[pos++]);
        const std::uint64_t units =
            control >= 0 ? static_cast<std::uint64_t>(control) + 1 : static_cast<std::uint64_t>(-control);
        const std::uint64_t consumed = control >= 0 ? unitIn : units * unitIn;
        if (!fits(pos, consumed, stored.size()))
            return false;
        pos += static_cast<std::size_t>(consumed);
        produced += units * unitOut;
        if (produced > expected)
            return false;
    }
    return produced == expected;
}

} // namespace formats::rle
