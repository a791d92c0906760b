// The Tessaro program as a user runs it: argument lists, the exact console lines, the exit
// status and the files left in its folder.
#include "convert/Convert.h"
#include "common/FileIo.h"
#include "common/FileStore.h"
#include "testkit/FileBuilder.h"
#include "support/RunTessaro.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace tessaro;
using namespace tessaro::testkit;
namespace fs = std::filesystem;

namespace {

IconPlan icon(std::uint32_t width, std::uint8_t seed)
{
    return {makeRecord(width, width, 24, 1, seed), makeRecord(width, width, 1, 0, seed), {}};
}

// The files every run starts with.
struct Fixtures
{
    Bytes plain = [] {
        IconFilePlan plan;
        plan.icons = {icon(4, 1)};
        return buildIconFile(plan);
    }();
    Bytes captioned = [] {
        IconFilePlan plan;
        plan.captions = {{wideText("Demo"), 1}};
        plan.icons = {icon(6, 2)};
        return buildIconFile(plan);
    }();
    std::uint32_t plainRoot = readU32(plain, 16);
    Bytes truncated = Bytes(plain.begin(), plain.begin() + plainRoot + 1);
    Bytes newIcons = buildMultiBitmap({icon(5, 3).picture, icon(5, 3).mask, icon(3, 4).picture, icon(3, 4).mask});
    Bytes oddIcons = buildMultiBitmap({icon(5, 3).picture, icon(5, 3).mask, icon(3, 4).picture});
    Bytes wideIcons = buildMultiBitmap({makeRecord(40000, 1, 1, 0), makeRecord(40000, 1, 1, 0)});
    Bytes resource = [] {
        ResourceIconFilePlan plan;
        plan.records = {icon(2, 5).picture, icon(2, 5).mask, icon(7, 6).picture, icon(7, 6).mask};
        return buildResourceIconFile(plan);
    }();
    std::size_t resourceStore = 44;
    Bytes resourceBadStore = [this] {
        Bytes b = resource;
        b[resourceStore + 12] ^= 1;
        return b;
    }();
    Bytes badCount = [this] {
        Bytes b = plain;
        b[plainRoot] = 0x07;
        return b;
    }();
    Bytes badChecksum = [this] {
        Bytes b = newIcons;
        b[12] ^= 1;
        return b;
    }();

