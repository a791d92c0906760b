#include "BmpReader.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace bmconv {

namespace {

// The limit of every bitmap this tool reads (a fuzzing build may lower it, to explore faster).
#ifndef PIXMORA_BMP_MAX_PIXELS
constexpr std::uint64_t kMaxPixels = bmconv::kMaxPixels;
#else
constexpr std::uint64_t kMaxPixels = PIXMORA_BMP_MAX_PIXELS;
#endif
// Run-length pictures up to this many pixels are taken whatever their file's size.
#ifndef PIXMORA_BMP_MAX_SMALL_RLE_PIXELS
constexpr std::uint64_t kMaxSmallRlePixels = std::uint64_t{1} << 20;
#else
constexpr std::uint64_t kMaxSmallRlePixels = PIXMORA_BMP_MAX_SMALL_RLE_PIXELS;
#endif

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kOs2HeaderSize = 64;

enum BmpCompression : std::uint32_t { Uncompressed = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

// What the file and info headers say about the pixels.
struct Layout
{
    std::uint32_t infoSize = 0;
    std::int64_t width = 0;
    std::int64_t height = 0; // negative: rows top first
    std::uint32_t planes = 1;
    int bitCount = 0;
    std::uint32_t compression = Uncompressed;
    std::int32_t ppmX = 0;
    std::int32_t ppmY = 0;
    std::uint32_t coloursUsed = 0;
    std::uint32_t dataOffset = 0;

    std::size_t rows() const { return std::size_t(height < 0 ? -height : height); }
    bool topDown() const { return height < 0; }
    std::size_t stride() const { return ((std::size_t(width) * std::size_t(bitCount) + 31) / 32) * 4; }
};

// One colour channel of a 16 or 32-bit pixel: where it lies, and how many of its top bits count.
struct Channel
{
    std::uint32_t mask = 0;
    unsigned shift = 0;
    unsigned bits = 0; // at most eight: a wider channel gives its top eight bits

    static Channel of(std::uint32_t mask)
    {
        Channel c;
        c.mask = mask;
        while ((mask >> c.shift) >= 0x100 || ((mask >> c.shift) != 0 && !((mask >> c.shift) & 1)))
            ++c.shift;
        for (std::uint32_t rest = mask >> c.shift; rest != 0; rest >>= 1)
            ++c.bits;
        return c;
    }

