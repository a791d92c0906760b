#include "Text.h"

#include <array>

namespace aiftool {

namespace {

// Characters of bytes 0x80 to 0x9F; the unassigned ones stand for themselves.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// One character of UTF-8 at `at`, advancing it; nullopt for a malformed sequence.
std::optional<char32_t> nextCharacter(std::string_view text, std::size_t &at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (text.size() - at < length)
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        c = c << 6 | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    constexpr std::array<char32_t, 5> kLowest = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kLowest[length] || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF)
        return std::nullopt;
    at += length;
    return c;
}

template <class Encode> std::optional<std::string> eachByte(std::string_view text, Encode encode)
{
    const auto characters = utf8ToCodePoints(text);
    if (!characters)
        return std::nullopt;
    std::string out;
    for (const char32_t c : *characters) {
        const auto byte = encode(c);
        if (!byte)
            return std::nullopt;
        out.push_back(static_cast<char>(*byte));
    }
    return out;
}

} // namespace

bool isValidUtf8(std::string_view text)
{
    return utf8ToCodePoints(text).has_value();
}

void appendUtf8(std::string &out, char32_t c)
{
    const auto put = [&out](char32_t byte) { out.push_back(static_cast<char>(byte)); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | c >> 6);
        put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0 | c >> 12);
        put(0x80 | (c >> 6 & 0x3F));
        put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | c >> 18);
        put(0x80 | (c >> 12 & 0x3F));
        put(0x80 | (c >> 6 & 0x3F));
        put(0x80 | (c & 0x3F));
    }
}

std::optional<std::u32string> utf8ToCodePoints(std::string_view text)
{
    std::u32string out;
    for (std::size_t at = 0; at < text.size();) {
        const auto c = nextCharacter(text, at);
        if (!c)
            return std::nullopt;
        out.push_back(*c);
    }
    return out;
}

std::optional<std::u16string> utf8ToUtf16(std::string_view text)
{
    const auto characters = utf8ToCodePoints(text);
    if (!characters)
        return std::nullopt;
    std::u16string out;
    for (const char32_t c : *characters) {
        if (c < 0x10000) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    }
    return out;
}

std::optional<std::string> utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t u = text[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00u));
            ++i;
        } else if (u >= 0xD800 && u < 0xE000) {
            return std::nullopt;
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

char32_t cp1252Character(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80u] : byte;
}

std::optional<unsigned char> cp1252Byte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c < 0x100))
        return static_cast<unsigned char>(c);
    for (std::size_t i = 0; i < kCp1252High.size(); ++i) {
        if (kCp1252High[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

std::string cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    for (const char b : bytes)
        appendUtf8(out, cp1252Character(static_cast<unsigned char>(b)));
    return out;
}

std::optional<std::string> utf8ToCp1252(std::string_view text)
{
    return eachByte(text, cp1252Byte);
}

std::string latin1ToUtf8(std::string_view bytes)
{
    std::string out;
    for (const char b : bytes)
        appendUtf8(out, static_cast<unsigned char>(b));
    return out;
}

std::optional<std::string> utf8ToLatin1(std::string_view text)
{
    return eachByte(text,
                    [](char32_t c) { return c < 0x100 ? std::optional(static_cast<unsigned char>(c)) : std::nullopt; });
}

std::size_t utf16Length(std::string_view utf8)
{
    const auto characters = utf8ToCodePoints(utf8);
    if (!characters)
        return 0;
    std::size_t units = 0;
    for (const char32_t c : *characters)
        units += c < 0x10000 ? 1 : 2;
    return units;
}

} // namespace aiftool
