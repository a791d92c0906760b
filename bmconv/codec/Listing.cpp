#include "Listing.h"

#include "ListingTexts.h"
#include "MbmFile.h"

namespace mbm {

namespace {

std::string_view colourWord(std::uint32_t colour)
{
    switch (colour) {
    case Grey:
        return listing::Monochrome;
    case Colour:
        return listing::Colour;
    case ColourAlpha:
    case ColourAlphaPremultiplied:
        return listing::ColourWithAlpha;
    default:
        return listing::UnknownColour;
    }
}

std::string_view compressionWords(std::uint32_t compression)
{
    switch (compression) {
    case 1:
        return "Bytewise RLE compression";
    case 2:
        return "12 bit RLE compression";
    case 3:
        return "16 bit RLE compression";
    case 4:
        return "24 bit RLE compression";
    case 5:
        return "unsigned 32 bit RLE compression (no alpha channel)";
    default:
        return "unsigned 32 bit RLE compression (with alpha channel)";
    }
}

} // namespace

std::string listingFailure(Error error)
{
    return "Problem reading number of bitmaps \n" + std::string(message(error)) + "\n";
}

std::string listMbm(std::string_view name, ByteView bytes, Error &error)
{
    error = Error::None;
    const auto reader = MbmReader::open(bytes);
    if (!reader.ok()) {
        error = reader.error;
        return listingFailure(error);
    }
    const std::uint32_t count = reader.value.count();
    std::string text(name);
    text += reader.value.kind() == StoreKind::RomImage ? listing::RomImageHeading : listing::FileStoreHeading;
    text += std::to_string(count) + listing::BitmapWord + (count == 1 ? "\n" : "s\n");
    for (std::uint32_t i = 0; i < count; ++i) {
        text += "\n";
        const auto record = reader.value.record(i);
        const auto bitmap = record.ok() ? expandStored(record.value) : Result<Bitmap>(record.error);
        if (!bitmap.ok()) {
            error = bitmap.error;
            text += "Problem loading bitmap number " + std::to_string(i) + "\n" + std::string(message(error)) + "\n";
            break;
        }
        const BitmapHeader &h = record.value.header;
        text += listing::BitmapHeading + std::to_string(i + 1) + listing::InformationWord + "\n";
        text += listing::PixelSize + std::to_string(h.width) + listing::SizeSeparator + std::to_string(h.height) + "\n";
        text += listing::TwipsSize + std::to_string(h.twipsWidth) + listing::SizeSeparator
            + std::to_string(h.twipsHeight) + "\n";
        text += std::to_string(h.bpp) + listing::BppWord + std::string(colourWord(h.colour)) + "\n";
        if (h.compression == 0) {
            text += "No compression\n";
        } else {
            const std::uint64_t full = *dataSize(h);
            const std::uint64_t percent = full == 0 ? 0 : std::uint64_t{h.bitmapSize - kHeaderSize} * 100 / full;
            text += std::string(compressionWords(h.compression)) + " " + std::to_string(percent) + "%\n";
        }
    }
    text += "\n";
    return text;
}

} // namespace mbm
