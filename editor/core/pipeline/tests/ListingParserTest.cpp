/*
 * Checks how a bitmap listing in text form is turned into the rows of a BitmapTable, and how one
 * row is turned back into a display line. Listings are mostly generated by listingOf from short
 * descriptions, then damaged with a text replacement where a test needs a bad one. Parsing is all
 * or nothing: on success the table holds exactly the listed bitmaps, and on failure it keeps its
 * old rows and an error text is set. Tables are therefore often filled beforehand, so that a
 * partial change would show.
 */
#include "core/pipeline/ListingParser.h"
#include "tests/support/Listings.h"

#include <gtest/gtest.h>

#include <QString>

#include <string>
#include <vector>

using pixmora::BitmapTable;
using pixmora::listLine;
using pixmora::parseListing;

namespace {

using pixmora::BitmapInfo;
using pixmora::ColourKind;
using pixmora::test::Described;
using pixmora::test::listingOf;

// The index counts from 0, while the listing numbers its bitmaps from 1. Numbers are turned into
// text for the comparison because the description holds them as text. The trace adds the row index
// to a failure message.
void expectRow(const BitmapTable &table, int i, const Described &want)
{
    SCOPED_TRACE(i);
    const BitmapInfo &row = table.row(i);
    EXPECT_EQ(QString::number(row.size.width()), QLatin1String(want.width));
    EXPECT_EQ(QString::number(row.size.height()), QLatin1String(want.height));
    EXPECT_EQ(QString::number(row.bitsPerPixel), QLatin1String(want.depth));
    EXPECT_EQ(pixmora::colourKindText(row.kind), QLatin1String(want.kind));
}

// The count does two jobs: it is the expected result and the number of bitmap descriptions
// generated below the heading. Refused headings use 0.
struct CountCase
{
    const char *firstLine;
    bool ok;
    int count;
};

void PrintTo(const CountCase &c, std::ostream *os)
{
    *os << c.firstLine;
}

class ListingCount : public ::testing::TestWithParam<CountCase>
{
};

TEST_P(ListingCount, ReadsTheCountFromTheHeading)
{
    const CountCase c = GetParam();
    const BitmapInfo old{QSize(5, 6), 8, ColourKind::Colour};
    BitmapTable table;
    // Four old rows, a number that none of the accepted headings gives, so old rows can't pass for
    // a parsed result.
    table.setRows({old, old, old, old});
    // The heading under test, then the bitmaps a count of c.count would describe.
    QString listing = listingOf(std::vector<Described>(std::size_t(c.count), Described{"3", "2", "24", "Colour"}));
    // Swaps only the first line; everything from the first line break on stays as generated.
    listing = QString::fromUtf8(c.firstLine) + listing.mid(listing.indexOf(QLatin1Char('\n')));
    QString error;
    const bool ok = parseListing(listing, table, &error);
    EXPECT_EQ(ok, c.ok) << c.firstLine;
    if (ok) {
        EXPECT_EQ(table.count(), c.count);
    } else {
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(table.count(), 4); // untouched
        EXPECT_EQ(table.row(1), old);
    }
}

// The number must be plain decimal digits with exactly one space on each side: "007" is 7, while
// "0x2", "-3", "2bitmaps" and doubled spaces are refused. 99999999999 does not fit a 32-bit int
// and is refused rather than cut down. The container words go in fixed pairs, so "ROM image" is
// accepted and "ROM store" is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListingCount,
    ::testing::Values(CountCase{"temp.mbm is a File store containing 2 bitmaps", true, 2},
                      CountCase{"temp.mbm is a File store containing 1 bitmap", true, 1},
                      CountCase{"temp.mbm is a File store containing 0 bitmaps", true, 0},
                      CountCase{"temp.mbm is a File store containing 007 bitmaps", true, 7},
                      CountCase{"temp.mbm is a File store containing -3 bitmaps", false, 0},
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
                      CountCase{"Problem reading number of bitmaps ", false, 0}, CountCase{"", false, 0}));

