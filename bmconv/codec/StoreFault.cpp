#include "StoreFault.h"

#include <algorithm>
#include <cstdio>

namespace bmconv {

namespace {

constexpr std::uint32_t kStoreUid = 0x10000037;
constexpr std::uint32_t kIconFileUnicodeUid = 0x10003A38;
constexpr std::uint32_t kIconFileEpocR5Uid = 0x1000006A;
constexpr std::uint32_t kResourceIconFileUid = 0x101FB032;
constexpr std::uint32_t kScalableIconFileUid = 0x34232342; // "B##4"
constexpr std::uint32_t kOldInstallPackageUid3 = 0x10000419;
constexpr std::uint32_t kInstallPackageUid1 = 0x1020'1A7A;

bool startsWith(ByteView bytes, std::initializer_list<std::uint8_t> prefix)
{
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// Printable ASCII, UTF-8 and the usual white space, in the first kilobyte.
bool looksLikeText(ByteView bytes)
{
    const ByteView head = bytes.first(std::min<std::size_t>(bytes.size(), 1024));
    return std::all_of(head.begin(), head.end(), [](std::uint8_t b) {
        return b >= 0x20 ? b != 0x7F : b == '\t' || b == '\n' || b == '\r' || b == '\f' || b == 0x1A;
    });
}

std::string hex(std::uint64_t value)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%08llX", static_cast<unsigned long long>(value));
    return text;
}

std::string number(std::uint64_t value)
{
    return std::to_string(value);
}

std::string bitmapName(std::uint32_t index)
{
    return "bitmap " + number(std::uint64_t{index} + 1);
}

// Small values in decimal, others (usually garbage) in hexadecimal.
std::string fieldValue(HeaderField field, std::uint64_t value)
{
    if (field == HeaderField::Width || field == HeaderField::Height)
        return std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
    return value < 0x10000 ? number(value) : hex(value);
}

std::string truncation(const StoreFault &f)
{
    const std::string ends = "the file ends at byte " + number(f.fileSize);
    switch (f.part) {
    case Part::FileHeader:
        return ends + ", inside its 20-byte header";
    case Part::Trailer:
        return ends + ", before its trailer at byte " + number(f.at);
    case Part::OffsetTable:
        return ends + ", after " + number(f.present) + " of its " + number(f.count) + " bitmap offsets";
    case Part::BitmapHeader:
        return ends + ", inside " + bitmapName(f.bitmap) + "'s header at byte " + number(f.at);
    case Part::BitmapData:
        return ends + ", inside " + bitmapName(f.bitmap) + "'s data (" + number(f.expected) + " bytes from byte "
            + number(f.at) + ")";
    }
    return ends;
}

} // namespace

Content identifyContent(ByteView bytes)
{
    if (startsWith(bytes, {'B', 'M'}))
        return Content::WindowsBitmap;
    if (startsWith(bytes, {0x89, 'P', 'N', 'G'}))
        return Content::PngImage;
    if (startsWith(bytes, {0xFF, 0xD8, 0xFF}))
        return Content::JpegImage;
    if (startsWith(bytes, {'G', 'I', 'F', '8'}))
        return Content::GifImage;
    if (bytes.size() >= 4) {
        const std::uint32_t uid1 = readU32(bytes, 0);
        const std::uint32_t uid2 = bytes.size() >= 8 ? readU32(bytes, 4) : 0;
        if (uid1 == kResourceIconFileUid
            || (uid1 == kStoreUid && (uid2 == kIconFileUnicodeUid || uid2 == kIconFileEpocR5Uid)))
            return Content::IconFile;
        if (uid1 == kScalableIconFileUid)
            return Content::ScalableIconFile;
        if (uid1 == kInstallPackageUid1 || (bytes.size() >= 12 && readU32(bytes, 8) == kOldInstallPackageUid3))
            return Content::InstallPackage;
    }
    return looksLikeText(bytes) ? Content::Text : Content::Unknown;
}

std::string describe(Content content)
{
    switch (content) {
    case Content::Text:
        return "text";
    case Content::WindowsBitmap:
        return "a Windows BMP picture";
    case Content::PngImage:
        return "a PNG picture";
    case Content::JpegImage:
        return "a JPEG picture";
    case Content::GifImage:
        return "a GIF picture";
    case Content::IconFile:
        return "an application information file (.aif)";
    case Content::ScalableIconFile:
        return "a scalable icon file (.mif)";
    case Content::InstallPackage:
        return "an install package (.sis)";
    case Content::Unknown:
        break;
    }
    return "of an unknown kind";
}

std::string describe(Part part)
{
    switch (part) {
    case Part::FileHeader:
        return "the file header";
    case Part::Trailer:
        return "the trailer";
    case Part::OffsetTable:
        return "the offset table";
    case Part::BitmapHeader:
        return "a bitmap header";
    case Part::BitmapData:
        return "a bitmap's data";
    }
    return {};
}

std::string describe(HeaderField field)
{
    switch (field) {
    case HeaderField::BitmapSize:
        return "size field";
    case HeaderField::HeaderSize:
        return "header size";
    case HeaderField::Width:
        return "width";
    case HeaderField::Height:
        return "height";
    case HeaderField::BitsPerPixel:
        return "bits per pixel";
    case HeaderField::ColourFlag:
        return "colour flag";
    case HeaderField::PaletteEntries:
        return "palette entry count";
    case HeaderField::Compression:
        return "compression";
    case HeaderField::RecordUid:
        return "record UID";
    case HeaderField::DataOffset:
        return "data offset";
    }
    return {};
}

std::string describe(const StoreFault &f)
{
    using Cause = StoreFault::Cause;
    switch (f.cause) {
    case Cause::None:
        return "no fault";
    case Cause::EmptyFile:
        return "the file is empty";
    case Cause::NotMultiBitmap:
        return f.content == Content::Unknown ? "the file is not a multi-bitmap file"
                                             : "the file is not a multi-bitmap file but " + describe(f.content);
    case Cause::WrongUid:
        return "the file's UID" + number(std::uint64_t(f.uidWord)) + " is " + hex(f.found)
            + ", not that of a multi-bitmap file";
    case Cause::BadUidChecksum:
        return "the UID checksum is " + hex(f.found) + " where the UIDs give " + hex(f.expected);
    case Cause::Truncated:
        return truncation(f);
    case Cause::OffsetOutside:
        return bitmapName(f.bitmap) + "'s offset " + number(f.at) + " lies outside the file (" + number(f.fileSize)
            + " bytes)";
    case Cause::BadHeaderField: {
        std::string text = bitmapName(f.bitmap) + "'s " + describe(f.field) + " is " + fieldValue(f.field, f.found);
        if (f.expected != 0)
            text += ", not " + fieldValue(f.field, f.expected);
        return text;
    }
    case Cause::DataDoesNotExpand:
        return bitmapName(f.bitmap) + "'s data does not expand to the " + number(f.expected)
            + " bytes its header gives";
    case Cause::SharedSlots:
        return "bitmaps " + number(std::uint64_t{f.bitmap} + 1) + " and " + number(std::uint64_t{f.otherBitmap} + 1)
            + (f.sameRecord ? " are one record of the file" : " overlap in the file");
    case Cause::TooManyPixels:
        return bitmapName(f.bitmap) + " is " + std::to_string(f.width) + " x " + std::to_string(f.height)
            + " pixels, more than this tool reads";
    case Cause::OverBudget:
        return "its bitmaps would unpack to " + number(f.bytes) + " bytes of BMP files, more than the "
            + number(f.budget) + " allowed";
    }
    return {};
}

} // namespace bmconv
