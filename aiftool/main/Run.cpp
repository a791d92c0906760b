#include "Run.h"

#include "binary/BinaryIconFile.h"
#include "common/FileIo.h"
#include "multibitmap/MultiBitmap.h"
#include "multibitmap/StoreRecords.h"
#include "source/SourceReader.h"
#include "source/SourceWriter.h"
#include "formats/WholeFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

namespace aiftool {

namespace {

namespace fs = std::filesystem;

constexpr const char *kHelp =
    "Usage: aiftool [--epoc-r5] NAME [BITMAPS.mbm]\n"
    "       aiftool --decompile ICONFILE.aif NAME\n"
    "\n"
    "Builds NAME.aif from the RESOURCE AIF_DATA of NAME.rss and the bitmaps of BITMAPS.mbm:\n"
    "bitmaps 1 and 2 are the picture and mask of icon 1, 3 and 4 of icon 2, and so on, the\n"
    "application's num_icons first, then each view's. Without icons no bitmap file is needed.\n"
    "\n"
    "  --epoc-r5    an 8-bit icon file for EPOC Release 5 instead of a Unicode one\n"
    "               (a source can also say so with a line \"// aiftool: epoc-r5\" at its top)\n"
    "  --decompile  take ICONFILE.aif apart into NAME.rss and NAME.mbm, which build it back\n"
    "  --help       show this text\n"
    "  --version    show the version\n"
    "\n"
    "Exit status: 0 done, 1 wrong command line, 2 an input cannot be read, 3 an input is wrong\n"
    "or damaged, 4 an output cannot be written.\n";

struct CommandLine
{
    bool decompile = false;
    bool epocR5 = false;
    bool help = false;
    bool version = false;
    std::vector<std::string> names;
};

struct UsageError
{
    std::string text;
};

CommandLine parse(const std::vector<std::string> &args)
{
    CommandLine line;
    bool options = true;
    for (const auto &arg : args) {
        if (options && arg == "--") {
            options = false;
        } else if (options && arg == "--decompile") {
            line.decompile = true;
        } else if (options && arg == "--epoc-r5") {
            line.epocR5 = true;
        } else if (options && (arg == "--help" || arg == "-h")) {
            line.help = true;
        } else if (options && arg == "--version") {
            line.version = true;
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            throw UsageError{"unknown option " + arg};
        } else {
            line.names.push_back(arg);
        }
    }
    if (line.help || line.version)
        return line;
    if (line.decompile && line.epocR5)
        throw UsageError{"--epoc-r5 is for building; --decompile finds out the kind of the icon file itself"};
    if (line.decompile && line.names.size() != 2)
        throw UsageError{"--decompile needs an icon file and a NAME for the .rss and .mbm to write"};
    if (!line.decompile && (line.names.empty() || line.names.size() > 2))
        throw UsageError{"needs NAME (for NAME.rss) and, when there are icons, a bitmap file"};
    return line;
}

// NAME or NAME.rss, without the extension.
std::string baseName(const std::string &name)
{
    if (name.size() > 4) {
        std::string extension = name.substr(name.size() - 4);
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (extension == ".rss")
            return name.substr(0, name.size() - 4);
    }
    return name;
}

std::string writeProblemText(const formats::Error &error)
{
    switch (error.code) {
    case formats::ErrorCode::NotRegularFile:
        return "not a regular file";
    case formats::ErrorCode::WriteProtected:
        return "the file is write-protected";
    default:
        return error.detail;
    }
}

std::string plural(std::size_t count, const std::string &word)
{
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

class Runner
{
public:
    Runner(std::ostream &out, std::ostream &err)
        : m_out(out)
        , m_err(err)
    { }

    int build(const CommandLine &line)
    {
        const std::string base = baseName(line.names[0]);
        const std::string rssName = line.names[0] == base ? base + ".rss" : line.names[0];
        auto text = aiftool::readTextFile(rssName);
        if (!text)
            return fail(kExitUnreadable, rssName + ": error: cannot read the file");
        const auto reading = aiftool::readSourceText(std::move(*text), rssName, {line.epocR5, {}});
        for (const auto &warning : reading.warnings)
            m_err << warning.text("warning") << "\n";
        if (!reading.file)
            return fail(kExitBadInput, reading.error->text());
        const aiftool::SourceFile &source = *reading.file;

        std::vector<Bytes> records;
        if (line.names.size() == 2) {
            const auto read = readBitmaps(line.names[1]);
            if (!read)
                return m_status;
            records = *read;
        }
        const std::size_t needed = source.fields.bitmapCount();
        if (records.size() != needed)
            return fail(line.names.size() == 2 ? kExitBadInput : kExitUsage,
                        countMismatch(source, line, records.size()));

        const std::string aifName = base + ".aif";
        const auto built = buildIconFile(source.fields, records);
        if (!built)
            return fail(kExitBadInput, aifName + ": error: cannot be built: " + built.reason());
        if (const auto problem = tessaro::writeWholeFile(aifName, built.value()))
            return fail(kExitUnwritable,
                        aifName + ": error: cannot write the file: " + problem->text(tessaro::Language::English));
        const auto &fields = source.fields;
        m_out << "aiftool: wrote " << aifName << " (" << (fields.layout.epocR5 ? "EPOC R5, 8-bit" : "Unicode") << "; "
              << plural(fields.iconCount, "icon") << ", " << plural(fields.captions.size(), "caption") << ", "
              << plural(fields.dataTypes.size(), "data type") << ", " << plural(fields.views.size(), "view") << ")\n";
        return kExitOk;
    }

    int decompile(const CommandLine &line)
    {
        const std::string &iconName = line.names[0];
        const auto file = tessaro::readWholeFile(iconName);
        if (!file)
            return fail(kExitUnreadable, iconName + ": error: cannot read the file");
        const auto parts = takeApart(*file);
        if (!parts)
            return fail(kExitBadInput, iconName + ": error: cannot be taken apart: " + parts.reason());

        const std::string base = baseName(line.names[1]);
        const std::string rssName = base + ".rss";
        const std::string mbmName = base + ".mbm";
        const std::string stem = fs::path(base).filename().string();
        std::vector<std::string> notes = {"Taken apart by aiftool --decompile from "
                                              + fs::path(iconName).filename().string() + ".",
                                          "Build it back with: aiftool " + stem + " " + stem + ".mbm"};
        if (parts.value().resourceBased)
            notes.push_back(
                "The icon file was resource-based; this source builds a classic one with the same fields and bitmaps.");
        const std::string source = aiftool::writeSource(parts.value().fields, notes);
        std::vector<tessaro::ByteSpan> spans(parts.value().records.begin(), parts.value().records.end());
        const auto bitmaps = tessaro::writeMultiBitmap(spans);
        if (!bitmaps)
            return fail(kExitBadInput,
                        iconName + ": error: " + tessaro::describe(bitmaps.error(), tessaro::Language::English));

        // Both files or neither: each is staged beside its place first.
        for (const auto &name : {rssName, mbmName}) {
            if (const auto problem = formats::destinationProblem(name))
                return fail(kExitUnwritable, name + ": error: cannot write the file: " + writeProblemText(*problem));
        }
        const std::vector<std::uint8_t> sourceBytes(source.begin(), source.end());
        formats::StagedFile stagedSource(rssName, sourceBytes);
        formats::StagedFile stagedBitmaps(mbmName, bitmaps.value());
        for (auto *staged : {&stagedSource, &stagedBitmaps}) {
            if (!staged->written())
                return fail(kExitUnwritable,
                            (staged == &stagedSource ? rssName : mbmName)
                                + ": error: cannot write the file: " + writeProblemText(*staged->problem()));
        }
        if (!stagedSource.commit() || !stagedBitmaps.commit())
            return fail(kExitUnwritable, base + ": error: cannot put the files in place");
        m_out << "aiftool: wrote " << rssName << " and " << mbmName << " ("
              << plural(parts.value().records.size(), "bitmap") << "); build it back with: aiftool " << base << " "
              << mbmName << "\n";
        return kExitOk;
    }

private:
    int fail(int status, const std::string &message)
    {
        m_err << message << "\n";
        m_status = status;
        return status;
    }

    std::optional<std::vector<Bytes>> readBitmaps(const std::string &name)
    {
        const auto file = tessaro::readWholeFile(name);
        if (!file) {
            fail(kExitUnreadable, name + ": error: cannot read the file");
            return std::nullopt;
        }
        auto records = tessaro::readStoreRecords(*file);
        if (!records) {
            fail(kExitBadInput,
                 name + ": error: not a multi-bitmap file aiftool can read: "
                     + tessaro::describe(records.error(), tessaro::Language::English));
            return std::nullopt;
        }
        return std::move(records.value());
    }

    static std::string countMismatch(const aiftool::SourceFile &source, const CommandLine &line, std::size_t held)
    {
        const auto &fields = source.fields;
        const aiftool::SourceError at{source.iconCountAt, ""};
        const bool views = fields.bitmapCount() != 2u * fields.iconCount;
        std::string message = at.text() + "num_icons = " + std::to_string(fields.iconCount)
            + (views ? " and the views' icons ask for " : " asks for ");
        message += plural(fields.bitmapCount(), "bitmap") + " (a picture and a mask for each icon), ";
        if (line.names.size() < 2)
            return message + "and no bitmap file is given";
        return message + "and " + line.names[1] + " holds " + std::to_string(held);
    }

    std::ostream &m_out;
    std::ostream &m_err;
    int m_status = kExitOk;
};

} // namespace

int runAiftool(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    CommandLine line;
    try {
        line = parse(args);
    } catch (const UsageError &usage) {
        err << "aiftool: " << usage.text << "\nTry 'aiftool --help' for more.\n";
        return kExitUsage;
    }
    if (line.help) {
        out << kHelp;
        return kExitOk;
    }
    if (line.version) {
        out << "aiftool " << PIXMORA_VERSION << " (Pixmora)\n";
        return kExitOk;
    }
    Runner runner(out, err);
    return line.decompile ? runner.decompile(line) : runner.build(line);
}

} // namespace aiftool
