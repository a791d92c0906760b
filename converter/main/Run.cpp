#include "Run.h"

#include "../common/FileIo.h"
#include "../convert/Convert.h"
#include "../convert/Splice.h"
#include "../multibitmap/StoreRecords.h"

#include <initializer_list>
#include <optional>

namespace tessaro {

namespace {

struct Options {
    std::string icon;      // -i: icon file, also the template
    std::string bitmapOut; // -s: multi-bitmap to write
    std::string bitmapIn;  // -l: multi-bitmap to pack
    std::string newIcon;   // -o: new icon file

    // A run of its own: a multi-bitmap file put together from two.
    std::string keptFrom;  // -k: the multi-bitmap as it was opened
    std::string packed;    // -p: the multi-bitmap packed anew from the edited pictures
    std::string unchanged; // -u: numbers of the bitmaps to take from -k
    std::string merged;    // -m: the multi-bitmap to write

    // One of the four is enough to choose the splice, even an incomplete set, so that runSplice
    // can say what is missing instead of the converter complaining about -i.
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
        case 'i': options.icon = std::move(value); break;
        case 's': options.bitmapOut = std::move(value); break;
        case 'l': options.bitmapIn = std::move(value); break;
        case 'o': options.newIcon = std::move(value); break;
        case 'k': options.keptFrom = std::move(value); break;
        case 'p': options.packed = std::move(value); break;
        case 'u': options.unchanged = std::move(value); break;
        case 'm': options.merged = std::move(value); break;
        default: break;
        }
    }
    return options;
}

const std::string kStopped = " Работа программы прекращена !!!";
const std::string kNotCreated = " Aif файл не будет создан !!!";
const std::string kMbmNotCreated = " mbm файл не будет создан !!!";

// A space and the file name in double quotation marks, as every file line starts.
std::string quote(const std::string &name)
{
    return " \"" + name + "\"";
}

class Console {
public:
    explicit Console(std::ostream &out) : m_out(out) {}

    void line(const std::string &text = {}) { m_out << text << '\n'; }
    void blank() { line(); }
    void quoted(const std::string &name, const char *tail) { line(quote(name) + tail); }

