#include "Tool.h"

#include "BmpReader.h"
#include "BmpWriter.h"
#include "ByteIO.h"
#include "CommandLine.h"
#include "FileNames.h"
#include "Listing.h"
#include "MbmFile.h"
#include "symbian/WholeFile.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

namespace fs = std::filesystem;
using namespace mbm;

namespace bmconv {

namespace {

const std::string kBanner = "\n\nPixmora bmconv version " PIXMORA_VERSION ".\n";

std::optional<Bytes> readWhole(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return std::nullopt;
    // One read of the size the file has; a file that changes meanwhile reads as far as it goes.
    const std::streamoff size = in.tellg();
    if (size < 0 || !in.seekg(0))
        return std::nullopt;
    Bytes bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char *>(bytes.data()), size);
    if (in.bad())
        return std::nullopt;
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// A file written beside its destination under a temporary name, renamed into place only when
// everything a run writes is complete: a failed run leaves no partial file and never touches
// an existing one.
using symbian::StagedFile;

symbian::ByteSpan asBytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t *>(text.data()), text.size()};
}

symbian::ByteSpan asBytes(const Bytes &bytes)
{
    return bytes;
}

template <class Data> bool writeWhole(const fs::path &path, const Data &bytes)
{
    StagedFile file(path, asBytes(bytes));
    return file.written() && file.commit();
}

Result<Palette256> loadPalette(const std::string &name)
{
    if (name.empty())
        return Error::BadCommandFile; // "/p" alone, as the SDK's converter reports it
    const auto path = findExisting(name);
    const auto bytes = path ? readWhole(*path) : std::nullopt;
    if (!bytes)
        return Error::BadCommandFile; // what the SDK's converter reports for a missing palette
    return parsePaletteFile(std::string_view(reinterpret_cast<const char *>(bytes->data()), bytes->size()));
}

Result<Bytes> readSource(const std::string &name, Error missing)
{
    const auto path = findExisting(name);
    auto bytes = path ? readWhole(*path) : std::nullopt;
    if (!bytes)
        return missing;
    return std::move(*bytes);
}

Result<BmpSource> loadBmp(const std::string &name, Error missing)
{
    const auto bytes = readSource(name, missing);
    if (!bytes.ok())
        return bytes.error;
    return decodeBmp(bytes.value);
}

// The SDK's converter takes an 8-bit alpha file only with all 256 palette entries: a
// colours-used count of 0 or 256 (an old 12-byte header has no count and always all entries).
bool hasFullPalette(const Bytes &bmp)
{
    constexpr std::size_t kInfoHeaderAt = 14, kColoursUsedAt = 46;
    if (bmp.size() < kInfoHeaderAt + 4 || readU32(bmp, kInfoHeaderAt) < 40)
        return true;
    const std::uint32_t used = bmp.size() < kColoursUsedAt + 4 ? 0 : readU32(bmp, kColoursUsedAt);
    return used == 0 || used == 256;
}

Error addMultiBitmap(const std::string &name, bool compress, std::vector<PackedBitmap> &bitmaps)
{
    const auto path = findExisting(name);
    if (!path)
        return Error::FileNotFound;
    const auto bytes = readWhole(*path);
    if (!bytes)
        return Error::FileNotFound;
    const auto reader = MbmReader::open(*bytes);
    if (!reader.ok())
        return reader.error;
    for (std::uint32_t i = 0; i < reader.value.count(); ++i) {
        auto bitmap = reader.value.load(i);
        if (!bitmap.ok())
            return bitmap.error;
        bitmaps.push_back(packForStore(std::move(bitmap.value), compress));
    }
    return Error::None;
}

Error addPicture(const SourceArgument &parsed, const ColourIndex256 &index256, bool compress,
                 std::vector<PackedBitmap> &bitmaps)
{
    auto source = loadBmp(parsed.name, Error::FileNotFound);
    if (!source.ok())
        return source.error;
    Picture &picture = source.value.picture;
    if (parsed.depth == Depth::Colour32Alpha) {
        const auto alphaBytes = readSource(alphaName(parsed.name), Error::AlphaFileMissing);
        if (!alphaBytes.ok())
            return alphaBytes.error;
        auto alpha = decodeBmp(alphaBytes.value);
        if (!alpha.ok())
            return alpha.error;
        if (alpha.value.bitCount != 8)
            return Error::AlphaNotEightBit;
        if (!hasFullPalette(alphaBytes.value))
            return Error::BadSource;
        if (alpha.value.picture.width != picture.width || alpha.value.picture.height != picture.height)
            return Error::AlphaSizeMismatch;
        picture.alpha = alpha.value.indices;
        if (picture.alpha.empty())
            for (std::uint32_t c : alpha.value.picture.rgb)
                picture.alpha.push_back(static_cast<std::uint8_t>(c & 0xFF));
    }
    auto bitmap = encodePicture(picture, parsed.depth, index256);
    if (!bitmap.ok())
        return bitmap.error;
    bitmaps.push_back(packForStore(std::move(bitmap.value), compress));
    return Error::None;
}

