#include "BmpReader.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <iterator>

namespace bmconv {

namespace {

// Far beyond any icon, and still a picture QImage can hold.
constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 26;
// Run-length pictures up to this many pixels are taken whatever their file's size.
constexpr std::uint64_t kMaxSmallRlePixels = std::uint64_t{1} << 20;

} // namespace

std::int32_t twipsFor(std::int32_t pixels, std::int32_t pelsPerMetre)
{
    if (pelsPerMetre <= 0)
        return 0;
    // The product wraps in 32 bits, as it does in the SDK's converter.
    const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(pixels) * 1440000u);
    return (product / 254) / pelsPerMetre;
}

mbm::Result<BmpSource> decodeBmp(mbm::ByteView bytes)
{
    // File header (14) and at least the 12-byte core header.
    if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M')
        return mbm::Error::BadSource;
    const std::uint32_t infoSize = mbm::readU32(bytes, 14);
    std::int32_t ppmX = 0, ppmY = 0;
    std::int64_t width = 0, height = 0;
    std::uint32_t compression = 0;
    BmpSource source;
    if (infoSize == 12) {
        width = mbm::readU16(bytes, 18);
        height = mbm::readU16(bytes, 20);
        source.bitCount = mbm::readU16(bytes, 24);
    } else if (infoSize >= 40 && bytes.size() >= 54) {
        width = static_cast<std::int32_t>(mbm::readU32(bytes, 18));
        height = static_cast<std::int32_t>(mbm::readU32(bytes, 22));
        source.bitCount = mbm::readU16(bytes, 28);
        compression = mbm::readU32(bytes, 30);
        ppmX = static_cast<std::int32_t>(mbm::readU32(bytes, 38));
        ppmY = static_cast<std::int32_t>(mbm::readU32(bytes, 42));
    } else {
        return mbm::Error::BadSource;
    }
    // Only the header versions, depths and sizes BMP files have; QImage sees nothing else.
    static constexpr std::uint32_t knownHeaders[] = {12, 40, 52, 56, 64, 108, 124};
    static constexpr int knownDepths[] = {1, 4, 8, 16, 24, 32};
    if (std::find(std::begin(knownHeaders), std::end(knownHeaders), infoSize) == std::end(knownHeaders) ||
        std::find(std::begin(knownDepths), std::end(knownDepths), source.bitCount) == std::end(knownDepths))
        return mbm::Error::BadSource;
    if (width <= 0 || height == 0 || std::uint64_t(width) * std::uint64_t(height < 0 ? -height : height) > kMaxPixels)
        return mbm::Error::BadSource;
    // Uncompressed rows must all be in the file: a cut file is refused, not padded out.
    // A run-length file may hold larger pictures than its size, but not without bound.
    const std::uint64_t pixels = std::uint64_t(width) * std::uint64_t(height < 0 ? -height : height);
    if ((compression == 1 || compression == 2) && pixels > std::max<std::uint64_t>(kMaxSmallRlePixels, 1024 * bytes.size()))
        return mbm::Error::BadSource;
    if (compression == 0 || compression == 3) {
        const std::uint64_t stride = ((std::uint64_t(width < 0 ? -width : width) * source.bitCount + 31) / 32) * 4;
        const std::uint64_t rows = std::uint64_t(height < 0 ? -height : height);
        if (!mbm::inside(bytes.size(), mbm::readU32(bytes, 10), stride * rows))
            return mbm::Error::BadSource;
    }

    QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "BMP");
    reader.setAutoTransform(false);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return mbm::Error::BadSource;

    mbm::Picture& p = source.picture;
    p.width = image.width();
    p.height = image.height();
    p.twipsWidth = twipsFor(p.width, ppmX);
    p.twipsHeight = twipsFor(p.height, ppmY);
    const std::size_t w = std::size_t(p.width);
    p.rgb.resize(w * std::size_t(p.height));
    const bool indexed = image.format() == QImage::Format_Indexed8;
    if (indexed)
        source.indices.resize(p.rgb.size());
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const std::size_t at = std::size_t(y) * w + std::size_t(x);
            p.rgb[at] = image.pixel(x, y) & 0xFFFFFF;
            if (indexed)
                source.indices[at] = static_cast<std::uint8_t>(image.pixelIndex(x, y));
        }
    }
    return source;
}

} // namespace bmconv
