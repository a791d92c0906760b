#include "BitmapRecord.h"

#include <limits>

namespace tessaro {

namespace {

constexpr std::uint32_t kNoCompression = 0;

// Compression type that goes with a depth and colour flag (FORMATS: bitmap header), 0 when the
// pair is not a legal one.
std::uint32_t compressionFor(std::uint32_t bpp, std::uint32_t colour)
{
    switch (bpp) {
    case 1:
    case 2:
        return colour == 0 ? 1 : 0;
    case 4:
    case 8:
        return colour <= 1 ? 1 : 0;
    case 12:
        return colour == 1 ? 2 : 0;
    case 16:
        return colour == 1 ? 3 : 0;
    case 24:
        return colour == 1 ? 4 : 0;
    case 32:
        if (colour == 1)
            return 5;
        return colour == 2 || colour == 3 ? 6 : 0;
    default:
        return 0;
    }
}

// Walks an RLE stream without producing pixels: checks that it expands to exactly `expected`
// bytes and uses every stored byte.
bool rleExpandsTo(ByteSpan stored, std::uint32_t type, std::uint64_t expected)
{
    std::uint64_t produced = 0;
    std::size_t pos = 0;
    if (type == 2) {
        if (stored.size() % 2 != 0)
            return false;
        for (; pos < stored.size(); pos += 2) {
            produced += 2 * (static_cast<std::uint64_t>(readU16(stored, pos) >> 12) + 1);
            if (produced > expected)
                return false;
        }
        return produced == expected;
    }
    std::size_t unitIn = 1;
    std::uint64_t unitOut = 1;
    switch (type) {
    case 1: break;
    case 3: unitIn = 2; unitOut = 2; break;
    case 4: unitIn = 3; unitOut = 3; break;
    case 5: unitIn = 3; unitOut = 4; break;
    case 6: unitIn = 4; unitOut = 4; break;
    default: return false;
    }
    while (pos < stored.size()) {
        const auto control = static_cast<std::int8_t>(stored[pos++]);
        const std::uint64_t units = control >= 0 ? static_cast<std::uint64_t>(control) + 1 : static_cast<std::uint64_t>(-control);
        const std::uint64_t consumed = control >= 0 ? unitIn : units * unitIn;
        if (!fits(pos, consumed, stored.size()))
            return false;
        pos += static_cast<std::size_t>(consumed);
        produced += units * unitOut;
        if (produced > expected)
            return false;
    }
    return produced == expected;
}

} // namespace

std::optional<std::uint64_t> rowBytes(std::uint32_t bitsPerPixel, std::uint32_t width)
{
    const std::uint64_t w = width;
    switch (bitsPerPixel) {
    case 1: return 4 * ((w + 31) / 32);
    case 2: return 4 * ((w + 15) / 16);
    case 4: return 4 * ((w + 7) / 8);
    case 8: return 4 * ((w + 3) / 4);
    case 12:
    case 16: return 4 * ((w + 1) / 2);
    case 24: return 12 * ((w + 3) / 4);
    case 32: return 4 * w;
    default: return std::nullopt;
    }
}

BitmapRecord readBitmapRecord(ByteSpan file, std::size_t offset, const Field &what)
{
    if (!fits(offset, kBitmapHeaderSize, file.size()))
        fail(offset >= file.size() ? ErrorCode::OutOfRange : ErrorCode::Truncated, what / Term::Header, offset);

    BitmapRecord record;
    record.offset = offset;
    record.size = readU32(file, offset);
    const std::uint32_t headerSize = readU32(file, offset + 4);
    record.width = readU32(file, offset + 8);
    record.height = readU32(file, offset + 12);
    record.bitsPerPixel = readU32(file, offset + 24);
    record.colour = readU32(file, offset + 28);
    record.compression = readU32(file, offset + 36);

    if (headerSize != kBitmapHeaderSize)
        fail(ErrorCode::BadBitmapHeader, what / Term::HeaderSize, offset + 4);
    if (record.size < kBitmapHeaderSize)
        fail(ErrorCode::BadBitmapHeader, what / Term::BitmapSize, offset);
    if (!fits(offset, record.size, file.size()))
        fail(ErrorCode::Truncated, what / Term::Data, offset);
    constexpr auto kMaxSide = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
    if (record.width == 0 || record.width > kMaxSide)
        fail(ErrorCode::BadBitmapHeader, what / Term::Width, offset + 8);
    if (record.height == 0 || record.height > kMaxSide)
        fail(ErrorCode::BadBitmapHeader, what / Term::Height, offset + 12);
    const std::uint32_t implied = compressionFor(record.bitsPerPixel, record.colour);
    if (implied == 0)
        fail(ErrorCode::BadBitmapHeader, what / Term::ColourDepth, offset + 24);
    if (record.compression != kNoCompression && record.compression != implied)
        fail(ErrorCode::BadBitmapHeader, what / Term::Compression, offset + 36);

    // Width and height are below 2^31 and a row is at most 4 bytes a pixel: no overflow in 64 bits.
    const std::uint64_t expected = *rowBytes(record.bitsPerPixel, record.width) * record.height;
    const ByteSpan stored = file.subspan(offset + kBitmapHeaderSize, record.size - kBitmapHeaderSize);
    const bool good = record.compression == kNoCompression ? stored.size() == expected
                                                           : rleExpandsTo(stored, record.compression, expected);
    if (!good)
        fail(ErrorCode::BadBitmapData, what / Term::Data, offset + kBitmapHeaderSize);
    return record;
}

} // namespace tessaro
