#include "Pixels.h"

#include <algorithm>
#include <array>

namespace bmconv {

namespace {

std::uint32_t red(std::uint32_t c)
{
    return (c >> 16) & 0xFF;
}
std::uint32_t green(std::uint32_t c)
{
    return (c >> 8) & 0xFF;
}
std::uint32_t blue(std::uint32_t c)
{
    return c & 0xFF;
}

// The comparison is exact, so callers strip the top byte first. The change can move a grey to
// another level: 808080 has grey 128, which is 1 at one bit, while 7F7F7F has 127, which is 0.
std::uint32_t substitute(std::uint32_t c)
{
    if (c == 0x808080)
        return 0x7F7F7F;
    if (c == 0xC0C0C0)
        return 0xBBBBBB;
    return c;
}

// The weights add up to 8, so white stays 255 and the result fits a byte without clamping; pure
// green gives 5 * 255 / 8 = 159.
std::uint32_t grey(std::uint32_t c)
{
    return (2 * red(c) + 5 * green(c) + blue(c)) / 8;
}

// Works for depths that divide 8, where no pixel crosses a byte. Pixel 5 at 2 bits starts at bit
// 10, so it is byte 1 shifted down by 2.
std::uint32_t getBits(const std::uint8_t *row, std::size_t x, std::uint32_t bpp)
{
    const std::size_t bit = x * bpp;
    return (row[bit / 8] >> (bit % 8)) & ((1u << bpp) - 1);
}

// Packs values of `bpp` bits into a row, the first pixel in the low bits of each byte; the
// bits after the last pixel stay set.
template <std::uint32_t Bpp, class Value>
void packBits(const std::uint32_t *colours, std::size_t width, std::uint8_t *row, Value value)
{
    constexpr std::uint32_t perByte = 8 / Bpp;
    std::size_t x = 0;
    for (; x + perByte <= width; x += perByte) {
        std::uint32_t byte = 0;
        for (std::uint32_t k = 0; k < perByte; ++k)
            byte |= value(substitute(colours[x + k] & 0xFFFFFF)) << (k * Bpp);
        *row++ = static_cast<std::uint8_t>(byte);
    }
    // The partial last byte starts with all bits set, and each pixel's field is cleared before it
    // is filled. Three 2-bit values 1, 2, 3 give 0x39 in the low six bits, and 0xF9 with the two
    // spare bits.
    if (x < width) {
        std::uint32_t byte = 0xFF;
        for (std::uint32_t k = 0; x + k < width; ++k)
            byte = (byte & ~(((1u << Bpp) - 1) << (k * Bpp)))
                | (value(substitute(colours[x + k] & 0xFFFFFF)) << (k * Bpp));
        *row = static_cast<std::uint8_t>(byte);
    }
}

// One row of pixels at a depth; the bytes after the last pixel are left as they are.
void encodeRow(const std::uint32_t *colours, const std::uint8_t *alpha, std::size_t width, Depth depth,
               const ColourIndex256 &index256, std::uint8_t *row)
{
    // Built on the first call and shared by all later rows.
    static const ColourIndex16 index16;
    switch (depth) {
    case Depth::Grey1:
        packBits<1>(colours, width, row, [](std::uint32_t c) { return grey(c) >> 7; });
        break;
    case Depth::Grey2:
        packBits<2>(colours, width, row, [](std::uint32_t c) { return grey(c) >> 6; });
        break;
    case Depth::Grey4:
        packBits<4>(colours, width, row, [](std::uint32_t c) { return grey(c) >> 4; });
        break;
    case Depth::Colour4:
        packBits<4>(colours, width, row, [&](std::uint32_t c) { return std::uint32_t{index16(c)}; });
        break;
    case Depth::Grey8:
        for (std::size_t x = 0; x < width; ++x)
            row[x] = static_cast<std::uint8_t>(grey(substitute(colours[x] & 0xFFFFFF)));
        break;
    case Depth::Colour8: {
        // Asked for in this case alone, so encoding at another depth does not cause the table to
        // be made.
        const auto &table = index256.table();
        for (std::size_t x = 0; x < width; ++x)
            row[x] = table[ColourIndex256::key(substitute(colours[x] & 0xFFFFFF))];
        break;
    }
    case Depth::Colour12:
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint32_t c = substitute(colours[x] & 0xFFFFFF);
            // The low byte comes first: 0x123456 keeps the digits 1, 3 and 5 and is stored as
            // 0x35, 0x01, with the top four bits clear.
            row[2 * x] = static_cast<std::uint8_t>(((green(c) >> 4) << 4) | (blue(c) >> 4));
            row[2 * x + 1] = static_cast<std::uint8_t>(red(c) >> 4);
        }
        break;
    case Depth::Colour16:
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint32_t c = substitute(colours[x] & 0xFFFFFF);
            // Five, six and five bits with red highest: 0xFF8040 becomes 0xFC08, stored as 0x08,
            // 0xFC.
            const std::uint32_t w = ((red(c) >> 3) << 11) | ((green(c) >> 2) << 5) | (blue(c) >> 3);
            row[2 * x] = static_cast<std::uint8_t>(w);
            row[2 * x + 1] = static_cast<std::uint8_t>(w >> 8);
        }
        break;
    case Depth::Colour24:
        for (std::size_t x = 0; x < width; ++x, row += 3) {
            const std::uint32_t c = substitute(colours[x] & 0xFFFFFF);
            row[0] = static_cast<std::uint8_t>(c);
            row[1] = static_cast<std::uint8_t>(c >> 8);
            row[2] = static_cast<std::uint8_t>(c >> 16);
        }
        break;
    case Depth::Colour32:
    case Depth::Colour32Alpha:
        for (std::size_t x = 0; x < width; ++x, row += 4) {
            const std::uint32_t c = substitute(colours[x] & 0xFFFFFF);
            row[0] = static_cast<std::uint8_t>(c);
            row[1] = static_cast<std::uint8_t>(c >> 8);
            row[2] = static_cast<std::uint8_t>(c >> 16);
            row[3] = alpha ? alpha[x] : 0;
        }
        break;
    }
}

} // namespace

