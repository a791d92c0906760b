/*
 * Checks parseListing, which fills a BitmapTable from the text of a bmconv listing, and listLine,
 * which formats one row as a line. listingOf builds listings in memory from Described records, and
 * expectRow compares a parsed row with such a record, so the same data serves as input and
 * expectation. Two parameterised suites cover the count in the first line and the padding of the
 * formatted line; the plain tests cover whole listings: row matching, line ends, cut fields, and
 * missing or impossible bitmaps.
 */
#include "core/pipeline/ListingParser.h"

#include <gtest/gtest.h>

#include <QString>

#include <string>
#include <vector>

using pixmora::BitmapRow;
using pixmora::BitmapTable;
using pixmora::listLine;
using pixmora::parseListing;

namespace {

// Holds pointers, not copies, so the texts must outlive the record; a std::string behind c_str()
// has to stay alive as long.
struct Described
{
    const char *width, *height, *depth, *kind;
};

// A listing as bmconv writes it, with the given line end.
QString listingOf(const std::vector<Described> &bitmaps, const QString &eol = QStringLiteral("\n"))
{
    QString text = QStringLiteral("temp.mbm is a File store containing %1 %2")
                       .arg(bitmaps.size())
                       .arg(bitmaps.size() == 1 ? QStringLiteral("bitmap") : QStringLiteral("bitmaps"))
                 + eol;
    int r = 1;
    for (const Described &b : bitmaps) {
        text += eol + QStringLiteral("Bitmap %1 information:").arg(r++) + eol;
        text += QStringLiteral("Pixel size %1 x %2").arg(QLatin1String(b.width), QLatin1String(b.height)) + eol;
        text += QStringLiteral("Twips size 0 x 0") + eol;
        text += QStringLiteral("%1 Bpp %2").arg(QLatin1String(b.depth), QLatin1String(b.kind)) + eol;
        text += QStringLiteral("No compression") + eol;
    }
    return text + eol;
}

void expectRow(const BitmapTable &table, int r, const Described &want)
{
    SCOPED_TRACE(r);
    const BitmapRow &row = table.row(r);
    EXPECT_EQ(row.width, QLatin1String(want.width));
    EXPECT_EQ(row.height, QLatin1String(want.height));
    EXPECT_EQ(row.depth, QLatin1String(want.depth));
    EXPECT_EQ(row.kind, QLatin1String(want.kind));
}

struct CountCase
{
    const char *firstLine;
    bool ok;
    int count;
};

// GoogleTest finds this overload through the parameter's namespace and prints the tested line
// instead of the raw bytes of the struct.
void PrintTo(const CountCase &c, std::ostream *os)
{
    *os << c.firstLine;
}

class ListingCount : public ::testing::TestWithParam<CountCase>
{
};

TEST_P(ListingCount, ReadsTheCountBetweenAnchorAndBitmap)
{
    const CountCase c = GetParam();
    BitmapTable table;
    // The table starts with four rows and a marker text, so a refused listing can be shown to have
    // changed neither the count nor row 1.
    table.setCount(4);
    table.row(1).width = QStringLiteral("old");
    QString error;
    const bool ok = parseListing(QString::fromUtf8(c.firstLine) + QStringLiteral("\n"), table, &error);
    EXPECT_EQ(ok, c.ok) << c.firstLine;
    if (ok) {
        EXPECT_EQ(table.count(), c.count);
    } else {
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(table.count(), 4); // untouched
        EXPECT_EQ(table.row(1).width, QStringLiteral("old"));
    }
}

// Exactly one space must stand on either side of the number. Leading zeros are read as decimal, a
// negative count is accepted as 0, and 99999999999 is refused, being beyond a 32-bit int. In
// refused cases the count is a filler that the test does not look at.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListingCount,
    ::testing::Values(CountCase{"temp.mbm is a File store containing 2 bitmaps", true, 2},
                      CountCase{"temp.mbm is a File store containing 1 bitmap", true, 1},
                      CountCase{"temp.mbm is a File store containing 0 bitmaps", true, 0},
                      CountCase{"temp.mbm is a File store containing 007 bitmaps", true, 7},
                      CountCase{"temp.mbm is a File store containing -3 bitmaps", true, 0},
                      // "bitmap" in the file name before the anchor does not hide the count
                      CountCase{"bitmap.mbm is a File store containing 0 bitmaps", true, 0},
                      CountCase{"temp.mbm is a File store containing two bitmaps", false, 0},
                      CountCase{"temp.mbm is a File store containing  2 bitmaps", false, 0},
                      CountCase{"temp.mbm is a File store containing 2  bitmaps", false, 0},
                      CountCase{"temp.mbm is a File store containing 2bitmaps", false, 0},
                      CountCase{"temp.mbm is a File store containing 0x2 bitmaps", false, 0},
                      CountCase{"temp.mbm is a File store containing 99999999999 bitmaps", false, 0},
                      CountCase{"temp.mbm is a ROM image containing 2 bitmaps", true, 2},
                      CountCase{"temp.mbm is a ROM image containing 1 bitmap", true, 1},
                      CountCase{"temp.mbm is a ROM image containing 2  bitmaps", false, 0},
                      CountCase{"temp.mbm is a ROM store containing 2 bitmaps", false, 0},
                      CountCase{"temp.mbm is a File store containing 2", false, 0},
                      CountCase{"Problem reading number of bitmaps ", false, 0},
                      CountCase{"", false, 0}));

