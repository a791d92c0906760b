#include "core/pipeline/CommandFiles.h"
#include "core/pipeline/ConverterCommands.h"

#include <gtest/gtest.h>

#include "tests/support/Listings.h"

using pixmora::BitmapTable;
using pixmora::test::described;
using pixmora::test::tableOf;

namespace {

struct OptionCase
{
    const char *depth;
    const char *kind;
    const char *option;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of OptionCase;
// without it a failing case is shown as raw bytes.
void PrintTo(const OptionCase &c, std::ostream *os)
{
    *os << c.depth << ' ' << c.kind;
}

class DepthOption : public ::testing::TestWithParam<OptionCase>
{
};

TEST_P(DepthOption, ColourOnlyForTheExactKindText)
{
    const OptionCase c = GetParam();
    // The kind as bmconv's listing words it, read by the listing reader.
    EXPECT_EQ(pixmora::depthOption(described({"1", "1", c.depth, c.kind})), QLatin1String(c.option));
}

// Anything but an exact "Colour" falls back to the plain option: "colour", "Colour " and " Colour"
// at 24 bits give "/24", not "/c24". The alpha kind adds a trailing "a" to the colour form.
INSTANTIATE_TEST_SUITE_P(Cases, DepthOption,
                         ::testing::Values(OptionCase{"1", "Monochrome", "/1"}, OptionCase{"2", "Monochrome", "/2"},
                                           OptionCase{"4", "Monochrome", "/4"}, OptionCase{"8", "Monochrome", "/8"},
                                           OptionCase{"4", "Colour", "/c4"}, OptionCase{"8", "Colour", "/c8"},
                                           OptionCase{"12", "Colour", "/c12"}, OptionCase{"16", "Colour", "/c16"},
                                           OptionCase{"24", "Colour", "/c24"}, OptionCase{"24", "colour", "/24"},
                                           OptionCase{"24", "Colour ", "/24"}, OptionCase{"24", " Colour", "/24"},
                                           OptionCase{"32", "Colour", "/c32"},
                                           OptionCase{"32", "Colour with alpha channel", "/c32a"}));

TEST(CommandFiles, UnpackLinesNamePictureFilesFromZero)
{
    // The switches and the source name share the first entry, and the targets follow one per
    // entry. Three bitmaps therefore give four entries, and none gives just the first.
    EXPECT_EQ(pixmora::unpackCommandLines(3, false),
              QStringList({"/u temp.mbm", "PictureTemp\\0.bmp", "PictureTemp\\1.bmp", "PictureTemp\\2.bmp"}));
    EXPECT_EQ(pixmora::unpackCommandLines(1, true), QStringList({"/u /pvintra.pal temp.mbm", "PictureTemp\\0.bmp"}));
    EXPECT_EQ(pixmora::unpackCommandLines(0, false), QStringList({"/u temp.mbm"}));
    // Numbers are not padded, and the last of 11 files is 10 because counting starts at zero.
    EXPECT_EQ(pixmora::unpackCommandLines(11, false).last(), QStringLiteral("PictureTemp\\10.bmp"));
}

TEST(CommandFiles, PackLinesGlueEachRowsOptionToItsFile)
{
    BitmapTable table;
    EXPECT_EQ(pixmora::packCommandLines(table, false), QStringList({"New.mbm"}));
    // Width and height differ between the rows but leave no trace in the lines; depth, kind and
    // position decide them.
    table = tableOf({{"42", "29", "24", "Colour"}, {"42", "29", "1", "Monochrome"}, {"9", "9", "12", "Colour"}});
    EXPECT_EQ(pixmora::packCommandLines(table, false),
              QStringList({"New.mbm", "/c24PictureTemp\\0.bmp", "/1PictureTemp\\1.bmp", "/c12PictureTemp\\2.bmp"}));
    table.setRows({table.row(0)});
    EXPECT_EQ(pixmora::packCommandLines(table, true), QStringList({"/pvintra.pal New.mbm", "/c24PictureTemp\\0.bmp"}));
}

// Rows marked by position: 'c' changed, '-' as opened.
pixmora::BitmapTable tableMarked(const std::string &marks)
{
    pixmora::BitmapTable table;
    // setRows leaves the new rows unmarked, so it has to come before the markChanged calls.
    table.setRows(QVector<pixmora::BitmapInfo>(qsizetype(marks.size())));
    for (size_t i = 0; i < marks.size(); ++i)
        if (marks[i] == 'c')
            table.markChanged(int(i));
    return table;
}

TEST(CommandFiles, UnchangedListCountsFromOneAndJoinsRuns)
{
    // In "c-c---" the unmarked positions are 1, 3, 4 and 5 from zero, which become 2 and 4 to 6
    // from one, hence "2,4-6". A run of one is written without a dash.
    const std::pair<const char *, const char *> cases[] = {
        {"", ""},
        {"c", ""},
        {"-", "1"},
        {"--", "1-2"},
        {"c-c---", "2,4-6"},
        {"-c-", "1,3"},
        {"cccc", ""},
        {"---c--", "1-3,5-6"},
    };
    for (const auto &[marks, list] : cases)
        EXPECT_EQ(pixmora::unchangedBitmapList(tableMarked(marks)), QString::fromLatin1(list)) << marks;
}

TEST(CommandFiles, OnlyAFreshlyOpenedTableHasUnchangedRows)
{
    pixmora::BitmapTable table = tableMarked("---");
    table.markChanged(7); // out of range: ignored
    EXPECT_EQ(pixmora::unchangedBitmapList(table), "1-3");
    // Another count: the rows no longer stand for the opened file's bitmaps.
    table.setCount(4);
    EXPECT_EQ(pixmora::unchangedBitmapList(table), "");
    // setRows counts as opening a file again, so the list returns even after the change of count
    // emptied it.
    table.setRows(QVector<pixmora::BitmapInfo>(2));
    EXPECT_EQ(pixmora::unchangedBitmapList(table), "1-2");
    table.markAllChanged();
    EXPECT_EQ(pixmora::unchangedBitmapList(table), "");
    // The same count keeps the marks.
    table = tableMarked("-c");
    table.setCount(2);
    EXPECT_EQ(pixmora::unchangedBitmapList(table), "1");
}

// Icons taken out or added since the file opened: each kept run says where it was.
TEST(CommandFiles, UnchangedListSaysWhereRowsWereOnceIconsMoved)
{
    pixmora::BitmapTable table = tableMarked("------");
    table.removeRows(0, 2);
    EXPECT_EQ(pixmora::unchangedBitmapList(table), "1-4=3");
    table.markChanged(1);
    EXPECT_EQ(pixmora::unchangedBitmapList(table), "1=3,3-4=5");

    table = tableMarked("-c--");
    table.appendRow({QSize(4, 4), 24, pixmora::ColourKind::Colour});
    table.appendRow({QSize(4, 4), 1, pixmora::ColourKind::Monochrome});
    EXPECT_EQ(pixmora::unchangedBitmapList(table), "1=1,3-4=3");
    EXPECT_TRUE(table.isChanged(4));
    EXPECT_EQ(table.origin(5), -1);

    // The last icon taken out: the others are in place, but the counts differ.
    table = tableMarked("----");
    table.removeRows(2, 5);
    EXPECT_EQ(table.count(), 2);
    EXPECT_EQ(pixmora::unchangedBitmapList(table), "1-2=1");
    table.removeRows(7, 1); // out of range: ignored
    EXPECT_EQ(table.count(), 2);
}

// Each converter is given exactly these words after its name, as it always was: a converter the
// user puts in place of ours sees what it would have seen.
TEST(ConverterCommands, EachConverterGetsItsArgvAndTheListingItsOutputFile)
{
    using pixmora::CommandLine;
    namespace command = pixmora::converterCommand;
    const struct
    {
        const char *what;
        CommandLine line;
        CommandLine expected;
    } cases[] = {
        {"extract", command::extractIcons(), {"Tessaro", {"-iTemp", "-sTemp"}, {}}},
        {"list", command::listOpenedStore(), {"bmconv", {"/v", "temp.mbm"}, "InfoMbmFiles.txt"}},
        {"unpack", command::unpackOpenedStore(), {"bmconv", {"UnpackMbm.txt"}, {}}},
        {"pack", command::packWorkingFiles(), {"bmconv", {"bmplistpac.txt"}, {}}},
        {"build", command::buildIconFile("New.mbm"), {"Tessaro", {"-iTemp", "-lNew", "-oNewAif"}, {}}},
        {"build from the merged store", command::buildIconFile("Merged.mbm"),
         {"Tessaro", {"-iTemp", "-lMerged", "-oNewAif"}, {}}},
        {"splice", command::spliceUnchanged("1,3-5"), {"Tessaro", {"-kTemp", "-pNew", "-mMerged", "-u1,3-5"}, {}}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.line.program, c.expected.program) << c.what;
        EXPECT_EQ(c.line.arguments, c.expected.arguments) << c.what;
        EXPECT_EQ(c.line.standardOutputFile, c.expected.standardOutputFile) << c.what;
    }
}

} // namespace
