#include "Run.h"

#include "../common/FileIo.h"
#include "../convert/Convert.h"
#include "../convert/Splice.h"
#include "../multibitmap/StoreRecords.h"
#include "Messages.h"

#include <initializer_list>
#include <optional>

namespace tessaro {

namespace {

struct Options
{
    std::string icon;      // -i: icon file, also the template
    std::string bitmapOut; // -s: multi-bitmap to write
    std::string bitmapIn;  // -l: multi-bitmap to pack
    std::string newIcon;   // -o: new icon file

    // A run of its own: a multi-bitmap file put together from two.
    std::string keptFrom;  // -k: the multi-bitmap as it was opened
    std::string packed;    // -p: the multi-bitmap packed anew from the edited pictures
    std::string unchanged; // -u: numbers of the bitmaps to take from -k
    std::string merged;    // -m: the multi-bitmap to write

    bool splice() const { return !keptFrom.empty() || !packed.empty() || !unchanged.empty() || !merged.empty(); }
    bool convert() const { return !icon.empty() || !bitmapOut.empty() || !bitmapIn.empty() || !newIcon.empty(); }
};

// The letter is the second character of an argument, lower case only; the first character is
// not looked at. A later argument for the same letter wins; a bare letter counts as absent.
Options parseOptions(const std::vector<std::string> &args)
{
    Options options;
    for (const auto &arg : args) {
        if (arg.size() < 2)
            continue;
        std::string value = arg.substr(2);
        switch (arg[1]) {
        case 'i':
            options.icon = std::move(value);
            break;
        case 's':
            options.bitmapOut = std::move(value);
            break;
        case 'l':
            options.bitmapIn = std::move(value);
            break;
        case 'o':
            options.newIcon = std::move(value);
            break;
        case 'k':
            options.keptFrom = std::move(value);
            break;
        case 'p':
            options.packed = std::move(value);
            break;
        case 'u':
            options.unchanged = std::move(value);
            break;
        case 'm':
            options.merged = std::move(value);
            break;
        default:
            break;
        }
    }
    return options;
}

class Console
{
public:
    Console(std::ostream &out, Language language)
        : m_out(out)
        , m_say(language)
    { }

    const Messages &say() const { return m_say; }
    void line(std::string_view text = {}) { m_out << text << '\n'; }
    void line(Line id) { line(m_say[id]); }
    std::string text(Line id) const { return std::string(m_say[id]); }
    void blank() { line(std::string_view()); }

    // The first failure decides the exit status.
    void failed(int status)
    {
        if (m_status == kExitOk)
            m_status = status;
    }