// The SDK's converter opens its destination before it reads a source, so a destination in a
// missing folder fails first, with every source still listed as typed.
bool destinationFolderExists(const fs::path &destination)
{
    std::error_code ec;
    return destination.parent_path().empty() || fs::is_directory(destination.parent_path(), ec);
}

Error pack(const Invocation &inv, std::vector<std::string> &shown)
{
    std::unique_ptr<ColourIndex256> index256;
    if (inv.paletteFile) {
        const auto palette = loadPalette(*inv.paletteFile);
        if (!palette.ok())
            return palette.error;
        index256 = std::make_unique<ColourIndex256>(palette.value);
    } else {
        index256 = std::make_unique<ColourIndex256>(palette256());
    }
    if (inv.files.empty())
        return Error::SourceTargetMismatch;
    const fs::path destination = outputPath(inv.target);
    if (!destinationFolderExists(destination))
        return Error::BadDestination;

    // Each bitmap is compressed as soon as it is made: only the stored bytes are kept.
    const bool compress = inv.store == StoreType::FileStore ? !inv.uncompressed : inv.store == StoreType::CompressedRom;
    std::vector<PackedBitmap> bitmaps;
    bool repacking = false;
    for (std::size_t i = 0; i < inv.files.size(); ++i) {
        // /m must be the only source: whatever follows it stops the pack unread.
        if (repacking)
            return Error::InvalidBitmapMode;
        const SourceArgument parsed = parseSource(inv.files[i]);
        shown[i] = parsed.name;
        if (!parsed.validDepth)
            return Error::InvalidBitmapMode;
        if (parsed.multiBitmap && i > 0) {
            // After a bitmap, /m is read as a depth option, and an invalid one.
            shown[i] = invalidOptionName(inv.files[i]);
            return Error::InvalidBitmapMode;
        }
        repacking = parsed.multiBitmap;
        const Error e = parsed.multiBitmap ? addMultiBitmap(parsed.name, compress, bitmaps)
                                           : addPicture(parsed, *index256, compress, bitmaps);
        if (e != Error::None)
            return e;
    }

    Bytes out;
    if (inv.store == StoreType::FileStore) {
        out = writeFileStore(bitmaps);
    } else {
        auto rom = writeRomImage(bitmaps);
        if (!rom.ok())
            return rom.error;
        out = std::move(rom.value);
    }
    if (inv.headerFile && inv.headerFile->empty())
        return Error::BadDestination; // "/h" alone
    StagedFile mbmFile(destination, asBytes(out));
    if (!mbmFile.written())
        return Error::BadDestination;
    std::optional<StagedFile> headerFile;
    if (inv.headerFile) {
        std::vector<std::string> names;
        for (const std::string &file : inv.files)
            names.push_back(parseSource(file).name);
        headerFile.emplace(outputPath(*inv.headerFile), asBytes(mbgHeader(*inv.headerFile, names)));
        if (!headerFile->written())
            return Error::BadDestination;
    }
    if (!mbmFile.commit() || (headerFile && !headerFile->commit()))
        return Error::BadDestination;
    return Error::None;
}

Error unpack(const Invocation &inv)
{
    const Palette256 *palette = &palette256();
    Palette256 custom{};
    if (inv.paletteFile) {
        const auto loaded = loadPalette(*inv.paletteFile);
        if (!loaded.ok())
            return loaded.error;
        custom = loaded.value;
        palette = &custom;
    }
    const auto path = findExisting(inv.target);
    const auto bytes = path ? readWhole(*path) : std::nullopt;
    if (!bytes)
        return Error::FileNotFound;
    if (inv.files.empty())
        return Error::SourceTargetMismatch;
    const auto reader = MbmReader::open(*bytes);
    if (!reader.ok())
        return reader.error;
    for (std::size_t i = 0; i < inv.files.size(); ++i) {
        if (i >= reader.value.count())
            return Error::SourceTargetMismatch;
        const auto bitmap = reader.value.load(static_cast<std::uint32_t>(i));
        if (!bitmap.ok())
            return bitmap.error;
        if (!writeWhole(outputPath(inv.files[i]), writeBmp24(bitmap.value, *palette)))
            return Error::BadDestination;
        const bool withAlpha = bitmap.value.header.bpp == 32 && bitmap.value.header.colour != Colour;
        const Picture picture = withAlpha ? expandBitmap(bitmap.value, *palette) : Picture{};
        if (!picture.alpha.empty() && !writeWhole(outputPath(alphaName(inv.files[i])), writeBmpAlpha(picture)))
            return Error::BadDestination;
    }
    return Error::None;
}

