#include "formats/CompressedUnicode.h"

#include <array>
#include <vector>

namespace formats {

namespace {

using Windows = std::array<std::uint32_t, 8>;

// The windows a quote tag reaches with a byte below 0x80, and those in force at the start.
constexpr Windows kStaticWindows = {0x0000, 0x0080, 0x0100, 0x0300, 0x2000, 0x2080, 0x2100, 0x3000};
constexpr Windows kInitialWindows = {0x0080, 0x00C0, 0x0400, 0x0600, 0x0900, 0x3040, 0x30A0, 0xFF00};

constexpr std::uint8_t kQuote0 = 0x01;         // SQ0..SQ7: quote one character from window n
constexpr std::uint8_t kDefineExtended = 0x0B; // SDX
constexpr std::uint8_t kQuoteUnit = 0x0E;      // SQU
constexpr std::uint8_t kUnicodeMode = 0x0F;    // SCU
constexpr std::uint8_t kChange0 = 0x10;        // SC0..SC7
constexpr std::uint8_t kDefine0 = 0x18;        // SD0..SD7

// The offset a window-defining byte names; nullopt for the reserved ones.
std::optional<std::uint32_t> windowOffset(std::uint8_t x)
{
    if (x >= 0x01 && x <= 0x67)
        return x * 0x80u;
    if (x >= 0x68 && x <= 0xA7)
        return x * 0x80u + 0xAC00u;
    switch (x) {
    case 0xF9:
        return 0x00C0;
    case 0xFA:
        return 0x0250;
    case 0xFB:
        return 0x0370;
    case 0xFC:
        return 0x0530;
    case 0xFD:
        return 0x3040;
    case 0xFE:
        return 0x30A0;
    case 0xFF:
        return 0xFF60;
    default:
        return std::nullopt;
    }
}

std::uint32_t extendedOffset(std::uint8_t high, std::uint8_t low)
{
    return 0x10000u + ((static_cast<std::uint32_t>(high & 0x1F) << 8 | low) << 7);
}

bool passesAsItself(std::uint32_t c)
{
    return c == 0x00 || c == 0x09 || c == 0x0A || c == 0x0D || (c >= 0x20 && c < 0x80);
}

class Expander
{
public:
    Expander(ByteSpan data, std::size_t at, std::uint64_t units)
        : m_data(data)
        , m_units(units)
    {
        m_result.end = at;
    }

    UnicodeExpansion run()
    {
        while (m_result.text.size() < m_units && m_result.problem == UnicodeExpansion::Problem::None) {
            m_tagAt = m_result.end;
            const auto b = byte();
            if (!b)
                break;
            if (m_unicodeMode)
                unicodeByte(*b);
            else
                singleByte(*b);
        }
        return std::move(m_result);
    }

private:
    std::optional<std::uint8_t> byte()
    {
        if (m_result.end >= m_data.size()) {
            stop(UnicodeExpansion::Problem::Truncated, m_result.end);
            return std::nullopt;
        }
        return m_data[m_result.end++];
    }

    // A quoted unit, big-endian; both bytes must be there.
    std::optional<std::uint16_t> unit()
    {
        if (m_result.end > m_data.size() || m_data.size() - m_result.end < 2) {
            stop(UnicodeExpansion::Problem::Truncated, m_result.end);
            return std::nullopt;
        }
        const auto high = m_data[m_result.end];
        const auto low = m_data[m_result.end + 1];
        m_result.end += 2;
        return static_cast<std::uint16_t>(high << 8 | low);
    }

    void stop(UnicodeExpansion::Problem problem, std::size_t at)
    {
        m_result.problem = problem;
        m_result.problemAt = at;
    }

    void emit(std::uint32_t c)
    {
        if (c < 0x10000) {
            m_result.text.push_back(static_cast<char16_t>(c));
            return;
        }
        if (m_result.text.size() + 2 > m_units) // the length splits the pair
            return stop(UnicodeExpansion::Problem::BadTag, m_tagAt);
        c -= 0x10000;
        m_result.text.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        m_result.text.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }

    void define(std::size_t window, std::uint8_t x)
    {
        const auto offset = windowOffset(x);
        if (!offset)
            return stop(UnicodeExpansion::Problem::BadTag, m_tagAt);
        m_windows[window] = *offset;
        m_active = window;
    }

    void defineExtended()
    {
        const auto high = byte();
        const auto low = high ? byte() : std::nullopt;
        if (!low)
            return;
        m_active = *high >> 5;
        m_windows[m_active] = extendedOffset(*high, *low);
    }

    void singleByte(std::uint8_t b)
    {
        if (b >= 0x80) {
            emit(m_windows[m_active] + b - 0x80u);
        } else if (passesAsItself(b)) {
            emit(b);
        } else if (b >= kQuote0 && b < kQuote0 + 8) {
            const std::size_t window = b - kQuote0;
            if (const auto c = byte())
                emit(*c < 0x80 ? kStaticWindows[window] + *c : m_windows[window] + *c - 0x80u);
        } else if (b == kDefineExtended) {
            defineExtended();
        } else if (b == kQuoteUnit) {
            if (const auto u = unit())
                m_result.text.push_back(static_cast<char16_t>(*u));
        } else if (b == kUnicodeMode) {
            m_unicodeMode = true;
        } else if (b >= kChange0 && b < kChange0 + 8) {
            m_active = b - kChange0;
        } else if (b >= kDefine0 && b < kDefine0 + 8) {
            if (const auto x = byte())
                define(b - kDefine0, *x);
        } else {
            stop(UnicodeExpansion::Problem::BadTag, m_tagAt);
        }
    }