    // An empty line, then the lines of one problem.
    void problem(std::initializer_list<std::string> lines, int status)
    {
        blank();
        for (const auto &text : lines)
            line(text);
        failed(status);
    }
    int status() const { return m_status; }

private:
    std::ostream &m_out;
    Messages m_say;
    int m_status = kExitOk;
};

void printBanner(Console &console)
{
    console.blank();
    console.blank();
    console.line("Tessaro " PIXMORA_VERSION);
    console.line(Line::Tagline);
}

void printHelp(Console &console)
{
    console.blank();
    for (const Line id : {Line::HelpRule, Line::HelpHeading, Line::HelpIcon, Line::HelpBitmapOut, Line::HelpBitmapIn,
                          Line::HelpNewIcon})
        console.line(id);
}

bool writeOutput(Console &console, const std::string &name, ByteSpan bytes)
{
    if (const auto problem = writeWholeFile(name, bytes)) {
        console.problem({console.text(Line::WriteFailed), console.say().unwritable(name, *problem)}, kExitUnwritable);
        return false;
    }
    console.blank();
    console.line(console.say().created(name));
    return true;
}

// Reads one input of a splice as file-store records; prints the problem and returns nullopt
// when the file cannot be read or is damaged.
std::optional<std::vector<Bytes>> loadRecords(Console &console, const std::string &name)
{
    const auto bytes = readWholeFile(name);
    if (!bytes) {
        console.problem(
            {console.text(Line::MbmLoadFailed), console.say().notFound(name), console.text(Line::MbmNotCreated)},
            kExitUnreadable);
        return std::nullopt;
    }
    console.blank();
    console.line(console.say().opened(name));
    auto records = readStoreRecords(*bytes);
    if (!records) {
        console.problem({console.text(Line::MbmDamaged), console.say().malformed(name, records.error()),
                         console.text(Line::MbmNotCreated)},
                        kExitBadInput);
        return std::nullopt;
    }
    return std::move(records).value();
}

// -kOPENED -pPACKED -mMERGED [-uLIST]: MERGED.mbm takes bitmap n from OPENED.mbm when LIST
// names n (bitmap m with "n=m"), else from PACKED.mbm. Nothing is written unless both hold as
// many bitmaps (or LIST says where each comes from) and LIST names none beyond them.
int runSplice(Console &console, const Options &options)
{
    if (options.convert()) {
        console.problem({console.text(Line::SpliceMixedWithConvert), console.text(Line::MbmNotCreated)}, kExitUsage);
        return console.status();
    }
    if (options.keptFrom.empty() || options.packed.empty() || options.merged.empty()) {
        console.problem({console.text(Line::Incomplete), console.text(Line::MbmNotCreated)}, kExitUsage);
        return console.status();
    }
    const auto unchanged = parseNumberList(options.unchanged);
    if (!unchanged) {
        console.problem({console.say().badUnchangedList(options.unchanged), console.text(Line::MbmNotCreated)},
                        kExitUsage);
        return console.status();
    }

    const std::string keptName = options.keptFrom + ".mbm";
    const std::string packedName = options.packed + ".mbm";
    const auto kept = loadRecords(console, keptName);
    if (!kept)
        return console.status();
    const auto packed = loadRecords(console, packedName);
    if (!packed)
        return console.status();
    if (kept->size() != packed->size() && !movesBitmaps(*unchanged)) {
        console.problem({console.say().spliceCountMismatch(packedName, packed->size(), keptName, kept->size()),
                         console.text(Line::MbmNotCreated)},
                        kExitBadInput);
        return console.status();
    }
    // A number of the merged file beyond the packed one, or one taken beyond the opened one.
    const auto missing = [&](std::uint64_t number, const std::string &name) {
        console.problem({console.say().missingBitmap(number, name), console.text(Line::MbmNotCreated)}, kExitBadInput);
        return console.status();
    };
    if (highestNumber(*unchanged) > packed->size())
        return missing(highestNumber(*unchanged), movesBitmaps(*unchanged) ? packedName : keptName);
    if (highestSource(*unchanged) > kept->size())
        return missing(highestSource(*unchanged), keptName);
    const auto merged = spliceRecords(*kept, *packed, *unchanged);
    if (!merged) {
        console.problem({console.text(Line::MbmNotAssembled), console.say().error(merged.error()),
                         console.text(Line::MbmNotCreated)},
                        kExitBadInput);
        return console.status();
    }
    writeOutput(console, options.merged + ".mbm", merged.value());
    return console.status();
}

} // namespace

int runConverter(const std::vector<std::string> &args, std::ostream &out, Language language)
{
    Console console(out, language);
    printBanner(console);

    Options options = parseOptions(args);
    if (options.splice())
        return runSplice(console, options);
    bool fatal = false;
    if (options.icon.empty()) {
        console.blank();
        console.line(Line::NoIconName);
        fatal = true;
    }
    if (options.newIcon.empty() && options.bitmapIn.empty() && options.bitmapOut.empty()) {
        console.blank();
        console.line(Line::NothingToDo);
        fatal = true;
    } else if (options.newIcon.empty() != options.bitmapIn.empty()) {
        options.newIcon.clear();
        options.bitmapIn.clear();
        console.problem({console.text(Line::Incomplete), console.text(Line::AifNotCreated)}, kExitUsage);
    }
    if (fatal) {
        printHelp(console);
        return kExitUsage;
    }

    const std::string iconName = options.icon + ".aif";
    const auto iconBytes = readWholeFile(iconName);
    if (!iconBytes) {
        console.problem(
            {console.text(Line::AifLoadFailed), console.say().notFound(iconName), console.text(Line::Stopped)},
            kExitUnreadable);
        return console.status();
    }
    console.blank();
    console.line(console.say().opened(iconName));

    const auto layout = readIconFile(*iconBytes);
    if (!layout) {
        console.problem({console.text(Line::AifDamaged), console.say().malformed(iconName, layout.error()),
                         console.text(Line::Stopped)},
                        kExitBadInput);
        return console.status();
    }

    if (!options.bitmapOut.empty()) {
        const auto extracted = extractIcons(*iconBytes, layout.value());
        if (!extracted) {
            console.problem({console.text(Line::MbmNotExtracted), console.say().error(extracted.error())},
                            kExitBadInput);
        } else {
            writeOutput(console, options.bitmapOut + ".mbm", extracted.value());
        }
    }

    std::optional<Bytes> bitmapBytes;
    const std::string bitmapName = options.bitmapIn + ".mbm";
    if (!options.bitmapIn.empty()) {
        bitmapBytes = readWholeFile(bitmapName);
        if (!bitmapBytes) {
            console.problem({console.text(Line::MbmLoadFailed), console.say().notFound(bitmapName)}, kExitUnreadable);
            return console.status();
        }
        console.blank();
        console.line(console.say().opened(bitmapName));
    }

    // A resource-based file keeps its captions inside the resource, which is not read.
    if (!layout.value().resource && layout.value().captionCount() == 0)
        console.line(Line::NoCaptions);

    if (bitmapBytes) {
        const auto bitmaps = readMultiBitmapFile(*bitmapBytes);
        if (!bitmaps) {
            console.problem({console.text(Line::MbmDamaged), console.say().malformed(bitmapName, bitmaps.error()),
                             console.text(Line::AifNotCreated)},
                            kExitBadInput);
            return console.status();
        }
        const auto packed = packIcons(*iconBytes, layout.value(), *bitmapBytes, bitmaps.value());
        if (!packed) {
            const std::string detail = packed.error().code == ErrorCode::BitmapCount
                ? console.say().resourceCountMismatch(bitmapName, bitmaps.value().records.size(),
                                                      layout.value().resource->records.size())
                : console.say().malformed(bitmapName, packed.error());
            console.problem({console.text(Line::AifNotAssembled), detail, console.text(Line::AifNotCreated)},
                            kExitBadInput);
            return console.status();
        }
        if (packed.value().droppedLastPicture) {
            console.blank();
            console.line(console.say().lastPictureDropped(bitmapName));
        }
        writeOutput(console, options.newIcon + ".aif", packed.value().file);
    }
    return console.status();
}

} // namespace tessaro