std::string fileLines(const std::vector<std::string> &names, std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count && i < names.size(); ++i)
        text += "Bitmap file " + std::to_string(i + 1) + "\t: " + names[i] + "\n";
    return text;
}

std::string_view storeName(StoreType store)
{
    switch (store) {
    case StoreType::Rom:
        return "ROM image store";
    case StoreType::CompressedRom:
        return "Compressed ROM image store";
    default:
        return "File store";
    }
}

int finish(std::ostream &out, const std::string &report, Error error, bool quiet)
{
    if (!(quiet && error == Error::None))
        out << kBanner << report << message(error) << "\n";
    out.flush();
    return exitCode(error);
}

int runParsed(const Invocation &inv, std::ostream &out)
{
    if (inv.headerRefused)
        out << "Header file generation is not permitted with /m or -m\n";
    switch (inv.action) {
    case Action::Usage:
        out << kBanner
            << "Usage:\n"
               "  bmconv [/r|/s|/n] [/hHEADER] [/q] [/pPALETTE] out.mbm [OPT]a.bmp ... [OPT]z.bmp\n"
               "  bmconv [/r|/s|/n] [/q] [/pPALETTE] out.mbm /min.mbm\n"
               "  bmconv /u [/pPALETTE] in.mbm a.bmp ... z.bmp\n"
               "  bmconv /v in.mbm\n"
               "  bmconv commandfile\n"
               "OPT: /1 /2 /4 /8 (grey), /c4 /c8 /c12 /c16 /c24 /c32 /c32a (colour); default /2\n";
        return 0;
    case Action::List: {
        if (inv.error != Error::None) {
            out << kBanner << message(inv.error) << "\n";
            return exitCode(inv.error);
        }
        const auto path = findExisting(inv.target);
        const auto bytes = path ? readWhole(*path) : std::nullopt;
        if (!bytes) {
            out << kBanner << listingFailure(Error::FileNotFound);
            return exitCode(Error::FileNotFound);
        }
        Error error = Error::None;
        out << kBanner << listMbm(inv.target, *bytes, error);
        return exitCode(error);
    }
    case Action::Unpack: {
        std::string report = "Decompiling...\n";
        if (!inv.files.empty())
            report += "Epoc file: " + inv.target + "\n\n" + fileLines(inv.files, inv.reportedFiles);
        const Error error = inv.error != Error::None ? inv.error : unpack(inv);
        return finish(out, report, error, inv.quiet);
    }
    case Action::Pack: {
        std::vector<std::string> shown = inv.files;
        const Error error = inv.error != Error::None ? inv.error : pack(inv, shown);
        std::string report = "Compiling...\n";
        report += "Multiple bitmap store type: " + std::string(storeName(inv.store)) + "\n";
        if (!inv.storeConflict)
            report += "Epoc file: " + inv.target + "\n\n" + fileLines(shown, inv.reportedFiles);
        return finish(out, report, error, inv.quiet);
    }
    case Action::CommandFile:
        break;
    }
    return 0;
}

} // namespace

int run(const std::vector<std::string> &args, std::ostream &out)
{
    Invocation inv = parseArguments(args);
    if (inv.action != Action::CommandFile)
        return runParsed(inv, out);

    const auto path = findExisting(inv.target);
    const auto bytes = path ? readWhole(*path) : std::nullopt;
    bool unterminated = false;
    const auto tokens = bytes
        ? tokenizeCommandFile(std::string_view(reinterpret_cast<const char *>(bytes->data()), bytes->size()),
                              unterminated)
        : std::vector<std::string>{};
    if (tokens.empty()) {
        out << kBanner << message(Error::BadCommandFile) << "\n";
        return exitCode(Error::BadCommandFile);
    }
    if (tokens.size() == 1) {
        // A lone name packs nothing; a command file never names another command file.
        inv = Invocation{};
        inv.action = Action::Pack;
        inv.target = tokens[0];
    } else {
        inv = parseArguments(tokens);
    }
    if (unterminated && !inv.files.empty() && inv.reportedFiles == inv.files.size())
        --inv.reportedFiles;
    return runParsed(inv, out);
}

} // namespace bmconv
