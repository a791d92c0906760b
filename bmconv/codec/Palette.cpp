#include "Palette.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace bmconv {

namespace {

std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return (r << 16) | (g << 8) | b;
}

Palette256 makePalette256()
{
    static constexpr std::uint32_t levels[6] = {0x00, 0x33, 0x66, 0x99, 0xCC, 0xFF};
    auto cube = [](int k) { return rgb(levels[k % 6], levels[(k / 6) % 6], levels[k / 36]); };
    Palette256 p{};
    for (int k = 0; k < 108; ++k)
        p[std::size_t(k)] = cube(k);
    for (int k = 108; k < 216; ++k)
        p[std::size_t(k + 40)] = cube(k);
    // The forty in-between entries: dark greys and primaries, then light primaries and greys.
    static constexpr std::uint32_t dark[5] = {0x11, 0x22, 0x44, 0x55, 0x77};
    static constexpr std::uint32_t light[5] = {0x88, 0xAA, 0xBB, 0xDD, 0xEE};
    std::size_t at = 108;
    for (auto v : dark)
        p[at++] = rgb(v, v, v);
    for (auto v : dark)
        p[at++] = rgb(v, 0, 0);
    for (auto v : dark)
        p[at++] = rgb(0, v, 0);
    for (auto v : dark)
        p[at++] = rgb(0, 0, v);
    for (auto v : light)
        p[at++] = rgb(0, 0, v);
    for (auto v : light)
        p[at++] = rgb(0, v, 0);
    for (auto v : light)
        p[at++] = rgb(v, 0, 0);
    for (auto v : light)
        p[at++] = rgb(v, v, v);
    return p;
}

template <std::size_t N> std::uint8_t nearest(const std::array<std::uint32_t, N> &palette, int r, int g, int b)
{
    int best = 0;
    int bestDistance = 1 << 30;
    for (std::size_t i = 0; i < N; ++i) {
        const int pr = int(palette[i] >> 16) & 0xFF;
        const int pg = int(palette[i] >> 8) & 0xFF;
        const int pb = int(palette[i]) & 0xFF;
        const int distance = std::abs(pr - r) + std::abs(pg - g) + std::abs(pb - b);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = int(i);
        }
    }
    return static_cast<std::uint8_t>(best);
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

const Palette16 &palette16()
{
    static const Palette16 p = {0x000000, 0x555555, 0x800000, 0x808000, 0x008000, 0xFF0000, 0xFFFF00, 0x00FF00,
                                0xFF00FF, 0x0000FF, 0x00FFFF, 0x800080, 0x000080, 0x008080, 0xAAAAAA, 0xFFFFFF};
    return p;
}

const Palette256 &palette256()
{
    static const Palette256 p = makePalette256();
    return p;
}

ColourIndex256::ColourIndex256(const Palette256 &palette)
    : m_palette(palette)
{ }

const ColourIndex256::Table &ColourIndex256::table() const
{
    if (m_made)
        return m_table;
    // City-block distance splits by channel: per channel level, the distance of every entry;
    // then per colour the sum, its smallest value, and the first entry that has it.
    using Distances = std::array<std::int16_t, 256>;
    std::array<Distances, 16> red{}, green{}, blue{};
    for (std::size_t level = 0; level < 16; ++level) {
        const int v = int(level) * 17;
        for (std::size_t i = 0; i < 256; ++i) {
            red[level][i] = static_cast<std::int16_t>(std::abs(int(m_palette[i] >> 16 & 0xFF) - v));
            green[level][i] = static_cast<std::int16_t>(std::abs(int(m_palette[i] >> 8 & 0xFF) - v));
            blue[level][i] = static_cast<std::int16_t>(std::abs(int(m_palette[i] & 0xFF) - v));
        }
    }
    Distances redGreen{}, total{};
    for (std::size_t r = 0; r < 16; ++r) {
        for (std::size_t g = 0; g < 16; ++g) {
            for (std::size_t i = 0; i < 256; ++i)
                redGreen[i] = static_cast<std::int16_t>(red[r][i] + green[g][i]);
            for (std::size_t b = 0; b < 16; ++b) {
                std::int16_t least = INT16_MAX;
                for (std::size_t i = 0; i < 256; ++i) {
                    total[i] = static_cast<std::int16_t>(redGreen[i] + blue[b][i]);
                    least = std::min(least, total[i]);
                }
                const auto first = std::find(total.begin(), total.end(), least) - total.begin();
                m_table[r | (g << 4) | (b << 8)] = static_cast<std::uint8_t>(first);
            }
        }
    }
    m_made = true;
    return m_table;
}

ColourIndex16::ColourIndex16()
{
    for (int i = 0; i < 512; ++i)
        m_table[std::size_t(i)] = nearest(palette16(), (i & 7) * 36, ((i >> 3) & 7) * 36, (i >> 6) * 36);
}

std::uint8_t ColourIndex16::operator()(std::uint32_t c) const
{
    const std::uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return m_table[(r >> 5) | ((g >> 5) << 3) | ((b >> 5) << 6)];
}

Result<Palette256> parsePaletteFile(std::string_view text)
{
    Palette256 palette{};
    std::size_t count = 0;
    for (std::size_t at = 0; count < palette.size() && at + 1 < text.size();) {
        if (text[at] != '0' || (text[at + 1] != 'x' && text[at + 1] != 'X')) {
            ++at;
            continue;
        }
        // The ten characters from the hit are the entry whatever they hold: a character that is
        // not a hex digit, or one past the end of the text, counts as 0.
        std::uint32_t value = 0;
        for (std::size_t k = 2; k < 10; ++k) {
            const int digit = at + k < text.size() ? hexDigit(text[at + k]) : 0;
            value = (value << 4) | std::uint32_t(digit < 0 ? 0 : digit);
        }
        // 0x00BBGGRR: blue first in the text, red last.
        palette[count++] = rgb(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
        at += 10;
    }
    if (count != palette.size())
        return Error::BadPaletteFile;
    return palette;
}

std::string formatPaletteFile(const Palette256 &palette)
{
    std::string text;
    char line[16];
    for (std::uint32_t c : palette) {
        const std::uint32_t r = c >> 16, g = (c >> 8) & 0xFF, b = c & 0xFF;
        std::snprintf(line, sizeof line, "0x00%02X%02X%02X\r\n", b, g, r);
        text += line;
    }
    return text;
}

} // namespace bmconv