TEST(ListingParser, FillsEveryRowAndKeepsRowsAboveTheCount)
{
    // Twelve bitmaps: the header of bitmap 11 must not be taken for that of bitmap 1.
    std::vector<Described> bitmaps;
    static const char *widths[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
    for (const char *w : widths)
        bitmaps.push_back({w, "29", "24", "Colour"});
    // Index 10 is row 11. Its height, depth and kind differ from those of the other eleven, so a
    // mix-up with row 1 cannot pass unnoticed.
    bitmaps[10] = {"176", "208", "1", "Monochrome"};
    BitmapTable table;
    ASSERT_TRUE(parseListing(listingOf(bitmaps), table));
    ASSERT_EQ(table.count(), 12);
    for (int r = 1; r <= 12; ++r)
        expectRow(table, r, bitmaps[r - 1]);

    // A shorter listing afterwards: rows above the new count keep their texts.
    ASSERT_TRUE(parseListing(listingOf({{"42", "29", "12", "Colour"}}), table));
    EXPECT_EQ(table.count(), 1);
    expectRow(table, 1, {"42", "29", "12", "Colour"});
    // Raising the count again brings row 2 back into range; it must still hold width 2 from the
    // first listing, so neither the parse nor setCount may clear it.
    table.setCount(2);
    expectRow(table, 2, bitmaps[1]);
}

TEST(ListingParser, LineEndsDoNotMatter)
{
    const std::vector<Described> bitmaps = {{"44", "44", "12", "Colour"}, {"17", "9", "1", "Monochrome"}};
    // A fresh table for each line end keeps rows of an earlier pass from hiding a failure.
    for (const QString &eol : {QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r")}) {
        BitmapTable table;
        ASSERT_TRUE(parseListing(listingOf(bitmaps, eol), table));
        ASSERT_EQ(table.count(), 2);
        expectRow(table, 1, bitmaps[0]);
        expectRow(table, 2, bitmaps[1]);
    }
    // No line end after the last line at all.
    BitmapTable table;
    ASSERT_TRUE(parseListing(QStringLiteral("x is a File store containing 1 bitmap\nBitmap 1 information:\n"
                                            "Pixel size 3 x 1\nTwips size 0 x 0\n4 Bpp Colour"),
                             table));
    expectRow(table, 1, {"3", "1", "4", "Colour"});
}

TEST(ListingParser, FieldsAreCutToFiftyCharacters)
{
    // 55 sevens lose five characters; the 64-character kind is cut inside a word, ending in "than
    // fi".
    const std::string longWidth(55, '7');
    const std::string longKind = "Colour with a kind text that is far longer than fifty characters";
    BitmapTable table;
    ASSERT_TRUE(parseListing(listingOf({{longWidth.c_str(), "9", "24", longKind.c_str()}}), table));
    EXPECT_EQ(table.row(1).width, QString(50, QLatin1Char('7')));
    EXPECT_EQ(table.row(1).kind, QString::fromStdString(longKind.substr(0, 50)));
    EXPECT_EQ(table.row(1).height, QStringLiteral("9"));
}

TEST(ListingParser, MissingBitmapGivesEmptyFieldsWithoutStopping)
{
    // Announces two bitmaps but describes one.
    QString text = listingOf({{"42", "29", "24", "Colour"}});
    // listingOf derives the count from the vector, so the mismatch has to be patched into the
    // finished text.
    text.replace(QStringLiteral("containing 1 bitmap"), QStringLiteral("containing 2 bitmaps"));
    BitmapTable table;
    ASSERT_TRUE(parseListing(text, table));
    ASSERT_EQ(table.count(), 2);
    expectRow(table, 1, {"42", "29", "24", "Colour"});
    expectRow(table, 2, {"", "", "", ""});
}

TEST(ListingParser, CountBeyondWhatTheListingCanDescribeIsRefused)
{
    BitmapTable table;
    QString error;
    // 2000000000 still fits a 32-bit int, so the refusal cannot come from number overflow as with
    // 99999999999; the count itself is out of proportion to the one-line text.
    EXPECT_FALSE(parseListing(QStringLiteral("t is a File store containing 2000000000 bitmaps\n"), table, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(table.count(), 0);
}

// r is the one-based row number; the formatted line begins with r - 1, so row 11 prints as 10.
struct LineCase
{
    Described row;
    int r;
    const char *line;
};

void PrintTo(const LineCase &c, std::ostream *os)
{
    *os << c.line;
}

class ListLine : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(ListLine, PadsSizeAndDepth)
{
    const LineCase c = GetParam();
    const BitmapRow row{QLatin1String(c.row.width), QLatin1String(c.row.height), QLatin1String(c.row.depth),
                        QLatin1String(c.row.kind)};
    EXPECT_EQ(listLine(row, c.r), QString::fromUtf8(c.line));
}

// Empty fields: the full paddings of 14 and 6 spaces.
const std::string emptyRowLine = "0 Bitmap   x" + std::string(1 + 14 + 1, ' ') + "Bpp" + std::string(1 + 6, ' ');

// Padding after the height is 14 spaces less two per digit of width and height, never below zero:
// 42 x 29 leaves 14 - 8 = 6, 176 x 208 leaves 2. After "Bpp" and one space come 6 less two per
// digit of depth, so 24 leaves 2. emptyRowLine must live as long as the cases, which keep only a
// pointer to it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListLine,
    ::testing::Values(LineCase{{"42", "29", "24", "Colour"}, 1, "0 Bitmap  42 x 29      24 Bpp   Colour"},
                      LineCase{{"176", "208", "1", "Monochrome"}, 2, "1 Bitmap  176 x 208  1 Bpp     Monochrome"},
                      // seven digits together: no padding after the height
                      LineCase{{"1234", "567", "12", "Colour"}, 11, "10 Bitmap  1234 x 56712 Bpp   Colour"},
                      LineCase{{"12345", "678", "8", "Colour"}, 3, "2 Bitmap  12345 x 6788 Bpp     Colour"},
                      // three digits of depth: no padding after " Bpp "
                      LineCase{{"9", "9", "128", "Colour"}, 1, "0 Bitmap  9 x 9          128 Bpp Colour"},
                      LineCase{{"9", "9", "1024", "x"}, 1, "0 Bitmap  9 x 9          1024 Bpp x"},
                      LineCase{{"", "", "", ""}, 1, emptyRowLine.c_str()}));

} // namespace