    // The channel scaled to eight bits by repeating its bits, so that its largest value is FF.
    std::uint32_t operator()(std::uint32_t pixel) const
    {
        std::uint32_t value = (pixel & mask) >> shift;
        if (bits == 0 || bits == 8)
            return value;
        value <<= 8 - bits;
        for (unsigned filled = bits; filled < 8; filled *= 2)
            value |= value >> filled;
        return value & 0xFF;
    }
};

struct ChannelMasks
{
    Channel red, green, blue;
};

// Where a row of the file lands in the picture.
std::size_t targetRow(const Layout &layout, std::size_t fileRow)
{
    return layout.topDown() ? fileRow : layout.rows() - 1 - fileRow;
}

// The header checks: only the header versions, depths and sizes BMP files have.
bmconv::Result<Layout> readLayout(bmconv::ByteView bytes)
{
    // File header (14) and at least the 12-byte core header.
    if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M')
        return bmconv::Error::BadSource;
    Layout l;
    l.dataOffset = bmconv::readU32(bytes, 10);
    l.infoSize = bmconv::readU32(bytes, 14);
    if (l.infoSize == kCoreHeaderSize) {
        l.width = bmconv::readU16(bytes, 18);
        l.height = bmconv::readU16(bytes, 20);
        l.planes = bmconv::readU16(bytes, 22);
        l.bitCount = bmconv::readU16(bytes, 24);
    } else if (l.infoSize >= kInfoHeaderSize && bytes.size() >= kFileHeaderSize + kInfoHeaderSize) {
        l.width = static_cast<std::int32_t>(bmconv::readU32(bytes, 18));
        l.height = static_cast<std::int32_t>(bmconv::readU32(bytes, 22));
        l.planes = bmconv::readU16(bytes, 26);
        l.bitCount = bmconv::readU16(bytes, 28);
        l.compression = bmconv::readU32(bytes, 30);
        l.ppmX = static_cast<std::int32_t>(bmconv::readU32(bytes, 38));
        l.ppmY = static_cast<std::int32_t>(bmconv::readU32(bytes, 42));
        l.coloursUsed = bmconv::readU32(bytes, 46);
    } else {
        return bmconv::Error::BadSource;
    }
    static constexpr std::uint32_t knownHeaders[] = {12, 40, 52, 56, 64, 108, 124};
    static constexpr int knownDepths[] = {1, 2, 4, 8, 16, 24, 32};
    if (std::find(std::begin(knownHeaders), std::end(knownHeaders), l.infoSize) == std::end(knownHeaders)
        || std::find(std::begin(knownDepths), std::end(knownDepths), l.bitCount) == std::end(knownDepths))
        return bmconv::Error::BadSource;
    if (l.width <= 0 || l.height == 0 || std::uint64_t(l.width) * l.rows() > kMaxPixels)
        return bmconv::Error::BadSource;
    // Uncompressed rows must all be in the file: a cut file is refused, not padded out.
    // A run-length file may hold larger pictures than its size, but not without bound.
    const std::uint64_t pixels = std::uint64_t(l.width) * l.rows();
    if ((l.compression == Rle8 || l.compression == Rle4)
        && pixels > std::max<std::uint64_t>(kMaxSmallRlePixels, 1024 * bytes.size()))
        return bmconv::Error::BadSource;
    if ((l.compression == Uncompressed || l.compression == BitFields)
        && !bmconv::inside(bytes.size(), l.dataOffset, std::uint64_t(l.stride()) * l.rows()))
        return bmconv::Error::BadSource;
    // One plane, and each compression only with the depth it is made for.
    const bool fits = l.compression == Uncompressed || (l.compression == Rle8 && l.bitCount == 8)
        || (l.compression == Rle4 && l.bitCount == 4)
        || (l.compression == BitFields && (l.bitCount == 16 || l.bitCount == 32));
    if (l.planes != 1 || !fits)
        return bmconv::Error::BadSource;
    return l;
}

// The colour table of a palette picture: entries the file leaves out are black.
struct ColourTable
{
    std::array<std::uint32_t, 256> colours{};
    std::size_t end = 0; // where the table ends in the file
};

bmconv::Result<ColourTable> readColourTable(bmconv::ByteView bytes, const Layout &l)
{
    const std::uint32_t count = l.coloursUsed != 0 ? l.coloursUsed : 1u << l.bitCount;
    if (count > 256)
        return bmconv::Error::BadSource;
    const std::size_t entrySize = l.infoSize == kCoreHeaderSize ? 3 : 4;
    ColourTable table;
    const std::size_t start = kFileHeaderSize + l.infoSize;
    table.end = start + count * entrySize;
    // Pixels must follow the table, even in a run-length file.
    if (table.end >= bytes.size())
        return bmconv::Error::BadSource;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t *entry = bytes.data() + start + i * entrySize;
        table.colours[i] = (std::uint32_t{entry[2]} << 16) | (std::uint32_t{entry[1]} << 8) | entry[0];
    }
    return table;
}

// Pixels start at the file's offset, unless that points back into the headers or colour table.
std::size_t pixelStart(const Layout &l, std::size_t tableEnd)
{
    const auto offset = static_cast<std::int32_t>(l.dataOffset);
    return offset >= 0 && std::size_t(offset) > tableEnd ? std::size_t(offset) : tableEnd;
}

void decodeIndexedRows(const std::uint8_t *pixels, const Layout &l, const ColourTable &table, BmpSource &source)
{
    bmconv::Picture &p = source.picture;
    const std::size_t w = std::size_t(l.width), stride = l.stride();
    const unsigned bpp = unsigned(l.bitCount);
    const unsigned perByte = 8 / bpp;
    const std::uint32_t mask = (1u << bpp) - 1;
    for (std::size_t fileRow = 0; fileRow < l.rows(); ++fileRow) {
        const std::uint8_t *in = pixels + fileRow * stride;
        const std::size_t y = targetRow(l, fileRow);
        std::uint32_t *out = p.rgb.data() + y * w;
        if (bpp == 8) {
            std::uint8_t *indices = source.indices.data() + y * w;
            for (std::size_t x = 0; x < w; ++x) {
                indices[x] = in[x];
                out[x] = table.colours[in[x]];
            }
            continue;
        }
        // The leftmost pixel is in the high bits of each byte.
        for (std::size_t x = 0; x < w; ++x) {
            const unsigned shift = 8 - bpp * (unsigned(x % perByte) + 1);
            out[x] = table.colours[(in[x / perByte] >> shift) & mask];
        }
    }
}

// Run-length rows to palette indices, bottom row first. Runs and copies stop at the end of a
// row; a jump stays inside the picture; pixels the stream never reaches keep index 0.
// False when an absolute copy runs past the end of the file.
bool expandRunLength(bmconv::ByteView stream, const Layout &l, std::vector<std::uint8_t> &indices)
{
    const std::size_t w = std::size_t(l.width), h = l.rows();
    const bool nibbles = l.compression == Rle4;
    std::size_t at = 0, x = 0, y = 0;
    auto next = [&](std::uint8_t &b) {
        if (at >= stream.size())
            return false;
        b = stream[at++];
        return true;
    };
    auto put = [&](std::size_t count, auto valueAt) {
        count = std::min(count, w - std::min(x, w));
        std::uint8_t *row = indices.data() + (h - 1 - y) * w;
        for (std::size_t k = 0; k < count; ++k)
            row[x + k] = valueAt(k);
        x += count;
    };
    while (y < h) {
        std::uint8_t count = 0, code = 0;
        if (!next(count))
            break;
        if (count != 0) {
            const std::uint8_t value = next(code) ? code : 0;
            if (nibbles)
                put(count, [&](std::size_t k) { return std::uint8_t(k % 2 ? value & 15 : value >> 4); });
            else
                put(count, [&](std::size_t) { return value; });
            continue;
        }
        if (!next(code) || code == 1) // end of the picture
            break;
        if (code == 0) { // end of the row
            x = 0;
            ++y;
        } else if (code == 2) { // jump right and up
            std::uint8_t dx = 0, dy = 0;
            next(dx);
            next(dy);
            x = std::min(x + dx, w - 1);
            y = std::min(y + dy, h - 1);
        } else { // `code` pixels given one by one, padded to a whole 16-bit word
            const std::size_t bytesGiven = nibbles ? (code + 1u) / 2 : code;
            if (!bmconv::inside(stream.size(), at, bytesGiven))
                return false;
            const std::uint8_t *given = stream.data() + at;
            put(code, [&](std::size_t k) {
                return nibbles ? std::uint8_t(k % 2 ? given[k / 2] & 15 : given[k / 2] >> 4) : given[k];
            });
            at += bytesGiven + (bytesGiven % 2);
        }
    }
    return true;
}

bmconv::Error decodeRunLength(bmconv::ByteView bytes, std::size_t start, const Layout &l, const ColourTable &table,
                           BmpSource &source)
{
    std::vector<std::uint8_t> indices(source.picture.rgb.size(), 0);
    if (!expandRunLength(bytes.subspan(std::min(start, bytes.size())), l, indices))
        return bmconv::Error::BadSource;
    // Stored bottom row first; a negative height turns the picture over.
    const std::size_t w = std::size_t(l.width), h = l.rows();
    if (l.topDown()) {
        for (std::size_t y = 0; y < h / 2; ++y)
            std::swap_ranges(indices.begin() + std::ptrdiff_t(y * w), indices.begin() + std::ptrdiff_t(y * w + w),
                             indices.begin() + std::ptrdiff_t((h - 1 - y) * w));
    }
    for (std::size_t i = 0; i < indices.size(); ++i)
        source.picture.rgb[i] = table.colours[indices[i]];
    if (l.bitCount == 8)
        source.indices = std::move(indices);
    return bmconv::Error::None;
}

void decodeTrueColourRows(const std::uint8_t *pixels, const Layout &l, bmconv::Picture &p)
{
    const std::size_t w = std::size_t(l.width), stride = l.stride();
    const std::size_t unit = std::size_t(l.bitCount) / 8;
    for (std::size_t fileRow = 0; fileRow < l.rows(); ++fileRow) {
        const std::uint8_t *in = pixels + fileRow * stride;
        std::uint32_t *out = p.rgb.data() + targetRow(l, fileRow) * w;
        for (std::size_t x = 0; x < w; ++x, in += unit)
            out[x] = (std::uint32_t{in[2]} << 16) | (std::uint32_t{in[1]} << 8) | in[0];
    }
}

void decodeMaskedRows(const std::uint8_t *pixels, const Layout &l, const ChannelMasks &masks, bmconv::Picture &p)
{
    const std::size_t w = std::size_t(l.width), stride = l.stride();
    const bool wide = l.bitCount == 32;
    for (std::size_t fileRow = 0; fileRow < l.rows(); ++fileRow) {
        const std::uint8_t *in = pixels + fileRow * stride;
        std::uint32_t *out = p.rgb.data() + targetRow(l, fileRow) * w;
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint32_t c =
                wide ? bmconv::readU32(bmconv::ByteView(in + 4 * x, 4), 0) : bmconv::readU16(bmconv::ByteView(in + 2 * x, 2), 0);
            out[x] = (masks.red(c) << 16) | (masks.green(c) << 8) | masks.blue(c);
        }
    }
}