DepthInfo depthInfo(Depth depth)
{
    switch (depth) {
    case Depth::Grey1:
        return {1, Grey};
    case Depth::Grey2:
        return {2, Grey};
    case Depth::Grey4:
        return {4, Grey};
    case Depth::Grey8:
        return {8, Grey};
    case Depth::Colour4:
        return {4, Colour};
    case Depth::Colour8:
        return {8, Colour};
    case Depth::Colour12:
        return {12, Colour};
    case Depth::Colour16:
        return {16, Colour};
    case Depth::Colour24:
        return {24, Colour};
    case Depth::Colour32:
        return {32, Colour};
    case Depth::Colour32Alpha:
        return {32, ColourAlpha};
    }
    // Reached only by a value outside the enumeration.
    return {2, Grey};
}

Error encodePicture(const Picture &picture, Depth depth, const ColourIndex256 &index256, Bitmap &bitmap)
{
    const DepthInfo info = depthInfo(depth);
    bitmap.header = BitmapHeader{};
    auto &h = bitmap.header;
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
    bitmap.data.resize(pixels == 0 ? 0 : *size); // every byte is written below
    if (pixels == 0)
        return Error::None;

    const std::size_t stride = *byteWidth(h.width, h.bpp);
    const std::size_t width = std::size_t(h.width);
    // Bytes a row's pixels fill (12-bit pixels take two bytes); the rest of the row is padding,
    // written as set bits.
    const std::size_t used = (width * (h.bpp == 12 ? 16 : h.bpp) + 7) / 8;
    for (std::size_t y = 0; y < std::size_t(h.height); ++y) {
        std::uint8_t *row = bitmap.data.data() + y * stride;
        const std::uint8_t *alpha = depth == Depth::Colour32Alpha ? picture.alpha.data() + y * width : nullptr;
        encodeRow(picture.rgb.data() + y * width, alpha, width, depth, index256, row);
        std::fill(row + used, row + stride, std::uint8_t{0xFF});
    }
    return Error::None;
}

Result<Bitmap> encodePicture(const Picture &picture, Depth depth, const ColourIndex256 &index256)
{
    Bitmap bitmap;
    if (const Error e = encodePicture(picture, depth, index256, bitmap); e != Error::None)
        return e;
    return bitmap;
}