TEST(ListingParser, FillsEveryRowAndReplacesTheRowsBefore)
{
    // Twelve bitmaps: the header of bitmap 11 must not be taken for that of bitmap 1.
    std::vector<Described> bitmaps;
    static const char *widths[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
    for (const char *w : widths)
        bitmaps.push_back({w, "29", "24", "Colour"});
    // Index 10 is bitmap 11. It differs from bitmap 1 in every field, so a header matched only by
    // its beginning would give a visibly wrong row.
    bitmaps[10] = {"176", "208", "1", "Monochrome"};
    BitmapTable table;
    ASSERT_TRUE(parseListing(listingOf(bitmaps), table));
    // Has to stop the test on failure, since the loop reads rows 0 to 11.
    ASSERT_EQ(table.count(), 12);
    for (int i = 0; i < 12; ++i)
        expectRow(table, i, bitmaps[std::size_t(i)]);

    // A shorter listing afterwards: only its own rows are left.
    ASSERT_TRUE(parseListing(listingOf({{"42", "29", "12", "Colour"}}), table));
    EXPECT_EQ(table.count(), 1);
    expectRow(table, 0, {"42", "29", "12", "Colour"});
}

TEST(ListingParser, AROMImageIsReadAsAFileStoreIs)
{
    QString listing = listingOf({{"24", "24", "8", "Colour"}, {"24", "24", "1", "Monochrome"}});
    // The text searched for must match the heading listingOf writes, otherwise nothing is replaced
    // and the File store form is parsed again.
    listing.replace(QStringLiteral("is a File store containing"), QStringLiteral("is a ROM image containing"));
    BitmapTable table;
    ASSERT_TRUE(parseListing(listing, table));
    ASSERT_EQ(table.count(), 2);
    expectRow(table, 0, {"24", "24", "8", "Colour"});
    expectRow(table, 1, {"24", "24", "1", "Monochrome"});
}

TEST(ListingParser, LineEndsDoNotMatter)
{
    const std::vector<Described> bitmaps = {{"44", "44", "12", "Colour"}, {"17", "9", "1", "Monochrome"}};
    // The lone carriage return counts as a line end of its own, not just as part of CR LF.
    for (const QString &eol : {QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r")}) {
        BitmapTable table;
        ASSERT_TRUE(parseListing(listingOf(bitmaps, eol), table));
        ASSERT_EQ(table.count(), 2);
        expectRow(table, 0, bitmaps[0]);
        expectRow(table, 1, bitmaps[1]);
    }
    // No line end after the last line at all.
    BitmapTable table;
    // Depth and kind come last in a description, so here the end of the text has to close the kind
    // word.
    ASSERT_TRUE(parseListing(QStringLiteral("x is a File store containing 1 bitmap\nBitmap 1 information:\n"
                                            "Pixel size 3 x 1\nTwips size 0 x 0\n4 Bpp Colour"),
                             table));
    expectRow(table, 0, {"3", "1", "4", "Colour"});
}

// The whole text decides, with case: "colour" is not "Colour", and "Colour" followed by other
// words is not Colour either. Words that match nothing give Unknown, which is a valid kind and not
// an error.
TEST(ListingParser, KindsAreReadByTheirExactWords)
{
    const struct
    {
        const char *words;
        ColourKind kind;
    } cases[] = {
        {"Monochrome", ColourKind::Monochrome},
        {"Colour", ColourKind::Colour},
        {"Colour with alpha channel", ColourKind::ColourWithAlpha},
        {"Unknown colour format", ColourKind::Unknown},
        {"colour", ColourKind::Unknown},
        {"Colour with a kind text that is far longer than fifty characters", ColourKind::Unknown},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pixmora::test::described({"1", "1", "8", c.words}).kind, c.kind) << c.words;
}

TEST(ListingParser, AnIncompleteDescriptionIsRefusedWithItsReason)
{
    // Fifty-five digits are far more than an int can hold; the width must be refused, not wrapped
    // or shortened.
    const std::string longWidth(55, '7');
    const struct
    {
        const char *what;
        QString listing;
    } cases[] = {
        // Announces two bitmaps but describes one.
        {"bitmap missing",
         listingOf({{"42", "29", "24", "Colour"}})
             .replace(QStringLiteral("containing 1 bitmap"), QStringLiteral("containing 2 bitmaps"))},
        {"width too large", listingOf({{longWidth.c_str(), "9", "24", "Colour"}})},
        {"no size", listingOf({{"", "", "24", "Colour"}})},
        {"no depth", listingOf({{"4", "4", "", "Colour"}})},
        {"bitmaps out of order",
         listingOf({{"1", "1", "1", "Colour"}, {"2", "2", "2", "Colour"}})
             .replace(QStringLiteral("Bitmap 1 information"), QStringLiteral("Bitmap 3 information"))},
        // The second bitmap's size is not taken from anywhere else.
        {"size of the next bitmap",
         listingOf({{"1", "1", "1", "Colour"}, {"2", "2", "2", "Colour"}})
             .replace(QStringLiteral("Pixel size 1 x 1"), QStringLiteral("Pixel size ?"))},
    };
    // Every case damages one thing in an otherwise complete listing. In the out of order case the
    // headers read 3, 2 where 1, 2 is expected.
    for (const auto &c : cases) {
        BitmapTable table;
        // A single old row is enough: a parser that cleared the table before it had read
        // everything would leave a count of 0.
        table.setRows({BitmapInfo{QSize(5, 6), 8, ColourKind::Colour}});
        QString error;
        EXPECT_FALSE(parseListing(c.listing, table, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
        EXPECT_EQ(table.count(), 1) << c.what; // untouched
    }
}

// 2000000000 still fits a 32-bit int, so the number itself reads well. It has to be refused
// because the text has nothing but the heading, and without making room for that many rows.
TEST(ListingParser, CountBeyondWhatTheListingCanDescribeIsRefused)
{
    BitmapTable table;
    QString error;
    EXPECT_FALSE(parseListing(QStringLiteral("t is a File store containing 2000000000 bitmaps\n"), table, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(table.count(), 0);
}

// The row number r counts from 1, while listLine takes an index from 0: r = 11 gives a line that
// begins with "10 Bitmap".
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

// Each missing digit is made up for by two spaces. Width and height together count up to seven
// digits: 42 x 29 has four, so six spaces follow, and 176 x 208 has six, so two follow. Depth
// counts up to three digits after the fixed space behind Bpp: 24 gets two more spaces and 1 gets
// four.
TEST_P(ListLine, PadsSizeAndDepth)
{
    const LineCase c = GetParam();
    EXPECT_EQ(listLine(pixmora::test::described(c.row), c.r - 1), QString::fromUtf8(c.line));
}

// From the limit on, the padding is zero and never negative: eight digits run into the depth just
// as seven do, and a depth of 1024 keeps the one fixed space. The kind is shown in its display
// form, so "Colour with alpha channel" becomes "Colour+alpha" and the unmatched "x" becomes
// "Unknown colour format".
INSTANTIATE_TEST_SUITE_P(
    Cases, ListLine,
    ::testing::Values(
        LineCase{{"42", "29", "24", "Colour"}, 1, "0 Bitmap  42 x 29      24 Bpp   Colour"},
        LineCase{{"176", "208", "1", "Monochrome"}, 2, "1 Bitmap  176 x 208  1 Bpp     Monochrome"},
        // seven digits together: no padding after the height
        LineCase{{"1234", "567", "12", "Colour"}, 11, "10 Bitmap  1234 x 56712 Bpp   Colour"},
        LineCase{{"12345", "678", "8", "Colour"}, 3, "2 Bitmap  12345 x 6788 Bpp     Colour"},
        // three digits of depth: no padding after " Bpp "
        LineCase{{"9", "9", "128", "Colour"}, 1, "0 Bitmap  9 x 9          128 Bpp Colour"},
        LineCase{{"9", "9", "1024", "x"}, 1, "0 Bitmap  9 x 9          1024 Bpp Unknown colour format"},
        LineCase{{"176", "208", "32", "Colour with alpha channel"}, 11, "10 Bitmap  176 x 208  32 Bpp   Colour+alpha"},
        // a zero size and depth still pad to the full width
        LineCase{{"0", "0", "0", "Monochrome"}, 1, "0 Bitmap  0 x 0          0 Bpp     Monochrome"}));

} // namespace