    void writeInto(const fs::path &folder) const
    {
        const std::pair<const char *, const Bytes *> files[] = {
            {"Temp.aif", &plain},     {"Cap.aif", &captioned},   {"RO.aif", &plain},
            {"Bad.aif", &truncated},  {"Res.aif", &resource},    {"ResBad.aif", &resourceBadStore},
            {"Count.aif", &badCount}, {"New.mbm", &newIcons},    {"Odd.mbm", &oddIcons},
            {"Wide.mbm", &wideIcons}, {"Bad.mbm", &badChecksum}, {"Locked.mbm", &newIcons},
        };
        for (const auto &[name, bytes] : files)
            ASSERT_FALSE(writeWholeFile(folder / name, *bytes));
        for (const char *name : {"RO.aif", "Locked.mbm"})
            fs::permissions(folder / name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        fs::create_directory(folder / "Dir.mbm");
    }
};

const std::vector<std::string> kBanner = {"", "", "Tessaro " PIXMORA_VERSION,
                                          " Конвертер иконок: Aif файл <-> mbm файл"};
const std::vector<std::string> kHelp = {
    "",
    " --------",
    " Параметры:",
    " -i{Имя Aif файла для редактирования}",
    " -s{Имя mbm файла сохраняемого из редактирумой иконки}",
    " -l{Имя mbm файла, который будет запакован в новый Aif файл}",
    " -o{Имя нового Aif файла (после редактирования)}",
};
const std::vector<std::string> kError1 = {"", " ОШИБКА 1!!! Не указано имя редактируемого Aif файла!!!!"};
const std::vector<std::string> kError2 = {"", " ОШИБКА 2!!! Не указана необходимая информация!!!!"};
const std::vector<std::string> kLone = {"", " Указана не вся информация !!!", " Aif файл не будет создан !!!"};

std::vector<std::string> opened(const std::string &name)
{
    return {"", " \"" + name + "\" файл открыт !!!"};
}
std::vector<std::string> created(const std::string &name)
{
    return {"", " \"" + name + "\" файл создан !!!"};
}

std::vector<std::string> malformedAif(const std::string &name, const std::string &detail)
{
    return {"", " Aif файл повреждён или не поддерживается !!!", " \"" + name + "\": " + detail,
            " Работа программы прекращена !!!"};
}

// The same lines under any other locale.
namespace en {

const std::vector<std::string> kBanner = {"", "", "Tessaro " PIXMORA_VERSION, " Icon converter: Aif file <-> mbm file"};
const std::vector<std::string> kHelp = {
    "",
    " --------",
    " Options:",
    " -i{Name of the Aif file to edit}",
    " -s{Name of the mbm file to save from the edited icon}",
    " -l{Name of the mbm file to pack into the new Aif file}",
    " -o{Name of the new Aif file (after editing)}",
};
const std::vector<std::string> kError1 = {"", " ERROR 1!!! The name of the Aif file to edit is not given!!!!"};
const std::vector<std::string> kError2 = {"", " ERROR 2!!! The necessary information is not given!!!!"};
const std::vector<std::string> kLone = {"", " Not all the information is given !!!",
                                        " Aif file will not be created !!!"};
const std::vector<std::string> kNoCaptions = {"no captions"};
const std::vector<std::string> kMbmNotCreated = {" mbm file will not be created !!!"};

std::vector<std::string> opened(const std::string &name)
{
    return {"", " \"" + name + "\" file opened !!!"};
}
std::vector<std::string> created(const std::string &name)
{
    return {"", " \"" + name + "\" file created !!!"};
}
std::vector<std::string> notFound(const char *kind, const std::string &name)
{
    return {"", std::string(" Error loading ") + kind + " file !!! ", " \"" + name + "\" file not found !!!"};
}

std::vector<std::string> malformedAif(const std::string &name, const std::string &detail)
{
    return {"", " Aif file is damaged or not supported !!!", " \"" + name + "\": " + detail, " Program stopped !!!"};
}

} // namespace en

// The locales a table runs under, with the language each must bring.
struct LocaleRun
{
    std::vector<std::string> variables;
    bool russian;
};
const LocaleRun kLocaleRuns[] = {
    {tessaro::testing::kRussianLocale, true},
    {{"LC_ALL=C"}, false},
    {{"LC_ALL=en_GB.UTF-8"}, false},
};

std::string label(const std::vector<std::string> &args, const LocaleRun &run)
{
    std::string text = "args:";
    for (const auto &arg : args)
        text += " " + arg;
    for (const auto &variable : run.variables)
        text += " " + variable;
    return text;
}

std::string joined(std::initializer_list<std::vector<std::string>> parts)
{
    std::string text;
    for (const auto &part : parts) {
        for (const auto &line : part)
            text += line + "\n";
    }
    return text;
}

std::set<std::string> filesIn(const fs::path &folder)
{
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// One run of the program: its arguments, the console text in each language, the exit status
// and the files it adds.
struct ConsoleCase
{
    std::vector<std::string> args;
    std::string russian;
    std::string english;
    int status;
    std::set<std::string> written;
};

class TessaroProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path()
            / ("tessaro-cli-" + std::to_string(::getpid()) + "-"
               + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }

    // Runs every case under every locale, each in a folder holding just the fixture's files.
    template <class Fixture, std::size_t N> void expectConsoleCases(const Fixture &fx, const ConsoleCase (&cases)[N])
    {
        for (const auto &run : kLocaleRuns) {
            for (const auto &c : cases) {
                SCOPED_TRACE(label(c.args, run));
                fs::remove_all(m_folder);
                fs::create_directories(m_folder);
                fx.writeInto(m_folder);
                const std::set<std::string> before = filesIn(m_folder);

                const auto outcome = tessaro::testing::runTessaro(m_folder, c.args, run.variables);
                EXPECT_EQ(outcome.output, run.russian ? c.russian : c.english);
                EXPECT_EQ(outcome.status, c.status);
                std::set<std::string> expected = before;
                expected.insert(c.written.begin(), c.written.end());
                EXPECT_EQ(filesIn(m_folder), expected); // nothing else, no temporary files left
            }
        }
    }

    fs::path m_folder;
};

} // namespace

TEST_F(TessaroProgram, ConsoleLinesExitStatusAndFiles)
{
    const Fixtures fx;
    const std::string root = std::to_string(fx.plainRoot + 1);
    const std::string resourceChecksum = std::to_string(fx.resourceStore + 12);
    const ConsoleCase cases[] = {
        {{},
         joined({kBanner, kError1, kError2, kHelp}),
         joined({en::kBanner, en::kError1, en::kError2, en::kHelp}),
         1,
         {}},
        {{"-iTemp"}, joined({kBanner, kError2, kHelp}), joined({en::kBanner, en::kError2, en::kHelp}), 1, {}},
        {{"-ITemp", "-sOut"}, joined({kBanner, kError1, kHelp}), joined({en::kBanner, en::kError1, en::kHelp}), 1, {}},
        {{"-i", "-sOut"}, joined({kBanner, kError1, kHelp}), joined({en::kBanner, en::kError1, en::kHelp}), 1, {}},
        {{"-lNew"},
         joined({kBanner, kError1, kLone, kHelp}),
         joined({en::kBanner, en::kError1, en::kLone, en::kHelp}),
         1,
         {}},
        {{"-iTemp", "-oNewAif"},
         joined({kBanner, kLone, opened("Temp.aif"), {"строк нету"}}),
         joined({en::kBanner, en::kLone, en::opened("Temp.aif"), en::kNoCaptions}),
         1,
         {}},
        {{"-iTemp", "-sTemp"},
         joined({kBanner, opened("Temp.aif"), created("Temp.mbm"), {"строк нету"}}),
         joined({en::kBanner, en::opened("Temp.aif"), en::created("Temp.mbm"), en::kNoCaptions}),
         0,
         {"Temp.mbm"}},
        {{"-iNope", "-iTemp", "-sOut"},
         joined({kBanner, opened("Temp.aif"), created("Out.mbm"), {"строк нету"}}),
         joined({en::kBanner, en::opened("Temp.aif"), en::created("Out.mbm"), en::kNoCaptions}),
         0,
         {"Out.mbm"}},
        {{"/iTemp", "x", "-", "-SOut", "-sOut"},
         joined({kBanner, opened("Temp.aif"), created("Out.mbm"), {"строк нету"}}),
         joined({en::kBanner, en::opened("Temp.aif"), en::created("Out.mbm"), en::kNoCaptions}),
         0,
         {"Out.mbm"}},
        {{"-iRO", "-sOut"},
         joined({kBanner, opened("RO.aif"), created("Out.mbm"), {"строк нету"}}),
         joined({en::kBanner, en::opened("RO.aif"), en::created("Out.mbm"), en::kNoCaptions}),
         0,
         {"Out.mbm"}},
        {{"-iNope", "-sOut"},
         joined({kBanner,
                 {"", " Ошибка загрузки Aif файла !!! ", " \"Nope.aif\" файл не найден !!!",
                  " Работа программы прекращена !!!"}}),
         joined({en::kBanner, en::notFound("Aif", "Nope.aif"), {" Program stopped !!!"}}),
         2,
         {}},
        {{"-iCap", "-lNew", "-oOut"},
         joined({kBanner, opened("Cap.aif"), opened("New.mbm"), created("Out.aif")}),
         joined({en::kBanner, en::opened("Cap.aif"), en::opened("New.mbm"), en::created("Out.aif")}),
         0,
         {"Out.aif"}},
        {{"-iTemp", "-sOut", "-lNew", "-oOut"},
         joined(
             {kBanner, opened("Temp.aif"), created("Out.mbm"), opened("New.mbm"), {"строк нету"}, created("Out.aif")}),
         joined({en::kBanner, en::opened("Temp.aif"), en::created("Out.mbm"), en::opened("New.mbm"), en::kNoCaptions,
                 en::created("Out.aif")}),
         0,
         {"Out.mbm", "Out.aif"}},
        {{"-iTemp", "-sOut", "-lNope", "-oOut"},
         joined({kBanner,
                 opened("Temp.aif"),
                 created("Out.mbm"),
                 {"", " Ошибка загрузки mbm файла !!! ", " \"Nope.mbm\" файл не найден !!!"}}),
         joined({en::kBanner, en::opened("Temp.aif"), en::created("Out.mbm"), en::notFound("mbm", "Nope.mbm")}),
         2,
         {"Out.mbm"}},
        {{"-iBad", "-sOut"},
         joined({kBanner, opened("Bad.aif"),
                 malformedAif("Bad.aif", "файл обрезан: количество иконок, смещение " + root)}),
         joined({en::kBanner, en::opened("Bad.aif"),
                 en::malformedAif("Bad.aif", "file is truncated: icon count, offset " + root)}),
         3,
         {}},
        {{"-iRes", "-sOut"},
         joined({kBanner, opened("Res.aif"), created("Out.mbm")}),
         joined({en::kBanner, en::opened("Res.aif"), en::created("Out.mbm")}),
         0,
         {"Out.mbm"}},
        {{"-iRes", "-lNew", "-oOut"},
         joined({kBanner, opened("Res.aif"), opened("New.mbm"), created("Out.aif")}),
         joined({en::kBanner, en::opened("Res.aif"), en::opened("New.mbm"), en::created("Out.aif")}),
         0,
         {"Out.aif"}},
        {{"-iRes", "-sOut", "-lOdd", "-oOut"},
         joined({kBanner,
                 opened("Res.aif"),
                 created("Out.mbm"),
                 opened("Odd.mbm"),
                 {"", " Aif файл не может быть собран !!!",
                  " Число рисунков в \"Odd.mbm\" (3) не равно числу рисунков в Aif файле в виде ресурса (4) !!!",
                  " Aif файл не будет создан !!!"}}),
         joined({en::kBanner,
                 en::opened("Res.aif"),
                 en::created("Out.mbm"),
                 en::opened("Odd.mbm"),
                 {"", " Aif file cannot be assembled !!!",
                  " The number of bitmaps in \"Odd.mbm\" (3) differs from the number of bitmaps in the resource-based "
                  "Aif file (4) !!!",
                  " Aif file will not be created !!!"}}),
         3,
         {"Out.mbm"}},
        {{"-iResBad", "-lNew", "-oOut"},
         joined({kBanner, opened("ResBad.aif"),
                 malformedAif(
                     "ResBad.aif",
                     "неверная контрольная сумма идентификаторов: встроенный mbm файл, контрольная сумма, смещение "
                         + resourceChecksum)}),
         joined({en::kBanner, en::opened("ResBad.aif"),
                 en::malformedAif("ResBad.aif",
                                  "wrong checksum of the identifiers: embedded mbm file, checksum, offset "
                                      + resourceChecksum)}),
         3,
         {}},
        {{"-iCount", "-sOut"},
         joined({kBanner, opened("Count.aif"),
                 malformedAif("Count.aif",
                              "неверная запись количества: количество подписей, смещение "
                                  + std::to_string(fx.plainRoot))}),
         joined({en::kBanner, en::opened("Count.aif"),
                 en::malformedAif("Count.aif",
                                  "wrongly written count: caption count, offset " + std::to_string(fx.plainRoot))}),
         3,
         {}},
        {{"-iTemp", "-sOut", "-lBad", "-oOut"},
         joined({kBanner,
                 opened("Temp.aif"),
                 created("Out.mbm"),
                 opened("Bad.mbm"),
                 {"строк нету"},
                 {"", " mbm файл повреждён или не поддерживается !!!",
                  " \"Bad.mbm\": неверная контрольная сумма идентификаторов: контрольная сумма, смещение 12",
                  " Aif файл не будет создан !!!"}}),
         joined({en::kBanner,
                 en::opened("Temp.aif"),
                 en::created("Out.mbm"),
                 en::opened("Bad.mbm"),
                 en::kNoCaptions,
                 {"", " mbm file is damaged or not supported !!!",
                  " \"Bad.mbm\": wrong checksum of the identifiers: checksum, offset 12",
                  " Aif file will not be created !!!"}}),
         3,
         {"Out.mbm"}},
        {{"-iTemp", "-lWide", "-oOut"},
         joined(
             {kBanner,
              opened("Temp.aif"),
              opened("Wide.mbm"),
              {"строк нету"},
              {"", " Aif файл не может быть собран !!!",
               " \"Wide.mbm\": ширина рисунка больше 32767: рисунок 1, смещение 28", " Aif файл не будет создан !!!"}}),
         joined({en::kBanner,
                 en::opened("Temp.aif"),
                 en::opened("Wide.mbm"),
                 en::kNoCaptions,
                 {"", " Aif file cannot be assembled !!!",
                  " \"Wide.mbm\": bitmap width over 32767: bitmap 1, offset 28", " Aif file will not be created !!!"}}),
         3,
         {}},
        {{"-iTemp", "-lOdd", "-oOut"},
         joined({kBanner,
                 opened("Temp.aif"),
                 opened("Odd.mbm"),
                 {"строк нету"},
                 {"", " Последний рисунок в \"Odd.mbm\" без маски и пропущен !!!"},
                 created("Out.aif")}),
         joined({en::kBanner,
                 en::opened("Temp.aif"),
                 en::opened("Odd.mbm"),
                 en::kNoCaptions,
                 {"", " The last bitmap in \"Odd.mbm\" has no mask and is left out !!!"},
                 en::created("Out.aif")}),
         0,
         {"Out.aif"}},
        {{"-iTemp", "-sDir"},
         joined({kBanner,
                 opened("Temp.aif"),
                 {"", " Ошибка записи файла !!!", " \"Dir.mbm\": это не обычный файл"},
                 {"строк нету"}}),
         joined({en::kBanner,
                 en::opened("Temp.aif"),
                 {"", " Error writing file !!!", " \"Dir.mbm\": not a regular file"},
                 en::kNoCaptions}),
         4,
         {}},
        {{"-iTemp", "-sLocked"},
         joined({kBanner,
                 opened("Temp.aif"),
                 {"", " Ошибка записи файла !!!", " \"Locked.mbm\": файл защищён от записи"},
                 {"строк нету"}}),
         joined({en::kBanner,
                 en::opened("Temp.aif"),
                 {"", " Error writing file !!!", " \"Locked.mbm\": the file is write-protected"},
                 en::kNoCaptions}),
         4,
         {}},
    };
    expectConsoleCases(fx, cases);
}

// The program takes its language from the environment it is started in.
TEST_F(TessaroProgram, LanguageFollowsTheLocaleVariables)
{
    const struct
    {
        std::vector<std::string> variables;
        bool russian;
    } cases[] = {
        {{}, false},
        {{"LANG=ru_RU.UTF-8"}, true},
        {{"LANG=ru_RU.UTF-8", "LC_ALL="}, true},
        {{"LC_MESSAGES=ru_UA.KOI8-U", "LANG=en_US.UTF-8"}, true},
        {{"LC_MESSAGES=C", "LANG=ru_RU.UTF-8"}, false},
        {{"LC_ALL=C", "LC_MESSAGES=ru_RU.UTF-8", "LANG=ru_RU.UTF-8"}, false},
        {{"LC_ALL=ru", "LANG=C"}, true},
        {{"LANGUAGE=ru", "LANG=en_GB.UTF-8"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(label({}, {c.variables, c.russian}));
        const auto outcome = tessaro::testing::runTessaro(m_folder, {}, c.variables);
        EXPECT_EQ(outcome.output,
                  c.russian ? joined({kBanner, kError1, kError2, kHelp})
                            : joined({en::kBanner, en::kError1, en::kError2, en::kHelp}));
        EXPECT_EQ(outcome.status, 1);
    }
}

TEST_F(TessaroProgram, WrittenFilesAreTheConversions)
{
    const Fixtures fx;
    fx.writeInto(m_folder);
    ASSERT_EQ(tessaro::testing::runTessaro(m_folder, {"-iCap", "-sOut", "-lNew", "-oOut"}).status, 0);
    EXPECT_EQ(readWholeFile(m_folder / "Out.mbm"), extractIcons(fx.captioned).value());
    EXPECT_EQ(readWholeFile(m_folder / "Out.aif"), packIcons(fx.captioned, fx.newIcons).value().file);

    ASSERT_EQ(tessaro::testing::runTessaro(m_folder, {"-iRes", "-sRes", "-lNew", "-oNewRes"}).status, 0);
    EXPECT_EQ(readWholeFile(m_folder / "Res.mbm"), extractIcons(fx.resource).value());
    EXPECT_EQ(readWholeFile(m_folder / "NewRes.aif"), packIcons(fx.resource, fx.newIcons).value().file);
    ASSERT_EQ(tessaro::testing::runTessaro(m_folder, {"-iNewRes", "-lRes", "-oBack"}).status, 0);
    EXPECT_EQ(readWholeFile(m_folder / "Back.aif"), fx.resource);

    // Writing over an existing file replaces it whole; the input may be the output.
    ASSERT_EQ(tessaro::testing::runTessaro(m_folder, {"-iOut", "-lNew", "-oOut"}).status, 0);
    EXPECT_EQ(readWholeFile(m_folder / "Out.aif"), packIcons(fx.captioned, fx.newIcons).value().file);
}

namespace {

// The files of the splice runs: an opened file in both layouts, a packed one of the same
// count, one of another count, a damaged ROM image.
struct SpliceFixtures
{
    std::vector<Bytes> opened = {icon(4, 1).picture, icon(4, 1).mask, icon(6, 2).picture, icon(6, 2).mask};
    std::vector<Bytes> packed = {icon(4, 7).picture, icon(4, 7).mask, icon(6, 8).picture, icon(6, 8).mask};
    Bytes badRom = [this] {
        Bytes b = buildRomImage(opened);
        storeU32(b, readU32(b, 12), 0);
        return b;
    }();

    void writeInto(const fs::path &folder) const
    {
        const std::pair<const char *, Bytes> files[] = {
            {"Orig.mbm", buildMultiBitmap(opened)},
            {"Rom.mbm", buildRomImage(opened)},
            {"Packed.mbm", buildMultiBitmap(packed)},
            {"Three.mbm", buildMultiBitmap({packed[0], packed[1], packed[2]})},
            {"BadRom.mbm", badRom},
        };
        for (const auto &[name, bytes] : files)
            ASSERT_FALSE(writeWholeFile(folder / name, bytes));
        fs::create_directory(folder / "Dir.mbm");
    }
};

const std::vector<std::string> kMbmNotCreated = {" mbm файл не будет создан !!!"};

} // namespace

TEST_F(TessaroProgram, SpliceConsoleLinesExitStatusAndFiles)
{
    const SpliceFixtures fx;
    const std::size_t secondRom = readU32(buildRomImage(fx.opened), 12);
    const ConsoleCase cases[] = {
        {{"-kOrig", "-pPacked", "-mOut", "-u1,3"},
         joined({kBanner, opened("Orig.mbm"), opened("Packed.mbm"), created("Out.mbm")}),
         joined({en::kBanner, en::opened("Orig.mbm"), en::opened("Packed.mbm"), en::created("Out.mbm")}),
         0,
         {"Out.mbm"}},
        {{"-kRom", "-pPacked", "-mOut", "-u1-4"},
         joined({kBanner, opened("Rom.mbm"), opened("Packed.mbm"), created("Out.mbm")}),
         joined({en::kBanner, en::opened("Rom.mbm"), en::opened("Packed.mbm"), en::created("Out.mbm")}),
         0,
         {"Out.mbm"}},
        {{"-pPacked", "-kOrig", "-mOrig"},
         joined({kBanner, opened("Orig.mbm"), opened("Packed.mbm"), created("Orig.mbm")}),
         joined({en::kBanner, en::opened("Orig.mbm"), en::opened("Packed.mbm"), en::created("Orig.mbm")}),
         0,
         {}},
        {{"-kOrig", "-pPacked"},
         joined({kBanner, {"", " Указана не вся информация !!!"}, kMbmNotCreated}),
         joined({en::kBanner, {"", " Not all the information is given !!!"}, en::kMbmNotCreated}),
         1,
         {}},
        {{"-u1"},
         joined({kBanner, {"", " Указана не вся информация !!!"}, kMbmNotCreated}),
         joined({en::kBanner, {"", " Not all the information is given !!!"}, en::kMbmNotCreated}),
         1,
         {}},
        {{"-kOrig", "-pPacked", "-mOut", "-iTemp"},
         joined({kBanner, {"", " Параметры -k, -p, -u, -m не совмещаются с -i, -s, -l, -o !!!"}, kMbmNotCreated}),
         joined({en::kBanner, {"", " Options -k, -p, -u, -m do not go with -i, -s, -l, -o !!!"}, en::kMbmNotCreated}),
         1,
         {}},
        {{"-kOrig", "-pPacked", "-mOut", "-u1,x"},
         joined({kBanner, {"", " Неверный список неизменённых рисунков: \"1,x\" !!!"}, kMbmNotCreated}),
         joined({en::kBanner, {"", " Wrong list of unchanged bitmaps: \"1,x\" !!!"}, en::kMbmNotCreated}),
         1,
         {}},
        {{"-kOrig", "-pThree", "-mOut"},
         joined({kBanner,
                 opened("Orig.mbm"),
                 opened("Three.mbm"),
                 {"", " Число рисунков в \"Three.mbm\" (3) не равно числу рисунков в \"Orig.mbm\" (4) !!!"},
                 kMbmNotCreated}),
         joined({en::kBanner,
                 en::opened("Orig.mbm"),
                 en::opened("Three.mbm"),
                 {"",
                  " The number of bitmaps in \"Three.mbm\" (3) differs from the number of bitmaps in \"Orig.mbm\" (4) "
                  "!!!"},
                 en::kMbmNotCreated}),
         3,
         {}},
        {{"-kOrig", "-pPacked", "-mOut", "-u2,5"},
         joined({kBanner,
                 opened("Orig.mbm"),
                 opened("Packed.mbm"),
                 {"", " Рисунка 5 нет в \"Orig.mbm\" !!!"},
                 kMbmNotCreated}),
         joined({en::kBanner,
                 en::opened("Orig.mbm"),
                 en::opened("Packed.mbm"),
                 {"", " There is no bitmap 5 in \"Orig.mbm\" !!!"},
                 en::kMbmNotCreated}),
         3,
         {}},
        // A list that says where each kept bitmap comes from takes files of different counts.
        {{"-kOrig", "-pThree", "-mOut", "-u1-2=3"},
         joined({kBanner, opened("Orig.mbm"), opened("Three.mbm"), created("Out.mbm")}),
         joined({en::kBanner, en::opened("Orig.mbm"), en::opened("Three.mbm"), en::created("Out.mbm")}),
         0,
         {"Out.mbm"}},
        {{"-kOrig", "-pThree", "-mOut", "-u4=1"},
         joined({kBanner,
                 opened("Orig.mbm"),
                 opened("Three.mbm"),
                 {"", " Рисунка 4 нет в \"Three.mbm\" !!!"},
                 kMbmNotCreated}),
         joined({en::kBanner,
                 en::opened("Orig.mbm"),
                 en::opened("Three.mbm"),
                 {"", " There is no bitmap 4 in \"Three.mbm\" !!!"},
                 en::kMbmNotCreated}),
         3,
         {}},
        {{"-kOrig", "-pThree", "-mOut", "-u1=4-5"},
         joined({kBanner, {"", " Неверный список неизменённых рисунков: \"1=4-5\" !!!"}, kMbmNotCreated}),
         joined({en::kBanner, {"", " Wrong list of unchanged bitmaps: \"1=4-5\" !!!"}, en::kMbmNotCreated}),
         1,
         {}},
        {{"-kOrig", "-pThree", "-mOut", "-u1-2=4"},
         joined({kBanner,
                 opened("Orig.mbm"),
                 opened("Three.mbm"),
                 {"", " Рисунка 5 нет в \"Orig.mbm\" !!!"},
                 kMbmNotCreated}),
         joined({en::kBanner,
                 en::opened("Orig.mbm"),
                 en::opened("Three.mbm"),
                 {"", " There is no bitmap 5 in \"Orig.mbm\" !!!"},
                 en::kMbmNotCreated}),
         3,
         {}},
        {{"-kNope", "-pPacked", "-mOut"},
         joined({kBanner, {"", " Ошибка загрузки mbm файла !!! ", " \"Nope.mbm\" файл не найден !!!"}, kMbmNotCreated}),
         joined({en::kBanner, en::notFound("mbm", "Nope.mbm"), en::kMbmNotCreated}),
         2,
         {}},
        {{"-kOrig", "-pNope", "-mOut"},
         joined({kBanner,
                 opened("Orig.mbm"),
                 {"", " Ошибка загрузки mbm файла !!! ", " \"Nope.mbm\" файл не найден !!!"},
                 kMbmNotCreated}),
         joined({en::kBanner, en::opened("Orig.mbm"), en::notFound("mbm", "Nope.mbm"), en::kMbmNotCreated}),
         2,
         {}},
        {{"-kBadRom", "-pPacked", "-mOut"},
         joined({kBanner,
                 opened("BadRom.mbm"),
                 {"", " mbm файл повреждён или не поддерживается !!!",
                  " \"BadRom.mbm\": неверные идентификаторы файла: рисунок 2: идентификатор, смещение "
                      + std::to_string(secondRom)},
                 kMbmNotCreated}),
         joined({en::kBanner,
                 en::opened("BadRom.mbm"),
                 {"", " mbm file is damaged or not supported !!!",
                  " \"BadRom.mbm\": wrong file identifiers: bitmap 2: identifier, offset " + std::to_string(secondRom)},
                 en::kMbmNotCreated}),
         3,
         {}},
        {{"-kOrig", "-pPacked", "-mDir"},
         joined({kBanner,
                 opened("Orig.mbm"),
                 opened("Packed.mbm"),
                 {"", " Ошибка записи файла !!!", " \"Dir.mbm\": это не обычный файл"}}),
         joined({en::kBanner,
                 en::opened("Orig.mbm"),
                 en::opened("Packed.mbm"),
                 {"", " Error writing file !!!", " \"Dir.mbm\": not a regular file"}}),
         4,
         {}},
    };
    expectConsoleCases(fx, cases);
}

TEST_F(TessaroProgram, SplicedFileTakesEachRecordFromTheListedFile)
{
    const SpliceFixtures fx;
    fx.writeInto(m_folder);
    const struct
    {
        const char *opened;
        const char *list;
        std::vector<Bytes> expected;
    } cases[] = {
        {"-kOrig", "-u1,3", {fx.opened[0], fx.packed[1], fx.opened[2], fx.packed[3]}},
        {"-kRom", "-u2-4", {fx.packed[0], fx.opened[1], fx.opened[2], fx.opened[3]}},
        {"-kRom", "-u", fx.packed},
        // An icon removed since the file was opened: the other's records move up.
        {"-kOrig", "-u1-2=3,3-4=1", {fx.opened[2], fx.opened[3], fx.opened[0], fx.opened[1]}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.opened) + " " + c.list);
        ASSERT_EQ(tessaro::testing::runTessaro(m_folder, {c.opened, "-pPacked", c.list, "-mOut"}).status, 0);
        EXPECT_EQ(readWholeFile(m_folder / "Out.mbm"), buildMultiBitmap(c.expected));
    }
}

// Files OPL exported are read as file stores wherever a .mbm is an input; what is written is what
// the same records in an ordinary file store give, so never an exported file.
TEST_F(TessaroProgram, ExportedFilesAreReadAsFileStores)
{
    const Fixtures icons;
    const SpliceFixtures bitmaps;
    icons.writeInto(m_folder);
    const std::pair<const char *, Bytes> files[] = {
        {"Orig.mbm", buildMultiBitmap(bitmaps.opened)},
        {"OrigOpl.mbm", buildExportedMultiBitmap(bitmaps.opened)},
        {"Packed.mbm", buildMultiBitmap(bitmaps.packed)},
        {"PackedOpl.mbm", buildExportedMultiBitmap(bitmaps.packed)},
    };
    for (const auto &[name, bytes] : files)
        ASSERT_FALSE(writeWholeFile(m_folder / name, bytes));
    const struct
    {
        std::vector<std::string> exported; // writes From.*
        std::vector<std::string> ordinary; // writes Want.*
        const char *extension;
    } cases[] = {
        {{"-iTemp", "-lOrigOpl", "-oFrom"}, {"-iTemp", "-lOrig", "-oWant"}, ".aif"},
        {{"-iRes", "-lOrigOpl", "-oFrom"}, {"-iRes", "-lOrig", "-oWant"}, ".aif"},
        {{"-kOrigOpl", "-pPacked", "-u1,3", "-mFrom"}, {"-kOrig", "-pPacked", "-u1,3", "-mWant"}, ".mbm"},
        {{"-kOrig", "-pPackedOpl", "-u2", "-mFrom"}, {"-kOrig", "-pPacked", "-u2", "-mWant"}, ".mbm"},
        {{"-kOrigOpl", "-pPackedOpl", "-mFrom"}, {"-kOrig", "-pPacked", "-mWant"}, ".mbm"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(label(c.exported, {}));
        ASSERT_EQ(tessaro::testing::runTessaro(m_folder, c.exported).status, 0);
        ASSERT_EQ(tessaro::testing::runTessaro(m_folder, c.ordinary).status, 0);
        const auto written = readWholeFile(m_folder / (std::string("From") + c.extension));
        ASSERT_TRUE(written);
        EXPECT_EQ(written, readWholeFile(m_folder / (std::string("Want") + c.extension)));
        if (std::string_view(c.extension) == ".mbm") {
            EXPECT_EQ(readU32(*written, 4), kMultiBitmapUid);
        }
    }
}