// Keeps a reference to the bitmap, which must outlive the expander; the palette is only read here
// and may go away afterwards.
RowExpander::RowExpander(const Bitmap &bitmap, const Palette256 &palette)
    : m_bitmap(bitmap)
{
    const auto &h = bitmap.header;
    const auto stride = byteWidth(h.width, h.bpp);
    // Without pixels there is nothing to walk, however many empty rows a header claims.
    if (!stride || h.width <= 0 || h.height <= 0 || bitmap.data.size() < *stride * std::size_t(h.height))
        return;
    m_stride = *stride;
    m_ok = true;
    // Larger pixels carry their colour themselves, so expand never looks at the table for them.
    if (h.bpp > 8)
        return;
    for (std::uint32_t v = 0; v < (1u << h.bpp); ++v) {
        if (h.colour == Grey) {
            // The divisor is 1, 3, 15 or 255 and divides 255 exactly, so the top value is always
            // white. At 2 bits the step is 85, and value 2 becomes 0xAAAAAA.
            const std::uint32_t g = v * (255 / ((1u << h.bpp) - 1));
            m_colours[v] = (g << 16) | (g << 8) | g;
        } else {
            m_colours[v] = h.bpp == 4 ? palette16()[v] : palette[v];
        }
    }
}

// Call it only when ok() is true and with y below the height: neither is checked again here, and
// the row pointer relies on both.
void RowExpander::expand(std::size_t y, std::uint32_t *out, std::uint8_t *alpha) const
{
    const auto &h = m_bitmap.header;
    const std::size_t w = std::size_t(h.width);
    const std::uint8_t *row = m_bitmap.data.data() + y * m_stride;
    switch (h.bpp) {
    case 8:
        for (std::size_t x = 0; x < w; ++x)
            out[x] = m_colours[row[x]];
        break;
    case 1:
    case 2:
    case 4:
        for (std::size_t x = 0; x < w; ++x)
            out[x] = m_colours[getBits(row, x, h.bpp)];
        break;
    case 12:
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint32_t v = row[2 * x] | (row[2 * x + 1] << 8);
            // Multiplying by 17 repeats the hex digit, so 0xA becomes 0xAA and 15 becomes 255.
            out[x] = ((((v >> 8) & 15) * 17) << 16) | ((((v >> 4) & 15) * 17) << 8) | ((v & 15) * 17);
        }
        break;
    case 16:
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint32_t v = row[2 * x] | (row[2 * x + 1] << 8);
            // Scaling to 255 truncates, yet encodeRow's shift recovers the field: a red of 16
            // becomes 131, and 131 >> 3 is 16 again.
            out[x] = (((v >> 11) * 255 / 31) << 16) | ((((v >> 5) & 63) * 255 / 63) << 8) | ((v & 31) * 255 / 31);
        }
        break;
    case 24:
        for (std::size_t x = 0; x < w; ++x, row += 3)
            out[x] = (std::uint32_t{row[2]} << 16) | (std::uint32_t{row[1]} << 8) | row[0];
        break;
    default:
        for (std::size_t x = 0; x < w; ++x, row += 4) {
            out[x] = (std::uint32_t{row[2]} << 16) | (std::uint32_t{row[1]} << 8) | row[0];
            if (alpha)
                alpha[x] = row[3];
        }
        break;
    }
}

Picture expandBitmap(const Bitmap &bitmap, const Palette256 &palette)
{
    const auto &h = bitmap.header;
    Picture p;
    p.width = h.width;
    p.height = h.height;
    p.twipsWidth = h.twipsWidth;
    p.twipsHeight = h.twipsHeight;
    const RowExpander rows(bitmap, palette);
    // The caller still gets the dimensions and twips, but with empty rgb and alpha.
    if (!rows.ok())
        return p;
    const std::size_t w = std::size_t(h.width), height = std::size_t(h.height);
    p.rgb.resize(w * height);
    // Decided once for the picture, so alpha stays empty for plain 32-bit colour and expand gets a
    // null pointer.
    const bool withAlpha = h.bpp == 32 && h.colour != Colour;
    if (withAlpha)
        p.alpha.resize(w * height);
    for (std::size_t y = 0; y < height; ++y)
        rows.expand(y, p.rgb.data() + y * w, withAlpha ? p.alpha.data() + y * w : nullptr);
    return p;
}

} // namespace bmconv
