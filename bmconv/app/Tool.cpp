#include "Tool.h"

#include "BmpReader.h"
#include "BmpWriter.h"
#include "ByteIO.h"
#include "CommandLine.h"
#include "FileNames.h"
#include "Listing.h"
#include "MbmFile.h"
#include "StoreWriter.h"
#include "formats/WholeFile.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace fs = std::filesystem;
using namespace bmconv;

namespace bmconv {

namespace {

const std::string kBanner = "\n\nPixmora bmconv version " PIXMORA_VERSION ".\n";

// Reads a whole file into `buffer`, reusing its memory: one read of the size the file has (a
// file that changes meanwhile reads as far as it goes).
bool readInto(const fs::path &path, Bytes &buffer)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat status
    {
    };
    bool ok = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    std::size_t done = 0;
    if (ok) {
        buffer.resize(static_cast<std::size_t>(status.st_size));
        while (done < buffer.size()) {
            const ssize_t n = ::read(descriptor, buffer.data() + done, buffer.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            done += std::size_t(n);
        }
    }
    ::close(descriptor);
    buffer.resize(done);
    return ok;
}

// A whole file read into memory taken from the system in one piece, its pages made present at
// once: a large .mbm costs one copy and no fault per page. One read of the size the file has; a
// file that changes meanwhile reads as far as it goes.
class FileBytes
{
public:
    explicit FileBytes(const fs::path &path)
    {
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0)
            return;
        struct stat status
        {
        };
        if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode))
            m_ok = take(descriptor, static_cast<std::size_t>(status.st_size));
        ::close(descriptor);
    }
    FileBytes(const FileBytes &) = delete;
    FileBytes &operator=(const FileBytes &) = delete;
    ~FileBytes()
    {
        if (m_data)
            ::munmap(m_data, m_capacity);
    }

    bool ok() const { return m_ok; }
    ByteView bytes() const { return m_data ? ByteView(m_data, m_size) : ByteView(); }

private:
    bool take(int descriptor, std::size_t size)
    {
        if (size == 0)
            return true;
        void *at = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (at == MAP_FAILED)
            return false;
        m_data = static_cast<std::uint8_t *>(at);
        m_capacity = size;
        while (m_size < size) {
            const ssize_t n = ::read(descriptor, m_data + m_size, size - m_size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return n == 0;
            m_size += std::size_t(n);
        }
        return true;
    }

    std::uint8_t *m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    bool m_ok = false;
};

std::optional<Bytes> readWhole(const fs::path &path)
{
    Bytes bytes;
    if (!readInto(path, bytes))
        return std::nullopt;
    return bytes;
}

// A file written beside its destination under a temporary name, renamed into place only when
// everything a run writes is complete: a failed run leaves no partial file and never touches
// an existing one.
using formats::StagedFile;

formats::ByteSpan asBytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t *>(text.data()), text.size()};
}

// An unpacked file: a new one is written in place, an existing one replaced whole.
bool writeOutput(const fs::path &path, const Bytes &bytes)
{
    return !formats::writeNewOrReplace(path, bytes);
}

// An empty name and a file that cannot be found or read all become BadCommandFile; faults in the
// palette text itself come back from parsePaletteFile unchanged.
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

// Reads a source into `buffer`; `missing` when it cannot be found or read.
Error readSource(const std::string &name, Error missing, Bytes &buffer)
{
    const auto path = findExisting(name);
    return path && readInto(*path, buffer) ? Error::None : missing;
}

// The SDK's converter takes an 8-bit alpha file only with all 256 palette entries: a
// colours-used count of 0 or 256 (an old 12-byte header has no count and always all entries).
bool hasFullPalette(const Bytes &bmp)
{
    // The info header follows the 14-byte file header and starts with its own size. Its
    // colours-used field lies 32 bytes in, hence 14 + 32 = 46.
    constexpr std::size_t kInfoHeaderAt = 14, kColoursUsedAt = 46;
    if (bmp.size() < kInfoHeaderAt + 4 || readU32(bmp, kInfoHeaderAt) < 40)
        return true;
    // A file that ends before the count is treated as having a count of 0.
    const std::uint32_t used = bmp.size() < kColoursUsedAt + 4 ? 0 : readU32(bmp, kColoursUsedAt);
    return used == 0 || used == 256;
}