// The channel masks of a 16 or 32-bit picture, and where its pixels may start at the earliest.
bmconv::Result<ChannelMasks> readMasks(bmconv::ByteView bytes, const Layout &l, std::size_t &headersEnd)
{
    headersEnd = kFileHeaderSize + l.infoSize;
    if (l.compression != BitFields) {
        if (l.bitCount == 16) // five bits a channel
            return ChannelMasks{Channel::of(0x7C00), Channel::of(0x03E0), Channel::of(0x001F)};
        return ChannelMasks{Channel::of(0xFF0000), Channel::of(0x00FF00), Channel::of(0x0000FF)};
    }
    // Later header versions hold the masks after their first 40 bytes; the 40-byte header and
    // the OS/2 one are followed by them.
    const bool following = l.infoSize == kInfoHeaderSize || l.infoSize == kOs2HeaderSize;
    const std::size_t at = following ? headersEnd : kFileHeaderSize + kInfoHeaderSize;
    if (following)
        headersEnd += 12;
    if (!bmconv::inside(bytes.size(), at, 12))
        return bmconv::Error::BadSource;
    return ChannelMasks{Channel::of(bmconv::readU32(bytes, at)), Channel::of(bmconv::readU32(bytes, at + 4)),
                        Channel::of(bmconv::readU32(bytes, at + 8))};
}

} // namespace

