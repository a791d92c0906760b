#include "core/common/BitmapTable.h"
#include "tests/support/Listings.h"
#include "core/workspace/WorkspaceRules.h"

#include <gtest/gtest.h>

using namespace pixmora;

// Each pair is asked from both of its rows, since 10 and 11 must give the same answer.
TEST(PairRule, EvenRowIsThePictureOddRowItsMask)
{
    const struct
    {
        int row, picture, mask;
    } cases[] = {
        {0, 0, 1}, {1, 0, 1}, {2, 2, 3}, {3, 2, 3}, {10, 10, 11}, {11, 10, 11},
    };
    for (const auto &c : cases) {
        const PairRows pair = pairOf(c.row);
        EXPECT_EQ(pair.picture, c.picture) << c.row;
        EXPECT_EQ(pair.mask, c.mask) << c.row;
    }
}

TEST(DepthGroupCaption, SpacingNarrowsFromTwoDigits)
{
    const QString lead = QStringLiteral("    Картинка номер  -  ");
    // The lead is the untranslated source text, so the expected captions hold while no translation
    // is loaded. The blanks drop from four to two at 10 and stay at two for 123.
    EXPECT_EQ(depthGroupCaption(0), lead + "0    ");
    EXPECT_EQ(depthGroupCaption(9), lead + "9    ");
    EXPECT_EQ(depthGroupCaption(10), lead + "10  ");
    EXPECT_EQ(depthGroupCaption(123), lead + "123  ");
}

TEST(DepthButtonFor, DerivesTheButtonFromKindAndDepth)
{
    // An empty button means that no button may be derived. The 32-bit rows show that the kind
    // decides between 10 and 11, and that Monochrome has no button at that depth.
    const struct
    {
        const char *kind, *depth;
        std::optional<int> button;
    } cases[] = {
        {"Monochrome", "1", 1},
        {"Monochrome", "2", 2},
        {"Monochrome", "4", 3},
        {"Monochrome", "8", 4},
        {"Colour", "4", 5},
        {"Colour", "8", 6},
        {"Colour", "12", 7},
        {"Colour", "16", 8},
        {"Colour", "24", 9},
        {"Colour", "32", 10},
        {"Colour with alpha channel", "32", 11},
        // Only the exact text "Monochrome" is grey; any other unknown kind counts as colour.
        {"monochrome", "4", 5},
        {"Grey", "8", 6},
        // Depths that no button stands for.
        {"Colour", "2", std::nullopt},
        {"Colour", "1", std::nullopt},
        {"Monochrome", "12", std::nullopt},
        {"Monochrome", "32", std::nullopt},
        {"Colour with alpha channel", "24", std::nullopt},
        {"Grey", "32", 10},
    };
    for (const auto &c : cases) {
        // The kind as bmconv's listing words it, read by the listing reader.
        const std::optional<Depth> depth = depthButtonFor(test::described({"44", "44", c.depth, c.kind}));
        // Both sides are optional numbers, so a button found where none is expected fails just as
        // a missing one does.
        EXPECT_EQ(depth ? std::optional<int>(static_cast<int>(*depth)) : std::nullopt, c.button)
            << c.kind << " " << c.depth;
    }
}

TEST(DepthButtonFor, DepthThatIsNotANumberIsRefusedWhenTheListingIsRead)
{
    // "1 2" and "24bpp" begin with digits: a reader that stopped at the first other character
    // would take them for 1 and 24.
    for (const char *depth : {"", "x", "1 2", "24bpp"}) {
        // A new table and error on each pass keep an earlier message from satisfying the check.
        BitmapTable table;
        QString error;
        EXPECT_FALSE(parseListing(test::listingOf({{"44", "44", depth, "Colour"}}), table, &error)) << depth;
        EXPECT_FALSE(error.isEmpty()) << depth;
    }
}

// Two entries with the same kind and depth would break this, because the search returns the first
// match and the later number would never come back.
TEST(DepthChoice, EachButtonRoundTripsThroughDerivation)
{
    for (int number = 1; number <= DepthChoiceCount; ++number) {
        const DepthChoice &choice = depthChoice(number);
        // The size plays no part in the derivation; 1 x 1 only fills the field.
        const BitmapInfo bitmap{QSize(1, 1), choice.bitsPerPixel, choice.kind};
        EXPECT_EQ(depthButtonFor(bitmap), static_cast<Depth>(number));
        // Rebuilding the caption from the entry's own kind and depth ties the text to the data.
        // The alpha kind borrows the word for Colour and adds a suffix, giving "Colour" + " 32
        // Bpp" + " + alpha".
        const QString caption =
            colourKindText(choice.kind == ColourKind::ColourWithAlpha ? ColourKind::Colour : choice.kind) + " "
            + QString::number(choice.bitsPerPixel) + " Bpp"
            + (choice.kind == ColourKind::ColourWithAlpha ? " + alpha" : "");
        EXPECT_EQ(QString::fromLatin1(choice.caption), caption) << number;
    }
    // The loop above goes by number alone; these two lines check that the named Depth values land
    // on the intended entries.
    EXPECT_STREQ(depthChoice(Depth::Colour32).caption, "Colour 32 Bpp");
    EXPECT_STREQ(depthChoice(Depth::Colour32Alpha).caption, "Colour 32 Bpp + alpha");
}

// The cases cover a plain step in each direction, a step against each limit, and sizes that start
// outside the range. Tag 1 on 300 x 0 goes to 301 x 0 and is then clamped to 176 x 1. Tags 0 and 5
// are unknown and leave a size within the range as it is.
TEST(SizeStep, StepsAndClamps)
{
    const struct
    {
        int tag;
        SideSizes before, after;
    } cases[] = {
        {1, {97, 40}, {98, 40}},   {2, {97, 40}, {96, 40}},     {3, {97, 20}, {97, 21}}, {4, {97, 20}, {97, 19}},
        {1, {176, 40}, {176, 40}}, {3, {40, 176}, {40, 176}},   {2, {1, 40}, {1, 40}}, // a side never becomes empty
        {4, {40, 1}, {40, 1}},     {4, {208, 208}, {176, 176}}, // both sides are clamped whatever the tag
        {1, {300, 0}, {176, 1}},   {0, {50, 60}, {50, 60}},     {5, {50, 60}, {50, 60}},
    };
    for (const auto &c : cases) {
        const SideSizes got = applySizeStep(c.tag, c.before);
        EXPECT_EQ(got.width, c.after.width) << "tag " << c.tag << " from " << c.before.width;
        EXPECT_EQ(got.height, c.after.height) << "tag " << c.tag << " from " << c.before.height;
    }
}

// The values sit on both sides of each change in padding, 9 and 10, 99 and 100; 1000 shows that
// longer numbers are not cut.
TEST(SizeLabelText, AtLeastThreeDigits)
{
    const struct
    {
        int value;
        const char *text;
    } cases[] = {
        {0, "000"},  {5, "005"},   {9, "009"},   {10, "010"},    {42, "042"},
        {99, "099"}, {100, "100"}, {208, "208"}, {1000, "1000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sizeLabelText(c.value), QString::fromLatin1(c.text)) << c.value;
}
