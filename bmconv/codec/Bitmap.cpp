#include "Bitmap.h"

#include <limits>

namespace bmconv {

std::optional<std::uint32_t> byteWidth(std::int64_t width, std::uint32_t bpp)
{
    if (width < 0 || width > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    const auto bytes = formats::rowBytes(bpp, static_cast<std::uint64_t>(width));
    if (!bytes || *bytes > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return static_cast<std::uint32_t>(*bytes);
}

std::optional<std::uint32_t> dataSize(const BitmapHeader &header)
{
    if (header.height < 0)
        return std::nullopt;
    const auto row = byteWidth(header.width, header.bpp);
    if (!row)
        return std::nullopt;
    // Widened before multiplying, since a 32-bit product could wrap round to a small, plausible
    // size.
    const std::uint64_t total = std::uint64_t{*row} * static_cast<std::uint64_t>(header.height);
    // Leaves room for the header, so that bitmapSize, which counts header and data, fits 32 bits
    // too.
    if (total > std::numeric_limits<std::uint32_t>::max() - kHeaderSize)
        return std::nullopt;
    return static_cast<std::uint32_t>(total);
}

BitmapHeader readHeader(ByteView b, std::size_t at)
{
    BitmapHeader h;
    h.bitmapSize = readU32(b, at);
    h.headerSize = readU32(b, at + 4);
    h.width = static_cast<std::int32_t>(readU32(b, at + 8));
    h.height = static_cast<std::int32_t>(readU32(b, at + 12));
    h.twipsWidth = static_cast<std::int32_t>(readU32(b, at + 16));
    h.twipsHeight = static_cast<std::int32_t>(readU32(b, at + 20));
    h.bpp = readU32(b, at + 24);
    h.colour = readU32(b, at + 28);
    h.paletteEntries = readU32(b, at + 32);
    h.compression = readU32(b, at + 36);
    return h;
}

void putHeader(Bytes &out, const BitmapHeader &h)
{
    putU32(out, h.bitmapSize);
    putU32(out, h.headerSize);
    putU32(out, static_cast<std::uint32_t>(h.width));
    putU32(out, static_cast<std::uint32_t>(h.height));
    putU32(out, static_cast<std::uint32_t>(h.twipsWidth));
    putU32(out, static_cast<std::uint32_t>(h.twipsHeight));
    putU32(out, h.bpp);
    putU32(out, h.colour);
    putU32(out, h.paletteEntries);
    putU32(out, h.compression);
}

namespace {

StoreFault fieldFault(HeaderField field, std::uint64_t found, std::uint64_t expected = 0, Error code = Error::BadSource)
{
    StoreFault fault = StoreFault::of(StoreFault::Cause::BadHeaderField, code);
    fault.field = field;
    fault.found = found;
    fault.expected = expected;
    return fault;
}

} // namespace

StoreFault headerFault(const BitmapHeader &h)
{
    if (h.headerSize != kHeaderSize)
        return fieldFault(HeaderField::HeaderSize, h.headerSize, kHeaderSize);
    if (h.bitmapSize < kHeaderSize)
        return fieldFault(HeaderField::BitmapSize, h.bitmapSize);
    // A bitmap without pixels is a damaged record, and no BMP can hold it.
    if (h.width <= 0)
        return fieldFault(HeaderField::Width, static_cast<std::uint32_t>(h.width));
    if (h.height <= 0)
        return fieldFault(HeaderField::Height, static_cast<std::uint32_t>(h.height));
    if (!validDepth(h.bpp, h.colour)) {
        const bool knownDepth = h.bpp == 1 || h.bpp == 2 || h.bpp == 4 || h.bpp == 8 || h.bpp == 12 || h.bpp == 16
            || h.bpp == 24 || h.bpp == 32;
        return knownDepth ? fieldFault(HeaderField::ColourFlag, h.colour)
                          : fieldFault(HeaderField::BitsPerPixel, h.bpp);
    }
    if (h.paletteEntries != 0)
        return fieldFault(HeaderField::PaletteEntries, h.paletteEntries, 0, Error::PalettesNotSupported);
    const auto scheme = static_cast<std::uint32_t>(*compressionFor(h.bpp, h.colour));
    if (h.compression != 0 && h.compression != scheme)
        return fieldFault(HeaderField::Compression, h.compression, scheme,
                          h.compression > 6 ? Error::UnknownCompression : Error::BadSource);
    const auto size = dataSize(h);
    const std::uint64_t pixels = std::uint64_t(h.width) * std::uint64_t(h.height);
    if (!size || pixels > kMaxPixels) {
        StoreFault fault = StoreFault::of(StoreFault::Cause::TooManyPixels, Error::BadSource);
        fault.width = h.width;
        fault.height = h.height;
        return fault;
    }
    if (h.compression == 0 && h.bitmapSize - kHeaderSize != *size)
        return fieldFault(HeaderField::BitmapSize, h.bitmapSize, std::uint64_t{*size} + kHeaderSize);
    return {};
}

Error checkHeader(const BitmapHeader &h)
{
    return headerFault(h).code;
}

} // namespace bmconv