    void unicodeByte(std::uint8_t b)
    {
        if (b >= 0xE0 && b <= 0xE7) { // UC0..UC7
            m_active = b - 0xE0u;
            m_unicodeMode = false;
        } else if (b >= 0xE8 && b <= 0xEF) { // UD0..UD7
            if (const auto x = byte()) {
                define(b - 0xE8u, *x);
                m_unicodeMode = false;
            }
        } else if (b == 0xF0) { // UQU
            if (const auto u = unit())
                m_result.text.push_back(static_cast<char16_t>(*u));
        } else if (b == 0xF1) { // UDX
            defineExtended();
            m_unicodeMode = false;
        } else if (b == 0xF2) {
            stop(UnicodeExpansion::Problem::BadTag, m_tagAt);
        } else if (const auto low = byte()) {
            m_result.text.push_back(static_cast<char16_t>(b << 8 | *low));
        }
    }

    ByteSpan m_data;
    std::uint64_t m_units;
    UnicodeExpansion m_result;
    Windows m_windows = kInitialWindows;
    std::size_t m_active = 0;
    bool m_unicodeMode = false;
    std::size_t m_tagAt = 0;
};

// A code point, or a lone surrogate (kept as the unit it is).
struct Piece
{
    std::uint32_t value;
    bool loneSurrogate;
};

std::vector<Piece> pieces(std::u16string_view text)
{
    std::vector<Piece> out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        const bool high = u >= 0xD800 && u < 0xDC00;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            out.push_back({0x10000u + ((u - 0xD800u) << 10) + (text[i + 1] - 0xDC00u), false});
            ++i;
        } else {
            out.push_back({u, u >= 0xD800 && u < 0xE000});
        }
    }
    return out;
}

constexpr std::uint32_t kNoCharacter = 0xFFFFFFFF; // past the end of the text, in no window

class Compressor
{
public:
    Bytes run(std::u16string_view text)
    {
        const auto all = pieces(text);
        for (std::size_t i = 0; i < all.size(); ++i) {
            const std::uint32_t next =
                i + 1 < all.size() && !all[i + 1].loneSurrogate ? all[i + 1].value : kNoCharacter;
            if (all[i].loneSurrogate)
                quoteUnit(static_cast<char16_t>(all[i].value));
            else
                character(all[i].value, next);
        }
        return std::move(m_out);
    }

private:
    static bool holds(std::uint32_t window, std::uint32_t c) { return c >= window && c - window < 0x80; }

    void put(std::uint32_t b) { m_out.push_back(static_cast<std::uint8_t>(b)); }

    void use(std::size_t window, std::uint32_t c)
    {
        m_active = window;
        m_lastUse[window] = ++m_clock;
        put(0x80 + c - m_windows[window]);
    }

    void quoteUnit(char16_t u)
    {
        put(kQuoteUnit);
        put(u >> 8);
        put(u & 0xFF);
    }

    // The window that has gone unused the longest, the later one of equals.
    std::size_t leastRecent() const
    {
        std::size_t pick = m_lastUse.size() - 1;
        for (std::size_t i = m_lastUse.size(); i-- > 0;) {
            if (m_lastUse[i] < m_lastUse[pick])
                pick = i;
        }
        return pick;
    }

    bool switchedTo(std::uint32_t c)
    {
        for (std::size_t i = 0; i < m_windows.size(); ++i) {
            if (holds(m_windows[i], c)) {
                put(kChange0 + i);
                use(i, c);
                return true;
            }
        }
        return false;
    }

    // A character alone in one of the fixed windows is quoted and leaves the windows as they are;
    // a run of them gets a window of its own.
    bool quotedAlone(std::uint32_t c, std::uint32_t next)
    {
        for (std::size_t i = 1; i < kStaticWindows.size(); ++i) {
            if (holds(kStaticWindows[i], c) && !holds(kStaticWindows[i], next)) {
                put(kQuote0 + i);
                put(c - kStaticWindows[i]);
                return true;
            }
        }
        return false;
    }

    void defineWindowFor(std::uint32_t c)
    {
        const std::size_t window = leastRecent();
        if (c >= 0x10000) {
            const std::uint32_t offset = c & ~0x7Fu;
            const std::uint32_t code = (offset - 0x10000u) >> 7;
            put(kDefineExtended);
            put(window << 5 | code >> 8);
            put(code & 0xFF);
            m_windows[window] = offset;
            return use(window, c);
        }
        std::optional<std::uint32_t> code;
        if (c < 0x3400)
            code = c >> 7;
        else if (c >= 0xE000)
            code = (c - 0xAC00u) >> 7;
        if (!code) // Han, Hangul and the like: no window reaches them
            return quoteUnit(static_cast<char16_t>(c));
        put(kDefine0 + window);
        put(*code);
        m_windows[window] = *windowOffset(static_cast<std::uint8_t>(*code));
        use(window, c);
    }

    void character(std::uint32_t c, std::uint32_t next)
    {
        if (c < 0x80) {
            if (!passesAsItself(c))
                put(kQuote0); // a control character through fixed window 0
            return put(c);
        }
        if (holds(m_windows[m_active], c))
            return use(m_active, c);
        if (!switchedTo(c) && !quotedAlone(c, next))
            defineWindowFor(c);
    }

    Bytes m_out;
    Windows m_windows = kInitialWindows;
    std::array<std::uint64_t, 8> m_lastUse{};
    std::uint64_t m_clock = 0;
    std::size_t m_active = 0;
};

} // namespace

UnicodeExpansion expandCompressedUnicode(ByteSpan data, std::size_t at, std::uint64_t units)
{
    return Expander(data, at, units).run();
}

Bytes compressUnicode(std::u16string_view text)
{
    return Compressor().run(text);
}

} // namespace formats