// What one pack reuses from bitmap to bitmap: file bytes, pictures, the bitmap being written.
struct PackBuffers
{
    Bytes file;
    BmpSource source;
    Bytes alphaFile;
    BmpSource alpha;
    Bitmap bitmap;
};

// A pack's output, opened at its first source: a ROM image needs the number of slots first.
struct PackTarget
{
    fs::path destination;
    StoreLayout layout;
    bool compress;
    std::optional<StoreWriter> writer;

    StoreWriter &open(std::uint32_t slots)
    {
        if (!writer)
            writer.emplace(destination, layout, compress, slots);
        return *writer;
    }
};

// Every bitmap of an existing file, decoded and packed again. Slots that name one record name
// one record in the new file too, so that such a file costs its records, not its slots.
Error addMultiBitmap(const std::string &name, PackTarget &target, PackBuffers &buffers, StoreFault &detail)
{
    const auto path = findExisting(name);
    const std::optional<FileBytes> file = path ? std::optional<FileBytes>(std::in_place, *path) : std::nullopt;
    if (!file || !file->ok())
        return Error::FileNotFound;
    const auto reader = MbmReader::open(file->bytes());
    if (!reader.ok()) {
        detail = reader.fault;
        return reader.error;
    }
    StoreWriter &writer = target.open(reader.value.count());
    std::unordered_map<std::uint64_t, std::size_t> written; // record offset -> record in the new file
    for (std::uint32_t i = 0; i < reader.value.count(); ++i) {
        const auto record = reader.value.record(i);
        if (!record.ok()) {
            detail = record.fault;
            return record.error;
        }
        if (const auto known = written.find(record.value.at); known != written.end()) {
            writer.repeat(known->second);
            continue;
        }
        if (StoreFault fault = expandStored(record.value, i, buffers.bitmap)) {
            detail = fault;
            return fault.code;
        }
        if (const Error e = writer.add(buffers.bitmap); e != Error::None)
            return e;
        written.emplace(record.value.at, writer.records() - 1);
    }
    return Error::None;
}

// The alpha channel of a /c32a source from NAME-alpha.bmp, into picture.alpha.
Error addAlpha(const std::string &name, PackBuffers &buffers)
{
    if (const Error e = readSource(alphaName(name), Error::AlphaFileMissing, buffers.alphaFile); e != Error::None)
        return e;
    if (const Error e = decodeBmp(buffers.alphaFile, buffers.alpha); e != Error::None)
        return e;
    Picture &picture = buffers.source.picture;
    const Picture &alpha = buffers.alpha.picture;
    if (buffers.alpha.bitCount != 8)
        return Error::AlphaNotEightBit;
    // The SDK's converter compares the sizes before it looks at the palette.
    if (alpha.width != picture.width || alpha.height != picture.height)
        return Error::AlphaSizeMismatch;
    if (!hasFullPalette(buffers.alphaFile))
        return Error::BadSource;
    picture.alpha = buffers.alpha.indices;
    if (picture.alpha.empty())
        for (std::uint32_t c : alpha.rgb)
            picture.alpha.push_back(static_cast<std::uint8_t>(c & 0xFF));
    return Error::None;
}

Error addPicture(const SourceArgument &parsed, const ColourIndex256 &index256, std::uint32_t sources,
                 PackTarget &target, PackBuffers &buffers)
{
    if (const Error e = readSource(parsed.name, Error::FileNotFound, buffers.file); e != Error::None)
        return e;
    if (const Error e = decodeBmp(buffers.file, buffers.source); e != Error::None)
        return e;
    if (parsed.depth == Depth::Colour32Alpha) {
        if (const Error e = addAlpha(parsed.name, buffers); e != Error::None)
            return e;
    }
    if (const Error e = encodePicture(buffers.source.picture, parsed.depth, index256, buffers.bitmap); e != Error::None)
        return e;
    return target.open(sources).add(buffers.bitmap);
}

