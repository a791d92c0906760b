#pragma once
// Rules of the 40-byte bitmap header: which depth goes with which colour flag, the RLE scheme
// that belongs to the pair, and how many bytes a stored row takes.
#include <cstdint>
#include <optional>

namespace formats {

inline constexpr std::uint32_t kBitmapHeaderSize = 40;

enum class Compression : std::uint32_t {
    None = 0,
    Byte = 1,
    Twelve = 2,
    Sixteen = 3,
    TwentyFour = 4,
    ThirtyTwo = 5,      // colour without alpha: three bytes a unit, the fourth restored as 0xFF
    ThirtyTwoAlpha = 6, // four bytes a unit
};

enum ColourFlag : std::uint32_t {
    Grey = 0,
    Colour = 1,
    ColourAlpha = 2,
    ColourAlphaPremultiplied = 3,
};

// Bytes of one row of pixels, padding included; nothing for an unknown depth.
std::optional<std::uint64_t> rowBytes(std::uint32_t bitsPerPixel, std::uint64_t width);

bool validDepth(std::uint32_t bpp, std::uint32_t colour);
// The RLE scheme that fits a depth and colour flag (never Compression::None); nothing when the
// pair is not a legal one.
std::optional<Compression> compressionFor(std::uint32_t bpp, std::uint32_t colour);
// The display-mode code a ROM record stores, 0 when the pair is not valid.
std::uint32_t displayMode(std::uint32_t bpp, std::uint32_t colour);

} // namespace formats