std::int32_t twipsFor(std::int32_t pixels, std::int32_t pelsPerMetre)
{
    if (pelsPerMetre <= 0)
        return 0;
    // The product wraps in 32 bits, as it does in the SDK's converter.
    const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(pixels) * 1440000u);
    return (product / 254) / pelsPerMetre;
}

bmconv::Error decodeBmp(bmconv::ByteView bytes, BmpSource &source)
{
    const auto layout = readLayout(bytes);
    if (!layout.ok())
        return layout.error;
    const Layout &l = layout.value;

    source.bitCount = l.bitCount;
    source.indices.clear();
    source.picture.alpha.clear();
    bmconv::Picture &p = source.picture;
    p.width = static_cast<std::int32_t>(l.width);
    p.height = static_cast<std::int32_t>(l.rows());
    p.twipsWidth = twipsFor(p.width, l.ppmX);
    p.twipsHeight = twipsFor(p.height, l.ppmY);

    const std::uint64_t rowBytes = std::uint64_t(l.stride()) * l.rows();
    if (l.bitCount <= 8) {
        const auto table = readColourTable(bytes, l);
        if (!table.ok())
            return table.error;
        const std::size_t start = pixelStart(l, table.value.end);
        p.rgb.resize(std::size_t(l.width) * l.rows());
        if (l.compression == Rle8 || l.compression == Rle4) {
            return decodeRunLength(bytes, start, l, table.value, source);
        }
        if (!bmconv::inside(bytes.size(), start, rowBytes))
            return bmconv::Error::BadSource;
        if (l.bitCount == 8)
            source.indices.resize(p.rgb.size());
        decodeIndexedRows(bytes.data() + start, l, table.value, source);
        return bmconv::Error::None;
    }

    std::size_t headersEnd = 0;
    const auto masks = readMasks(bytes, l, headersEnd);
    if (!masks.ok())
        return masks.error;
    const std::size_t start = pixelStart(l, headersEnd);
    if (!bmconv::inside(bytes.size(), start, rowBytes))
        return bmconv::Error::BadSource;
    p.rgb.resize(std::size_t(l.width) * l.rows());
    if (l.compression == Uncompressed && l.bitCount != 16)
        decodeTrueColourRows(bytes.data() + start, l, p);
    else
        decodeMaskedRows(bytes.data() + start, l, masks.value, p);
    return bmconv::Error::None;
}

bmconv::Result<BmpSource> decodeBmp(bmconv::ByteView bytes)
{
    BmpSource source;
    if (const bmconv::Error e = decodeBmp(bytes, source); e != bmconv::Error::None)
        return e;
    return source;
}

} // namespace bmconv
