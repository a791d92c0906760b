#include "formats/BitmapRules.h"

namespace formats {

std::optional<std::uint64_t> rowBytes(std::uint32_t bitsPerPixel, std::uint64_t width)
{
    const std::uint64_t w = width;
    switch (bitsPerPixel) {
    case 1:
        return 4 * ((w + 31) / 32);
    case 2:
        return 4 * ((w + 15) / 16);
    case 4:
        return 4 * ((w + 7) / 8);
    case 8:
        return 4 * ((w + 3) / 4);
    case 12:
    case 16:
        return 4 * ((w + 1) / 2);
    case 24:
        return 12 * ((w + 3) / 4); // whole groups of four pixels
    case 32:
        return 4 * w;
    default:
        return std::nullopt;
    }
}

bool validDepth(std::uint32_t bpp, std::uint32_t colour)
{
    switch (colour) {
    case Grey:
        return bpp == 1 || bpp == 2 || bpp == 4 || bpp == 8;
    case Colour:
        return bpp == 4 || bpp == 8 || bpp == 12 || bpp == 16 || bpp == 24 || bpp == 32;
    case ColourAlpha:
    case ColourAlphaPremultiplied:
        return bpp == 32;
    default:
        return false;
    }
}

std::optional<Compression> compressionFor(std::uint32_t bpp, std::uint32_t colour)
{
    if (!validDepth(bpp, colour))
        return std::nullopt;
    switch (bpp) {
    case 12:
        return Compression::Twelve;
    case 16:
        return Compression::Sixteen;
    case 24:
        return Compression::TwentyFour;
    case 32:
        return colour == Colour ? Compression::ThirtyTwo : Compression::ThirtyTwoAlpha;
    default:
        return Compression::Byte;
    }
}

std::uint32_t displayMode(std::uint32_t bpp, std::uint32_t colour)
{
    if (!validDepth(bpp, colour))
        return 0;
    if (colour == Grey)
        return bpp == 1 ? 1 : bpp == 2 ? 2 : bpp == 4 ? 3 : 4;
    switch (bpp) {
    case 4:
        return 5;
    case 8:
        return 6;
    case 16:
        return 7;
    case 24:
        return 8;
    case 12:
        return 10;
    default:
        return colour == Colour ? 11 : colour == ColourAlpha ? 12 : 13;
    }
}

} // namespace formats
