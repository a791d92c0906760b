#pragma once
// The two fixed palettes of the platform, the colour-to-index tables built from them, and the
// palette files that /p names. Colours are 0xRRGGBB.
#include "Errors.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace bmconv {

using Palette16 = std::array<std::uint32_t, 16>;
using Palette256 = std::array<std::uint32_t, 256>;

const Palette16 &palette16();
const Palette256 &palette256();

// Colour to index through a table of quantised colours, each the nearest palette entry in
// city-block distance (lowest index wins ties). The table is made on first use: most packs
// never ask for 256 colours.
class ColourIndex256
{
public:
    using Table = std::array<std::uint8_t, 4096>;

    explicit ColourIndex256(const Palette256 &palette);
    std::uint8_t operator()(std::uint32_t rgb) const { return table()[key(rgb)]; }

    const Table &table() const;
    // Where a colour lies in the table: four bits a channel, red lowest.
    static std::size_t key(std::uint32_t rgb)
    {
        return ((rgb >> 20) & 0xF) | (((rgb >> 12) & 0xF) << 4) | (((rgb >> 4) & 0xF) << 8);
    }

private:
    Palette256 m_palette;
    mutable Table m_table{};
    mutable bool m_made = false;
};

class ColourIndex16
{
public:
    ColourIndex16();
    std::uint8_t operator()(std::uint32_t rgb) const;

private:
    std::array<std::uint8_t, 512> m_table{};
};

// A palette file: the text is scanned for "0x" or "0X", each hit taking the 10 characters from
// there as an entry 0x00BBGGRR; the first 256 hits are the palette, the rest of the text is
// ignored, and fewer hits are an error.
Result<Palette256> parsePaletteFile(std::string_view text);
// The same palette written in that format, one entry a line.
std::string formatPaletteFile(const Palette256 &palette);

} // namespace bmconv
