#include "Run.h"

#include "../common/FileIo.h"
#include "../convert/Convert.h"

#include <initializer_list>
#include <optional>

namespace tessaro {

namespace {

struct Options {
    std::string icon;      // -i: icon file, also the template
    std::string bitmapOut; // -s: multi-bitmap to write
    std::string bitmapIn;  // -l: multi-bitmap to pack
    std::string newIcon;   // -o: new icon file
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
        default: break;
        }
    }
    return options;
}

const std::string kStopped = " Работа программы прекращена !!!";
const std::string kNotCreated = " Aif файл не будет создан !!!";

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

} // namespace

int runConverter(const std::vector<std::string> &args, std::ostream &out)
{
    Console console(out);
    printBanner(console);

    Options options = parseOptions(args);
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
