#include "Listing.h"

#include "ListingTexts.h"
#include "MbmFile.h"

#include <unordered_map>

namespace bmconv {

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

namespace {

std::string_view heading(StoreKind kind)
{
    return kind == StoreKind::RomImage ? listing::RomImageHeading : listing::FileStoreHeading;
}

std::string bitmapLines(std::uint32_t number, const BitmapHeader &h)
{
    std::string text = listing::BitmapHeading + std::to_string(number) + listing::InformationWord + "\n";
    text += listing::PixelSize + std::to_string(h.width) + listing::SizeSeparator + std::to_string(h.height) + "\n";
    text += listing::TwipsSize + std::to_string(h.twipsWidth) + listing::SizeSeparator + std::to_string(h.twipsHeight)
        + "\n";
    text += std::to_string(h.bpp) + listing::BppWord + std::string(colourWord(h.colour)) + "\n";
    if (h.compression == 0)
        return text + "No compression\n";
    const std::uint64_t full = *dataSize(h);
    const std::uint64_t percent = full == 0 ? 0 : std::uint64_t{h.bitmapSize - kHeaderSize} * 100 / full;
    return text + std::string(compressionWords(h.compression)) + " " + std::to_string(percent) + "%\n";
}

} // namespace

std::string listMbm(std::string_view name, ByteView bytes, StoreFault &fault)
{
    fault = {};
    const auto reader = MbmReader::open(bytes);
    if (!reader.ok()) {
        fault = reader.fault;
        return listingFailure(fault.code);
    }
    const std::uint32_t count = reader.value.count();
    std::string text(name);
    text += heading(reader.value.kind());
    text += std::to_string(count) + listing::BitmapWord + (count == 1 ? "\n" : "s\n");
    if (reader.value.kind() == StoreKind::ExportedFileStore)
        text += std::string(listing::ExportedNote) + "\n";
    // Slots may name one record many times: each record is checked once.
    std::unordered_map<std::uint64_t, StoreFault> expanded;
    for (std::uint32_t i = 0; i < count; ++i) {
        text += "\n";
        const auto record = reader.value.record(i);
        if (record.ok()) {
            auto known = expanded.find(record.value.at);
            if (known == expanded.end())
                known = expanded.emplace(record.value.at, verifyStored(record.value, i)).first;
            fault = known->second;
            fault.bitmap = i;
        } else {
            fault = record.fault;
        }
        if (fault) {
            text +=
                "Problem loading bitmap number " + std::to_string(i) + "\n" + std::string(message(fault.code)) + "\n";
            break;
        }
        text += bitmapLines(i + 1, record.value.header);
    }
    text += "\n";
    return text;
}

std::string listMbm(std::string_view name, ByteView bytes, Error &error)
{
    StoreFault fault;
    std::string text = listMbm(name, bytes, fault);
    error = fault.code;
    return text;
}

} // namespace bmconv