// The SDK's converter opens its destination before it reads a source, so a destination in a
// missing folder fails first, with every source still listed as typed.
bool destinationFolderExists(const fs::path &destination)
{
    // A bare file name has an empty parent, meaning the current folder, and passes without a look
    // at the disk. The error_code overload makes a failed lookup return false instead of throwing.
    std::error_code ec;
    return destination.parent_path().empty() || fs::is_directory(destination.parent_path(), ec);
}

Error pack(const Invocation &inv, std::vector<std::string> &shown, StoreFault &detail)
{
    // Without a source nothing is read, not even the palette.
    if (inv.files.empty())
        return Error::SourceTargetMismatch;
    std::unique_ptr<ColourIndex256> index256;
    if (inv.paletteFile) {
        const auto palette = loadPalette(*inv.paletteFile);
        if (!palette.ok())
            return palette.error;
        index256 = std::make_unique<ColourIndex256>(palette.value);
    } else {
        index256 = std::make_unique<ColourIndex256>(palette256());
    }
    const fs::path destination = outputPath(inv.target);
    if (!destinationFolderExists(destination))
        return Error::BadDestination;

    // Each bitmap is compressed into the output as soon as it is made.
    const bool compress = inv.store == StoreType::FileStore ? !inv.uncompressed : inv.store == StoreType::CompressedRom;
    PackTarget target{destination, inv.store == StoreType::FileStore ? StoreLayout::FileStore : StoreLayout::RomImage,
                      compress, std::nullopt};
    PackBuffers buffers;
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
        const Error e = parsed.multiBitmap
            ? addMultiBitmap(parsed.name, target, buffers, detail)
            : addPicture(parsed, *index256, static_cast<std::uint32_t>(inv.files.size()), target, buffers);
        if (e != Error::None)
            return e;
    }

    if (inv.headerFile && inv.headerFile->empty())
        return Error::BadDestination; // "/h" alone
    if (!target.writer || !target.writer->finish())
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
    if (!target.writer->commit() || (headerFile && !headerFile->commit()))
        return Error::BadDestination;
    return Error::None;
}

// The BMPs of one record, kept while later slots still name it.
struct UnpackedRecord
{
    Bytes picture;
    Bytes alpha;
};

Error unpack(const Invocation &inv, StoreFault &detail)
{
    if (inv.files.empty())
        return Error::SourceTargetMismatch;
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
    const std::optional<FileBytes> file = path ? std::optional<FileBytes>(std::in_place, *path) : std::nullopt;
    if (!file || !file->ok())
        return Error::FileNotFound;
    const auto reader = MbmReader::open(file->bytes());
    if (!reader.ok()) {
        detail = reader.fault;
        return reader.error;
    }
    // How many of the named slots each record serves: a record named again is expanded once,
    // and its BMPs kept only until its last slot is written.
    std::unordered_map<std::uint64_t, std::size_t> uses;
    for (std::uint32_t i = 0; i < inv.files.size() && i < reader.value.count(); ++i) {
        const auto offset = reader.value.offset(i);
        if (!offset.ok())
            break;
        ++uses[offset.value];
    }
    std::unordered_map<std::uint64_t, UnpackedRecord> kept;
    Bitmap bitmap;
    UnpackedRecord current;
    OutputNames names;
    auto write = [&names](const std::string &name, const Bytes &bytes) {
        const fs::path target = names.path(name);
        if (!writeOutput(target, bytes))
            return false;
        names.created(target);
        return true;
    };
    for (std::size_t i = 0; i < inv.files.size(); ++i) {
        if (i >= reader.value.count())
            return Error::SourceTargetMismatch;
        const auto record = reader.value.record(static_cast<std::uint32_t>(i));
        if (!record.ok()) {
            detail = record.fault;
            return record.error;
        }
        const std::uint64_t at = record.value.at;
        const UnpackedRecord *bmps = nullptr;
        if (const auto known = kept.find(at); known != kept.end()) {
            bmps = &known->second;
        } else {
            if (StoreFault fault = expandStored(record.value, static_cast<std::uint32_t>(i), bitmap)) {
                detail = fault;
                return fault.code;
            }
            writeBmp24(bitmap, *palette, current.picture);
            const bool withAlpha = bitmap.header.bpp == 32 && bitmap.header.colour != Colour;
            current.alpha = withAlpha ? writeBmpAlpha(expandBitmap(bitmap, *palette)) : Bytes{};
            bmps = uses[at] > 1 ? &kept.emplace(at, current).first->second : &current;
        }
        if (!write(inv.files[i], bmps->picture))
            return Error::BadDestination;
        if (!bmps->alpha.empty() && !write(alphaName(inv.files[i]), bmps->alpha))
            return Error::BadDestination;
        if (--uses[at] == 0)
            kept.erase(at);
    }
    return Error::None;
}

