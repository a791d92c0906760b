#include "Pixels.h"

namespace mbm {

namespace {

std::uint32_t red(std::uint32_t c) { return (c >> 16) & 0xFF; }
std::uint32_t green(std::uint32_t c) { return (c >> 8) & 0xFF; }
std::uint32_t blue(std::uint32_t c) { return c & 0xFF; }

std::uint32_t substitute(std::uint32_t c)
{
    if (c == 0x808080) return 0x7F7F7F;
    if (c == 0xC0C0C0) return 0xBBBBBB;
    return c;
}

std::uint32_t grey(std::uint32_t c) { return (2 * red(c) + 5 * green(c) + blue(c)) / 8; }

void putBits(Bytes& row, std::size_t x, std::uint32_t bpp, std::uint32_t value)
{
    const std::size_t bit = x * bpp;
    const std::uint32_t mask = (1u << bpp) - 1;
    auto& byte = row[bit / 8];
    const unsigned shift = unsigned(bit % 8);
    byte = static_cast<std::uint8_t>((byte & ~(mask << shift)) | ((value & mask) << shift));
}

std::uint32_t getBits(const std::uint8_t* row, std::size_t x, std::uint32_t bpp)
{
    const std::size_t bit = x * bpp;
    return (row[bit / 8] >> (bit % 8)) & ((1u << bpp) - 1);
}

} // namespace

DepthInfo depthInfo(Depth depth)
{
    switch (depth) {
    case Depth::Grey1: return {1, Grey};
    case Depth::Grey2: return {2, Grey};
    case Depth::Grey4: return {4, Grey};
    case Depth::Grey8: return {8, Grey};
    case Depth::Colour4: return {4, Colour};
    case Depth::Colour8: return {8, Colour};
    case Depth::Colour12: return {12, Colour};
    case Depth::Colour16: return {16, Colour};
    case Depth::Colour24: return {24, Colour};
    case Depth::Colour32: return {32, Colour};
    case Depth::Colour32Alpha: return {32, ColourAlpha};
    }
    return {2, Grey};
}

Result<Bitmap> encodePicture(const Picture& picture, Depth depth, const ColourIndex256& index256)
{
    const DepthInfo info = depthInfo(depth);
    Bitmap bitmap;
    auto& h = bitmap.header;
    h.width = picture.width;
    h.height = picture.height;
    h.twipsWidth = picture.twipsWidth;
    h.twipsHeight = picture.twipsHeight;
    h.bpp = info.bpp;
    h.colour = info.colour;
    const auto size = dataSize(h);
    const std::size_t pixels = std::size_t(std::max(0, picture.width)) * std::size_t(std::max(0, picture.height));
    if (!size || picture.rgb.size() != pixels)
        return Error::BadSource;
    if (depth == Depth::Colour32Alpha && picture.alpha.size() != pixels)
        return Error::AlphaSizeMismatch;
    h.bitmapSize = kHeaderSize + *size;

    if (pixels == 0)
        return bitmap;

    static const ColourIndex16 index16;
    const std::size_t stride = *byteWidth(h.width, h.bpp);
    bitmap.data.assign(*size, 0xFF);
    Bytes scratch; // sub-byte depths write through a row copy
    for (std::size_t y = 0; y < std::size_t(h.height); ++y) {
        std::uint8_t* row = bitmap.data.data() + y * stride;
        if (h.bpp < 8)
            scratch.assign(row, row + stride);
        for (std::size_t x = 0; x < std::size_t(h.width); ++x) {
            const std::size_t at = y * std::size_t(h.width) + x;
            const std::uint32_t c = substitute(picture.rgb[at] & 0xFFFFFF);
            switch (depth) {
            case Depth::Grey1: putBits(scratch, x, 1, grey(c) >> 7); break;
            case Depth::Grey2: putBits(scratch, x, 2, grey(c) >> 6); break;
            case Depth::Grey4: putBits(scratch, x, 4, grey(c) >> 4); break;
            case Depth::Colour4: putBits(scratch, x, 4, index16(c)); break;
            case Depth::Grey8: row[x] = static_cast<std::uint8_t>(grey(c)); break;
            case Depth::Colour8: row[x] = index256(c); break;
            case Depth::Colour12: {
                const std::uint32_t w = ((red(c) >> 4) << 8) | ((green(c) >> 4) << 4) | (blue(c) >> 4);
                row[2 * x] = std::uint8_t(w);
                row[2 * x + 1] = std::uint8_t(w >> 8);
                break;
            }
            case Depth::Colour16: {
                const std::uint32_t w = ((red(c) >> 3) << 11) | ((green(c) >> 2) << 5) | (blue(c) >> 3);
                row[2 * x] = std::uint8_t(w);
                row[2 * x + 1] = std::uint8_t(w >> 8);
                break;
            }
            case Depth::Colour24:
                row[3 * x] = std::uint8_t(blue(c));
                row[3 * x + 1] = std::uint8_t(green(c));
                row[3 * x + 2] = std::uint8_t(red(c));
                break;
            case Depth::Colour32:
            case Depth::Colour32Alpha:
                row[4 * x] = std::uint8_t(blue(c));
                row[4 * x + 1] = std::uint8_t(green(c));
                row[4 * x + 2] = std::uint8_t(red(c));
                row[4 * x + 3] = depth == Depth::Colour32 ? 0 : picture.alpha[at];
                break;
            }
        }
        if (h.bpp < 8)
            std::copy(scratch.begin(), scratch.end(), row);
    }
    return bitmap;
}

Picture expandBitmap(const Bitmap& bitmap, const Palette256& palette)
{
    const auto& h = bitmap.header;
    Picture p;
    p.width = h.width;
    p.height = h.height;
    p.twipsWidth = h.twipsWidth;
    p.twipsHeight = h.twipsHeight;
    const std::size_t w = std::size_t(h.width), rows = std::size_t(h.height);
    const auto stride = byteWidth(h.width, h.bpp);
    // Without pixels there is nothing to walk, however many empty rows a header claims.
    if (!stride || w == 0 || rows == 0 || bitmap.data.size() < *stride * rows)
        return p;
    p.rgb.resize(w * rows);
    const bool withAlpha = h.bpp == 32 && h.colour != Colour;
    if (withAlpha)
        p.alpha.resize(w * rows);
    auto rgb = [](std::uint32_t r, std::uint32_t g, std::uint32_t b) { return (r << 16) | (g << 8) | b; };
    for (std::size_t y = 0; y < rows; ++y) {
        const std::uint8_t* row = bitmap.data.data() + y * *stride;
        for (std::size_t x = 0; x < w; ++x) {
            std::uint32_t c = 0;
            if (h.bpp <= 8) {
                const std::uint32_t v = h.bpp == 8 ? row[x] : getBits(row, x, h.bpp);
                if (h.colour == Grey) {
                    const std::uint32_t g = h.bpp == 1 ? v * 255 : h.bpp == 2 ? v * 85 : h.bpp == 4 ? v * 17 : v;
                    c = rgb(g, g, g);
                } else {
                    c = h.bpp == 4 ? palette16()[v] : palette[v];
                }
            } else if (h.bpp == 12 || h.bpp == 16) {
                const std::uint32_t v = row[2 * x] | (row[2 * x + 1] << 8);
                if (h.bpp == 12)
                    c = rgb(((v >> 8) & 15) * 17, ((v >> 4) & 15) * 17, (v & 15) * 17);
                else
                    c = rgb((v >> 11) * 255 / 31, ((v >> 5) & 63) * 255 / 63, (v & 31) * 255 / 31);
            } else {
                const std::size_t at = x * (h.bpp / 8);
                c = rgb(row[at + 2], row[at + 1], row[at]);
                if (withAlpha)
                    p.alpha[y * w + x] = row[at + 3];
            }
            p.rgb[y * w + x] = c;
        }
    }
    return p;
}

} // namespace mbm
