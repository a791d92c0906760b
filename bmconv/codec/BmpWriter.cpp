#include "BmpWriter.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace bmconv {

namespace {

// `imageSize` feeds the total file size, while `sizeField` is what the header states for the
// image; the 24 bpp writers pass 0 there, which the format allows for uncompressed data.
void putFileAndInfoHeader(Bytes &out, const Picture &p, std::uint32_t bpp, std::uint32_t dataOffset,
                          std::uint32_t imageSize, std::uint32_t sizeField, std::uint32_t coloursUsed)
{
    out.push_back('B');
    out.push_back('M');
    putU32(out, dataOffset + imageSize);
    putU32(out, 0);
    putU32(out, dataOffset);
    putU32(out, 40);
    putU32(out, static_cast<std::uint32_t>(p.width));
    putU32(out, static_cast<std::uint32_t>(p.height));
    putU16(out, 1);
    putU16(out, bpp);
    putU32(out, 0); // uncompressed
    putU32(out, sizeField);
    putU32(out, 0); // pels per metre, x and y
    putU32(out, 0);
    putU32(out, coloursUsed);
    putU32(out, 0);
}

// One row of colours as BMP pixels: blue, green, red.
void putRow24(const std::uint32_t *from, std::size_t width, std::uint8_t *to)
{
    for (std::size_t x = 0; x < width; ++x, to += 3) {
        to[0] = std::uint8_t(from[x]);
        to[1] = std::uint8_t(from[x] >> 8);
        to[2] = std::uint8_t(from[x] >> 16);
    }
}

// The BMP bytes (blue, green, red) of every 12-bit colour, in the low three bytes.
const std::array<std::uint32_t, 4096> &twelveBitColours()
{
    static const std::array<std::uint32_t, 4096> table = [] {
        std::array<std::uint32_t, 4096> t{};
        for (std::uint32_t v = 0; v < t.size(); ++v)
            t[v] = ((v & 15) * 17) | (((v >> 4) & 15) * 17) << 8 | ((v >> 8) * 17) << 16;
        return t;
    }();
    return table;
}

// A row of 12-bit pixels as BMP bytes: four bytes stored a pixel, the fourth overwritten by the
// next pixel; the last pixel stores only its three.
void putTwelveBitRow(const std::uint8_t *from, std::size_t width, std::uint8_t *to)
{
    const auto &colours = twelveBitColours();
    for (std::size_t x = 0; x < width; ++x, from += 2, to += 3) {
        const std::uint32_t bgr = colours[(from[0] | (from[1] << 8)) & 0xFFF];
        std::memcpy(to, &bgr, x + 1 < width ? 4 : 3);
    }
}

} // namespace

Bytes writeBmp24(const Picture &p)
{
    const std::size_t w = std::size_t(p.width), h = std::size_t(p.height);
    // Rounds up to a multiple of four: a width of 5 needs 15 bytes, and 18 with its low two bits
    // cleared is 16.
    const std::size_t stride = (3 * w + 3) & ~std::size_t{3};
    Bytes out;
    out.reserve(54 + stride * h);
    putFileAndInfoHeader(out, p, 24, 54, static_cast<std::uint32_t>(stride * h), 0, 0);
    if (w == 0 || p.rgb.size() < w * h)
        return out;
    out.resize(54 + stride * h, 0xFF); // the padding of each row stays 0xFF
    std::uint8_t *to = out.data() + 54;
    // Testing before the decrement lets the unsigned y run from h - 1 down to 0, with no pass at
    // all when h is 0.
    for (std::size_t y = h; y-- > 0; to += stride)
        putRow24(p.rgb.data() + y * w, w, to);
    return out;
}

void writeBmp24(const Bitmap &bitmap, const Palette256 &palette, Bytes &out)
{
    const auto &header = bitmap.header;
    Picture frame; // the header fields only
    frame.width = header.width;
    frame.height = header.height;
    const std::size_t w = std::size_t(std::max(0, header.width)), h = std::size_t(std::max(0, header.height));
    const std::size_t stride = (3 * w + 3) & ~std::size_t{3};
    const RowExpander rows(bitmap, palette);
    out.clear();
    putFileAndInfoHeader(out, frame, 24, 54, static_cast<std::uint32_t>(stride * h), 0, 0);
    if (!rows.ok())
        return;
    out.resize(54 + stride * h);
    std::vector<std::uint32_t> colours(w);
    std::uint8_t *to = out.data() + 54;
    const std::size_t rowBytes = *byteWidth(header.width, header.bpp);
    const std::size_t pixelBytes = 3 * w;
    for (std::size_t y = h; y-- > 0; to += stride) {
        // The common colour depths go straight from bytes to bytes.
        const std::uint8_t *from = bitmap.data.data() + y * rowBytes;
        if (header.bpp == 24) {
            std::copy(from, from + pixelBytes, to);
        } else if (header.bpp == 32) {
            for (std::size_t x = 0; x < w; ++x, from += 4)
                std::copy(from, from + 3, to + 3 * x);
        } else if (header.bpp == 12) {
            putTwelveBitRow(from, w, to);
        } else {
            rows.expand(y, colours.data(), nullptr);
            putRow24(colours.data(), w, to);
        }
        std::fill(to + pixelBytes, to + stride, std::uint8_t{0xFF}); // each row's padding
    }
}

Bytes writeBmp24(const Bitmap &bitmap, const Palette256 &palette)
{
    Bytes out;
    out.reserve(54
                + ((3 * std::size_t(std::max(0, bitmap.header.width)) + 3) & ~std::size_t{3})
                    * std::size_t(std::max(0, bitmap.header.height)));
    writeBmp24(bitmap, palette, out);
    return out;
}

Bytes writeBmpAlpha(const Picture &p)
{
    const std::size_t w = std::size_t(p.width), h = std::size_t(p.height);
    const std::size_t stride = (w + 3) & ~std::size_t{3};
    const auto imageSize = static_cast<std::uint32_t>(stride * h);
    Bytes out;
    out.reserve(54 + 1024 + imageSize);
    putFileAndInfoHeader(out, p, 8, 54 + 1024, imageSize, imageSize, 256);
    for (std::uint32_t i = 0; i < 256; ++i) {
        // Entry i is the grey with all three parts equal to i, so the image shows its alpha values
        // directly and addPicture can read them back as indices.
        out.insert(out.end(), 3, std::uint8_t(i));
        out.push_back(0);
    }
    if (w == 0 || p.alpha.size() < w * h)
        return out;
    for (std::size_t y = h; y-- > 0;) {
        out.insert(out.end(), p.alpha.begin() + std::ptrdiff_t(y * w), p.alpha.begin() + std::ptrdiff_t(y * w + w));
        out.insert(out.end(), stride - w, 0);
    }
    return out;
}

} // namespace bmconv
