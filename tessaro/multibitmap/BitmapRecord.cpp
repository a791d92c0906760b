#include "BitmapRecord.h"

#include "formats/Rle.h"

#include <limits>

namespace tessaro {

namespace {

constexpr std::uint32_t kNoCompression = 0;

} // namespace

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
    const auto implied = formats::compressionFor(record.bitsPerPixel, record.colour);
    if (!implied)
        fail(ErrorCode::BadBitmapHeader, what / Term::ColourDepth, offset + 24);
    if (record.compression != kNoCompression && record.compression != static_cast<std::uint32_t>(*implied))
        fail(ErrorCode::BadBitmapHeader, what / Term::Compression, offset + 36);

    // Width and height are below 2^31 and a row is at most 4 bytes a pixel: no overflow in 64 bits.
    const std::uint64_t expected = *rowBytes(record.bitsPerPixel, record.width) * record.height;
    const ByteSpan stored = file.subspan(offset + kBitmapHeaderSize, record.size - kBitmapHeaderSize);
    const bool good = record.compression == kNoCompression
        ? stored.size() == expected
        : formats::rle::expandsTo(stored, record.compression, expected);
    if (!good)
        fail(ErrorCode::BadBitmapData, what / Term::Data, offset + kBitmapHeaderSize);
    return record;
}

} // namespace tessaro