    // The first failure decides the exit status.
    void failed(int status)
    {
        // Once set, the status is not replaced. If extraction fails with kExitBadInput and a later
        // write fails too, the run still ends with kExitBadInput.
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
    int m_status = kExitOk;
};

void printBanner(Console &console)
{
    console.blank();
    console.blank();
    console.line("Tessaro 1.01");
    console.line(" Конвертер иконок: Aif файл <-> mbm файл");
}

void printHelp(Console &console)
{
    console.blank();
    console.line(" --------");
    console.line(" Параметры:");
    console.line(" -i{Имя Aif файла для редактирования}");
    console.line(" -s{Имя mbm файла сохраняемого из редактирумой иконки}");
    console.line(" -l{Имя mbm файла, который будет запакован в новый Aif файл}");
    console.line(" -o{Имя нового Aif файла (после редактирования)}");
}

// The count of a resource-based icon file lives in its resource, which is kept as it is.
std::string countMismatch(const std::string &bitmapName, std::size_t given, std::size_t held)
{
    return " Число рисунков в" + quote(bitmapName) + " (" + std::to_string(given)
        + ") не равно числу рисунков в Aif файле в виде ресурса (" + std::to_string(held) + ") !!!";
}

bool writeOutput(Console &console, const std::string &name, ByteSpan bytes)
{
    if (const auto problem = writeWholeFile(name, bytes)) {
        console.problem({" Ошибка записи файла !!!", " \"" + name + "\": " + *problem}, kExitUnwritable);
        return false;
    }
    console.blank();
    console.quoted(name, " файл создан !!!");
    return true;
}

// Reads one input of a splice as file-store records; prints the problem and returns nullopt
// when the file cannot be read or is damaged.
std::optional<std::vector<Bytes>> loadRecords(Console &console, const std::string &name)
{
    const auto bytes = readWholeFile(name);
    if (!bytes) {
        console.problem({" Ошибка загрузки mbm файла !!! ", quote(name) + " файл не найден !!!", kMbmNotCreated}, kExitUnreadable);
        return std::nullopt;
    }
    console.blank();
    console.quoted(name, " файл открыт !!!");
    auto records = readStoreRecords(*bytes);
    if (!records) {
        console.problem({" mbm файл повреждён или не поддерживается !!!", quote(name) + ": " + describe(records.error()), kMbmNotCreated},
                        kExitBadInput);
        return std::nullopt;
    }
    return std::move(records).value();
}

// -kOPENED -pPACKED -mMERGED [-uLIST]: MERGED.mbm takes bitmap n from OPENED.mbm when LIST
// names n, else from PACKED.mbm. Nothing is written unless both hold as many bitmaps and LIST
// names none beyond them.
int runSplice(Console &console, const Options &options)
{
    if (options.convert()) {
        console.problem({" Параметры -k, -p, -u, -m не совмещаются с -i, -s, -l, -o !!!", kMbmNotCreated}, kExitUsage);
        return console.status();
    }
    if (options.keptFrom.empty() || options.packed.empty() || options.merged.empty()) {
        console.problem({" Указана не вся информация !!!", kMbmNotCreated}, kExitUsage);
        return console.status();
    }
    const auto unchanged = parseNumberList(options.unchanged);
    if (!unchanged) {
        console.problem({" Неверный список неизменённых рисунков: \"" + options.unchanged + "\" !!!", kMbmNotCreated}, kExitUsage);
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
    if (kept->size() != packed->size()) {
        console.problem({" Число рисунков в" + quote(packedName) + " (" + std::to_string(packed->size()) + ") не равно числу рисунков в"
                             + quote(keptName) + " (" + std::to_string(kept->size()) + ") !!!",
                         kMbmNotCreated},
                        kExitBadInput);
        return console.status();
    }
    if (highestNumber(*unchanged) > kept->size()) {
        console.problem({" Рисунка " + std::to_string(highestNumber(*unchanged)) + " нет в" + quote(keptName) + " !!!", kMbmNotCreated},
                        kExitBadInput);
        return console.status();
    }
    const auto merged = spliceRecords(*kept, *packed, *unchanged);
    if (!merged) {
        console.problem({" mbm файл не может быть собран !!!", " " + describe(merged.error()), kMbmNotCreated}, kExitBadInput);
        return console.status();
    }
    writeOutput(console, options.merged + ".mbm", merged.value());
    return console.status();
}

} // namespace

int runConverter(const std::vector<std::string> &args, std::ostream &out)
{
    Console console(out);
    printBanner(console);

    Options options = parseOptions(args);
    if (options.splice())
        return runSplice(console, options);
    bool fatal = false;
    if (options.icon.empty()) {
        console.blank();
        console.line(" ОШИБКА 1!!! Не указано имя редактируемого Aif файла!!!!");
        fatal = true;
    }
    if (options.newIcon.empty() && options.bitmapIn.empty() && options.bitmapOut.empty()) {
        console.blank();
        console.line(" ОШИБКА 2!!! Не указана необходимая информация!!!!");
        fatal = true;
    } else if (options.newIcon.empty() != options.bitmapIn.empty()) {
        options.newIcon.clear();
        options.bitmapIn.clear();
        console.problem({" Указана не вся информация !!!", kNotCreated}, kExitUsage);
    }
    if (fatal) {
        printHelp(console);
        return kExitUsage;
    }

    const std::string iconName = options.icon + ".aif";
    const auto iconBytes = readWholeFile(iconName);
    if (!iconBytes) {
        console.problem({" Ошибка загрузки Aif файла !!! ", quote(iconName) + " файл не найден !!!", kStopped},
                        kExitUnreadable);
        return console.status();
    }
    console.blank();
    console.quoted(iconName, " файл открыт !!!");

    const auto layout = readIconFile(*iconBytes);
    if (!layout) {
        console.problem({" Aif файл повреждён или не поддерживается !!!",
                         quote(iconName) + ": " + describe(layout.error()), kStopped},
                        kExitBadInput);
        return console.status();
    }

    if (!options.bitmapOut.empty()) {
        const auto extracted = extractIcons(*iconBytes, layout.value());
        if (!extracted) {
            console.problem({" mbm файл не может быть создан !!!", " " + describe(extracted.error())}, kExitBadInput);
        } else {
            writeOutput(console, options.bitmapOut + ".mbm", extracted.value());
        }
    }

    std::optional<Bytes> bitmapBytes;
    const std::string bitmapName = options.bitmapIn + ".mbm";
    if (!options.bitmapIn.empty()) {
        bitmapBytes = readWholeFile(bitmapName);
        if (!bitmapBytes) {
            console.problem({" Ошибка загрузки mbm файла !!! ", quote(bitmapName) + " файл не найден !!!"},
                            kExitUnreadable);
            return console.status();
        }
        console.blank();
        console.quoted(bitmapName, " файл открыт !!!");
    }

    // A resource-based file keeps its captions inside the resource, which is not read.
    if (!layout.value().resource && layout.value().captionCount() == 0)
        console.line("строк нету");

    if (bitmapBytes) {
        const auto bitmaps = readMultiBitmap(*bitmapBytes);
        if (!bitmaps) {
            console.problem({" mbm файл повреждён или не поддерживается !!!",
                             quote(bitmapName) + ": " + describe(bitmaps.error()), kNotCreated},
                            kExitBadInput);
            return console.status();
        }
        const auto packed = packIcons(*iconBytes, layout.value(), *bitmapBytes, bitmaps.value());
        if (!packed) {
            const std::string detail = packed.error().code == ErrorCode::BitmapCount
                ? countMismatch(bitmapName, bitmaps.value().records.size(), layout.value().resource->records.size())
                : quote(bitmapName) + ": " + describe(packed.error());
            console.problem({" Aif файл не может быть собран !!!", detail, kNotCreated}, kExitBadInput);
            return console.status();
        }
        if (packed.value().droppedLastPicture) {
            console.blank();
            console.line(" Последний рисунок в" + quote(bitmapName) + " без маски и пропущен !!!");
        }
        writeOutput(console, options.newIcon + ".aif", packed.value().file);
    }
    return console.status();
}

} // namespace tessaro