std::string fileLabel(std::size_t index)
{
    return "Bitmap file " + std::to_string(index + 1) + "\t: ";
}

// The report's source lines; where the SDK's converter meets an argument it removed, its output
// ends after the label.
std::string fileLines(const std::vector<std::string> &names, std::size_t count, bool breaks = false)
{
    std::string text;
    for (std::size_t i = 0; i < count && i < names.size(); ++i)
        text += fileLabel(i) + names[i] + "\n";
    if (breaks)
        text += fileLabel(std::min(count, names.size()));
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

// Our own detail on a damaged file, after the report it explains: on its own stream, so that
// the report stays the SDK's.
void explain(std::ostream *detail, const StoreFault &fault)
{
    if (detail && fault)
        *detail << "bmconv: " << describe(fault) << std::endl;
}

int finish(std::ostream &out, const std::string &report, Error error, bool quiet, std::ostream *detail,
           const StoreFault &fault, bool reportBroken = false)
{
    if (!(quiet && error == Error::None))
        out << kBanner << report << (reportBroken ? std::string() : std::string(message(error)) + "\n");
    out.flush();
    explain(detail, fault);
    return exitCode(error);
}

int runParsed(const Invocation &inv, std::ostream &out, std::ostream *detail)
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
        const std::optional<FileBytes> file = path ? std::optional<FileBytes>(std::in_place, *path) : std::nullopt;
        if (!file || !file->ok()) {
            out << kBanner << listingFailure(Error::FileNotFound);
            return exitCode(Error::FileNotFound);
        }
        StoreFault fault;
        out << kBanner << listMbm(inv.target, file->bytes(), fault);
        out.flush();
        explain(detail, fault);
        return exitCode(fault.code);
    }
    case Action::Unpack: {
        std::string report = "Decompiling...\n";
        if (!inv.files.empty() || inv.reportNamesFile)
            report += "Epoc file: " + inv.target + "\n\n" + fileLines(inv.files, inv.reportedFiles);
        StoreFault fault;
        const Error error = inv.error != Error::None ? inv.error : unpack(inv, fault);
        return finish(out, report, error, inv.quiet, detail, fault);
    }
    case Action::Pack: {
        std::vector<std::string> shown = inv.files;
        StoreFault fault;
        const Error error = inv.error != Error::None ? inv.error : pack(inv, shown, fault);
        std::string report = "Compiling...\n";
        report += "Multiple bitmap store type: " + std::string(storeName(inv.store)) + "\n";
        if (!inv.storeConflict) {
            if (inv.targetGiven)
                report += "Epoc file: " + inv.target + "\n\n";
            report += fileLines(shown, inv.reportedFiles, inv.reportBreaks);
        }
        return finish(out, report, error, inv.quiet, detail, fault, inv.reportBreaks && !inv.storeConflict);
    }
    case Action::CommandFile:
        break;
    }
    return 0;
}

} // namespace

int run(const std::vector<std::string> &args, std::ostream &out, std::ostream *detail)
{
    Invocation inv = parseArguments(args);
    if (inv.action != Action::CommandFile)
        return runParsed(inv, out, detail);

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
    // A command file never names another command file: a lone name is a pack of nothing.
    return runParsed(parseCommandFile(tokens, unterminated), out, detail);
}

} // namespace bmconv
