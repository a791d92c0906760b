/*
 * Checks the mask rules on small pictures drawn as character grids, comparing each result with an
 * expected grid or a row of grey levels. The level, caption and grey formulas are tested directly
 * on tables of numbers, while the mask, smoothing and Nokia cases run whole commands on a
 * MaskMaker. The last group covers what the commands have in common: the donor stays as it was,
 * the marks end up clear, a null donor gives a null mask, and palette and large pictures work too.
 */
#include "core/masks/MaskMaker.h"
#include "tests/support/Grids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace pixmora;
using namespace pixmora::test;

namespace {

// A background that differs from white, the colour that positions outside the picture read as.
const QRgb Magenta = qRgb(255, 0, 255);

// Mask legend shared by the smoothing cases: white, black and the ring greys.
const Legend RingLegend{{'.', grey(255)}, {'#', grey(0)}, {'a', grey(185)}, {'b', grey(155)}, {'c', grey(125)}};

// Gives -1 for a pixel whose channels differ, so a coloured pixel can never pass for an expected
// grey level.
std::vector<int> greyRow(const QImage &image, int y)
{
    std::vector<int> levels;
    for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        levels.push_back(c.red() == c.green() && c.green() == c.blue() ? c.red() : -1);
    }
    return levels;
}

// Goes through greyRow on the transposed picture, so the check for unequal channels stays in one
// place.
std::vector<int> greyColumn(const QImage &image, int x)
{
    return greyRow(transposed(image), x);
}

// White 23 x 23 with a black 21 x 21 square at (1, 1) to (21, 21).
QImage blackSquare23()
{
    // The centre (11, 11) is the 11th pixel from the background, so even the 9 rings of the
    // greatest depth leave black around it.
    QImage picture(23, 23, QImage::Format_RGB32);
    picture.fill(grey(255));
    for (int x = 1; x <= 21; ++x) {
        for (int y = 1; y <= 21; ++y)
            picture.setPixel(x, y, grey(0));
    }
    return picture;
}

} // namespace

// The table holds the rings only; the loop puts L[0] = 255 in front. Depth 4 still has step 30 and
// ends at 215 - 4 * 30 = 95, while depth 5 has step 20 and runs from 215 - 20 = 195 to 215 - 100 =
// 115.
TEST(SmoothingLevels, FollowTheStepOfEachDepth)
{
    const std::vector<std::vector<int>> expected{
        {},
        {185},
        {185, 155},
        {185, 155, 125},
        {185, 155, 125, 95},
        {195, 175, 155, 135, 115},
        {195, 175, 155, 135, 115, 95},
        {195, 175, 155, 135, 115, 95, 75},
        {195, 175, 155, 135, 115, 95, 75, 55},
        {195, 175, 155, 135, 115, 95, 75, 55, 35},
    };
    for (int depth = 0; depth <= 9; ++depth) {
        std::vector<int> rings = expected[static_cast<std::size_t>(depth)];
        rings.insert(rings.begin(), 255);
        EXPECT_EQ(smoothingLevels(depth), rings) << "depth " << depth;
    }
}

// The expected texts are the source strings themselves, so the test needs a run with no
// translation loaded for them. The leading space belongs to the caption.
TEST(SmoothingDepthText, NamesTheDepthOrSaysNoSmoothing)
{
    EXPECT_EQ(smoothingDepthText(0), QStringLiteral("Не сглаживать края маски"));
    EXPECT_EQ(smoothingDepthText(1), QStringLiteral(" Сглаживаемых краев = 1"));
    EXPECT_EQ(smoothingDepthText(9), QStringLiteral(" Сглаживаемых краев = 9"));
}

// The greys 2, 6, 10 and 14 fall on halves: 0.5 goes to 0, 1.5 to 2, 2.5 to 2 and 3.5 to 4. For
// (200, 100, 50) the quarters are 50, 25 and 12, as 12.5 goes to the even 12, and 87 / 3 = 29.
TEST(EffectGrey, QuartersRoundHalfToEvenThenMeanIsCut)
{
    struct Case
    {
        int r, g, b, grey;
    };
    const Case cases[] = {
        {0, 0, 0, 0},    {2, 2, 2, 0},    {6, 6, 6, 2},       {10, 10, 10, 2},     {14, 14, 14, 4},
        {128, 0, 0, 10}, {255, 0, 0, 21}, {200, 100, 50, 29}, {255, 255, 255, 64},
    };
    for (const Case &c : cases)
        EXPECT_EQ(effectGrey(c.r, c.g, c.b), c.grey) << c.r << "," << c.g << "," << c.b;
}

// The centre of the 7 x 7 square is the 4th pixel from the background, so three rings leave one
// black pixel. Each step looks only for the level before its own: step 1 for 255, step 2 for 185,
// step 3 for 155.
TEST(MakeMask, SquareGetsOneRingPerDepthStep)
{
    const Grid picture{
        ".........", ".#######.", ".#######.", ".#######.", ".#######.",
        ".#######.", ".#######.", ".#######.", ".........",
    };
    const Grid expected{
        ".........", ".aaaaaaa.", ".abbbbba.", ".abcccba.", ".abc#cba.",
        ".abcccba.", ".abbbbba.", ".aaaaaaa.", ".........",
    };
    MaskMaker maker;
    const QImage mask = maker.makeMask(pictureFromGrid(picture, RingLegend), 3, false);
    EXPECT_EQ(gridOf(mask, RingLegend), joined(expected));
}

TEST(MakeMask, BackgroundIsTheCornerColourNotWhite)
{
    // Only (0, 0) is yellow; the white pixels elsewhere are shape like any other colour.
    const Legend colours{{'y', qRgb(255, 255, 0)},
                         {'w', grey(255)},
                         {'r', qRgb(255, 0, 0)},
                         {'g', qRgb(0, 128, 0)},
                         {'b', qRgb(0, 0, 255)}};
    const Grid picture{
        "yrgbwr",
        "gwbrrg",
        "bbrwgg",
        "ggbbrw",
    };
    // The ring follows all four borders because positions outside the picture read as white, which
    // is L[0]. The inner pixels stay black, as depth 1 ends after that ring.
    const Grid expected{
        ".aaaaa",
        "a####a",
        "a####a",
        "aaaaaa",
    };
    MaskMaker maker;
    const QImage mask = maker.makeMask(pictureFromGrid(picture, colours), 1, false);
    EXPECT_EQ(gridOf(mask, RingLegend), joined(expected));
}

TEST(MakeMask, BackgroundMatchIsExactPerChannel)
{
    const Legend colours{{'p', qRgb(40, 80, 120)}, {'q', qRgb(40, 80, 121)}, {'s', qRgb(41, 80, 120)}};
    MaskMaker maker;
    // The colours q and s miss the corner colour by 1 in a single channel and are shape already.
    // The last p turns white although it does not touch the corner, since the match is by colour
    // alone. Depth 0 keeps the black visible.
    const QImage mask = maker.makeMask(pictureFromGrid({"pqsp"}, colours), 0, false);
    EXPECT_EQ(gridOf(mask, RingLegend), joined({".##."}));
}

// No pixel of this mask is white, so the first ring can start only from the positions outside. The
// second ring then fills the two middle rows, and no black is left.
TEST(SmoothEdges, AllBlackMaskSmoothsFromThePictureBorder)
{
    QImage mask = pictureFromGrid({"######", "######", "######", "######"}, RingLegend);
    MaskMaker maker;
    maker.smoothEdges(mask, 2);
    EXPECT_EQ(gridOf(mask, RingLegend), joined({"aaaaaa", "abbbba", "abbbba", "aaaaaa"}));
}

TEST(SmoothEdges, DeepRingsDoNotLowerThemselves)
{
    // From depth 6 on the rings are dark themselves; row and column 11 must still read one
    // level per ring.
    MaskMaker maker;
    // The rings from 95 down are below the dark limit of 110. In step 7 a pixel of 95 lies beside
    // others of 95, which is L[6], and would drop to 75 if its mark did not stop it.
    const QImage mask = maker.makeMask(blackSquare23(), 9, false);
    const std::vector<int> expected{255, 195, 175, 155, 135, 115, 95,  75,  55,  35,  0,  0,
                                    0,   35,  55,  75,  95,  115, 135, 155, 175, 195, 255};
    EXPECT_EQ(greyRow(mask, 11), expected);
    EXPECT_EQ(greyColumn(mask, 11), expected);
}

TEST(SmoothEdges, GreyEqualToAnInnerLevelActsAsRingSource)
{
    // A 55 at the centre, far from the background, equals L[8]: at depth 9 its dark neighbours
    // take L[9] = 35 in the last step; at depth 8 it is never a source.
    QImage mask = blackSquare23();
    mask.setPixel(11, 11, grey(55));
    // The copy is taken before the first run because smoothEdges changes the mask in place.
    QImage atDepth8 = mask.copy();
    MaskMaker maker;
    maker.smoothEdges(mask, 9);
    // The 35 at positions 9 and 13 is the ninth ring coming from the edge; the 35 at 10 and 12
    // comes from the centre. The 55 keeps its level, as none of its own neighbours is ever 55.
    const std::vector<int> atNine{255, 195, 175, 155, 135, 115, 95,  75,  55,  35,  35, 55,
                                  35,  35,  55,  75,  95,  115, 135, 155, 175, 195, 255};
    EXPECT_EQ(greyRow(mask, 11), atNine);
    EXPECT_EQ(mask.pixel(11, 10), grey(35));
    EXPECT_EQ(mask.pixel(11, 12), grey(35));
    // The last of the 8 steps looks for L[7] = 75, so the 55 in the centre changes nothing around
    // it.
    maker.smoothEdges(atDepth8, 8);
    const std::vector<int> atEight{255, 195, 175, 155, 135, 115, 95,  75,  55,  0,   0,  55,
                                   0,   0,   55,  75,  95,  115, 135, 155, 175, 195, 255};
    EXPECT_EQ(greyRow(atDepth8, 11), atEight);
}

TEST(MakeMask, NonSquarePicturesChangeOnlyTheirOwnPixels)
{
    // The shape touches the right and bottom borders, next to the strip of the scan square that
    // lies beyond the picture; a tall picture must give the same result turned over.
    const Grid picture{
        "....................", "....................", "....................", "............########",
        "............########", "............########", "............########", "............########",
        "............########", "............########",
    };
    const Grid expected{
        "....................", "....................", "....................", "............aaaaaaaa",
        "............abbbbbba", "............ab####ba", "............ab####ba", "............ab####ba",
        "............abbbbbba", "............aaaaaaaa",
    };
    const QImage wide = pictureFromGrid(picture, RingLegend);
    MaskMaker maker;
    // The picture is 20 x 10, so the scan limit is 20 and y runs on to 20, far below the last row.
    // Positions there read as white: they are never dark themselves and serve only as a source for
    // the first ring.
    const QImage wideMask = maker.makeMask(wide, 2, false);
    EXPECT_EQ(gridOf(wideMask, RingLegend), joined(expected));
    const QImage tallMask = maker.makeMask(transposed(wide), 2, false);
    EXPECT_EQ(gridOf(tallMask, RingLegend), gridOf(transposed(wideMask), RingLegend));
}

TEST(MakeMask, TransparencyEffectGivesShapePixelsTheirGrey)
{
    // Magenta background at (0, 0), then the colours of the effect table, white included.
    const Legend colours{{'m', Magenta},  {'k', grey(0)},         {'2', grey(2)},         {'6', grey(6)},
                         {'t', grey(10)}, {'r', qRgb(128, 0, 0)}, {'R', qRgb(255, 0, 0)}, {'o', qRgb(200, 100, 50)},
                         {'w', grey(255)}};
    const QImage picture = pictureFromGrid({"mk26trRow"}, colours);
    MaskMaker maker;
    // White becomes 64 and not 255, because only the corner colour counts as background. These
    // greys are all dark enough to be smoothed, so depth 0 is needed to see them unchanged.
    EXPECT_EQ(greyRow(maker.makeMask(picture, 0, true), 0), (std::vector<int>{255, 0, 0, 2, 2, 10, 21, 29, 64}));
    EXPECT_EQ(greyRow(maker.makeMask(picture, 0, false), 0), (std::vector<int>{255, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// The white shape is turned to 64 and the blue around it to 255 before the smoothing starts. As 64
// is below the dark limit, the ring can replace it at the edge, and the one pixel away from the
// edge keeps it.
TEST(MakeMask, WhiteShapeWithTransparencyKeepsGreyInsideAndRingsAtItsEdge)
{
    const Legend colours{{'b', qRgb(0, 0, 255)}, {'w', grey(255)}};
    const Grid picture{"bbbbb", "bwwwb", "bwwwb", "bwwwb", "bbbbb"};
    const Legend maskLegend{{'.', grey(255)}, {'a', grey(185)}, {'e', grey(64)}};
    MaskMaker maker;
    const QImage mask = maker.makeMask(pictureFromGrid(picture, colours), 1, true);
    EXPECT_EQ(gridOf(mask, maskLegend), joined({".....", ".aaa.", ".aea.", ".aaa.", "....."}));
}

TEST(NokiaOutlineGrey, StretchesAndStaysWithinGreyRange)
{
    struct Case
    {
        int r, minLevel, maxLevel, grey;
    };
    // In the third case -100 * 255 / 145 = -175.9 is cut to -175, and -175 + 10 = -165 is clamped
    // to 0.
    const Case cases[] = {
        {100, 100, 255, 10}, // the lowest outline level
        {150, 100, 255, 97}, // 50 * 255 / 145 = 87.9, cut, + 10
        {0, 100, 255, 0},    // black outline below the lowest level
        {255, 20, 255, 255}, // 235 * 255 / 225 + 10 is beyond white
        {200, 245, 255, 10}, // divisor zero
        {0, 255, 255, 10},   // divisor negative: no outline level between 1 and 244
    };
    for (const Case &c : cases)
        EXPECT_EQ(nokiaOutlineGrey(c.r, c.minLevel, c.maxLevel), c.grey)
            << c.r << " in " << c.minLevel << ".." << c.maxLevel;
}

namespace {

// The two outline greys belong to levels stretched over 100 to 255: level 100 gives 10 and level
// 150 gives 97.
const Legend NokiaLegend{{'.', grey(255)}, {'#', grey(0)}, {'x', grey(10)}, {'y', grey(97)}};

} // namespace

// The colour q has red 90 but mean 100. The first pass stores that mean as a grey before the
// second pass reads the red channel, so q ends at 10 like p; a red of 90 would have given 0. The
// maximum is 255 though no shape pixel is that bright: background pixels on the border look at
// positions outside, whose level of 255 is noted as well.
TEST(NokiaMask, OutlineStretchedOverItsLevels)
{
    const Legend colours{
        {'.', grey(255)}, {'g', grey(150)}, {'p', grey(100)}, {'q', qRgb(90, 120, 90)}, {'d', qRgb(20, 40, 60)}};
    const Grid picture{
        ".......", ".pqggg.", ".gdddg.", ".gdddg.", ".gdddg.", ".ggggg.", ".......",
    };
    const Grid expected{
        ".......", ".xxyyy.", ".y###y.", ".y###y.", ".y###y.", ".yyyyy.", ".......",
    };
    MaskMaker maker;
    const QImage mask = maker.makeNokiaMask(pictureFromGrid(picture, colours));
    EXPECT_EQ(gridOf(mask, NokiaLegend), joined(expected));
    EXPECT_EQ(maker.nokiaMinLevel(), 100);
    EXPECT_EQ(maker.nokiaMaxLevel(), 255);
}

// Positions outside read as white. On a white background the scan takes column 5 and row 3 for
// background, so the last column and row are marked as their neighbours; on magenta they do not
// match, and those pixels turn black. The first row is outline in both cases, because pixels with
// y == 0 are marked by a rule of their own.
TEST(NokiaMask, FarBordersAreOutlineOnlyOnWhiteBackground)
{
    struct Case
    {
        const char *name;
        QRgb firstColumn;
        Grid expected;
    };
    const Case cases[] = {
        {"magenta", Magenta, {".xxxx", ".x###", ".x###"}},
        {"white", grey(255), {".xxxx", ".x##x", ".xxxx"}},
    };
    for (const Case &c : cases) {
        const Legend colours{{'f', c.firstColumn}, {'g', grey(120)}};
        MaskMaker maker;
        const QImage picture = pictureFromGrid({"fgggg", "fgggg", "fgggg"}, colours);
        const QImage mask = maker.makeNokiaMask(picture);
        EXPECT_EQ(gridOf(mask, NokiaLegend), joined(c.expected)) << c.name;
    }
}

// Black outline pixels have level 0, which is not noted, and the positions outside add only 255.
// Minimum and maximum are then both 255 and the divisor is 255 - 255 - 10 = -10, so the whole
// outline gets 10.
TEST(NokiaMask, BlackShapeOnWhiteGetsTheLowestOutlineGrey)
{
    const Grid picture{".....", ".###.", ".###.", ".###.", "....."};
    MaskMaker maker;
    const QImage mask = maker.makeNokiaMask(pictureFromGrid(picture, NokiaLegend));
    EXPECT_EQ(maker.nokiaMinLevel(), 255);
    EXPECT_EQ(gridOf(mask, NokiaLegend), joined({".....", ".xxx.", ".x#x.", ".xxx.", "....."}));
}

TEST(MaskCommands, LeaveDonorUntouchedAndMarksClear)
{
    const Legend colours{{'.', grey(255)}, {'#', grey(0)}, {'g', grey(150)}, {'r', qRgb(200, 30, 30)}};
    const Grid picture{"......", ".##gr.", ".#gg#.", ".r###.", "......"};
    const QImage donor = pictureFromGrid(picture, colours);
    // A deep copy with its own data, so a write into the donor would show up as a difference.
    const QImage before = donor.copy();
    struct Command
    {
        const char *name;
        std::function<QImage(MaskMaker &)> run;
    };
    const Command commands[] = {
        {"mask", [&](MaskMaker &m) { return m.makeMask(donor, 9, true); }},
        {"nokia", [&](MaskMaker &m) { return m.makeNokiaMask(donor); }},
    };
    for (const Command &c : commands) {
        MaskMaker maker;
        const QImage mask = c.run(maker);
        EXPECT_EQ(donor, before) << c.name;
        EXPECT_EQ(mask.size(), donor.size()) << c.name;
        EXPECT_EQ(mask.format(), donor.format()) << c.name;
        // An empty table also counts as all clear. The limit, which is -1 until fit has run, shows
        // that the command really used a table covering the donor's width of 6.
        EXPECT_GE(maker.edgeMarks().limit(), 6) << c.name;
        EXPECT_TRUE(maker.edgeMarks().allClear()) << c.name;
    }
}

TEST(MaskCommands, EmptyDonorGivesEmptyMaskAndResetsNokiaLevels)
{
    MaskMaker maker;
    const Legend colours{{'.', grey(255)}, {'g', grey(150)}};
    // A new maker already holds the reset levels 255 and 0, so a real run has to change them
    // before the null donor can show the reset.
    maker.makeNokiaMask(pictureFromGrid({"...", ".g.", "..."}, colours));
    ASSERT_EQ(maker.nokiaMinLevel(), 150);
    EXPECT_TRUE(maker.makeNokiaMask(QImage()).isNull());
    EXPECT_EQ(maker.nokiaMinLevel(), 255);
    EXPECT_EQ(maker.nokiaMaxLevel(), 0);
    EXPECT_TRUE(maker.makeMask(QImage(), 3, true).isNull());
}

TEST(MaskCommands, PalettizedDonorStoresNearestEntriesAndReadsThemBack)
{
    // The palette has no 185: the first ring is stored as 190, which the second step does not
    // take for L[1], so no second ring forms.
    const QVector<QRgb> palette{grey(255), grey(0), grey(190), grey(150), qRgb(255, 0, 0)};
    QImage donor(7, 7, QImage::Format_Indexed8);
    donor.setColorTable(palette);
    // In an indexed picture fill and setPixel take palette indexes, not colours: 0 is white and 4
    // is red.
    donor.fill(0);
    for (int x = 1; x <= 5; ++x) {
        for (int y = 1; y <= 5; ++y)
            donor.setPixel(x, y, 4);
    }
    MaskMaker maker;
    const QImage mask = maker.makeMask(donor, 2, false);
    ASSERT_EQ(mask.format(), QImage::Format_Indexed8);
    EXPECT_EQ(mask.colorTable(), palette);
    const Legend legend{{'.', grey(255)}, {'#', grey(0)}, {'n', grey(190)}};
    EXPECT_EQ(gridOf(mask, legend),
              joined({".......", ".nnnnn.", ".n###n.", ".n###n.", ".n###n.", ".nnnnn.", "......."}));
    EXPECT_TRUE(maker.edgeMarks().allClear());

    // A one-bit picture can hold no grey: the ring goes to the nearer of black and white.
    const QImage mono =
        pictureFromGrid({".....", ".###.", ".###.", ".###.", "....."}, RingLegend).convertToFormat(QImage::Format_Mono);
    // The ring level 185 is nearer to 255 than to 0 and is stored as white, which is also L[0].
    // The centre then has white neighbours within the same step, and stays black only because
    // smoothEdges skips neighbours changed in the current step.
    const QImage monoMask = maker.makeMask(mono, 1, false);
    ASSERT_EQ(monoMask.format(), QImage::Format_Mono);
    EXPECT_EQ(gridOf(monoMask, RingLegend), joined({".....", ".....", "..#..", ".....", "....."}));
}

TEST(MaskCommands, PicturesLargerThan300Pixels)
{
    // A rectangle touching the right border; each shape pixel's ring is its distance to the
    // background or the border.
    const int width = 320, height = 305;
    const int left = 10, top = 10, bottom = 294;
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(grey(255));
    for (int x = left; x < width; ++x) {
        for (int y = top; y <= bottom; ++y)
            picture.setPixel(x, y, qRgb(150, 150, 150));
    }
    const std::vector<int> levels = smoothingLevels(9);
    MaskMaker maker;
    const QImage mask = maker.makeMask(picture, 9, false);
    const QImage nokia = maker.makeNokiaMask(picture);
    int wrong = 0, wrongNokia = 0;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const bool shape = x >= left && y >= top && y <= bottom;
            // Counts from 1 at a pixel beside the background. The right border counts as
            // background, so x = 319 gives 1. Outside the shape the value is not used.
            const int distance = std::min({x - left + 1, width - x, y - top + 1, bottom - y + 1});
            const int ring = !shape ? 255 : distance <= 9 ? levels[static_cast<std::size_t>(distance)] : 0;
            // Wrong pixels are counted and checked once at the end, so a failure gives one message
            // instead of up to 97600.
            wrong += mask.pixel(x, y) != grey(ring);
            // The background is white, so the last column is outline too; one outline level.
            const int outline = !shape ? 255 : distance == 1 ? 10 : 0;
            wrongNokia += nokia.pixel(x, y) != grey(outline);
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(wrongNokia, 0);
    // The outline has the single level 150, and the positions outside add 255. The outline is
    // therefore at the minimum and is stretched to 0 + 10 = 10.
    EXPECT_EQ(maker.nokiaMinLevel(), 150);
    EXPECT_TRUE(maker.edgeMarks().allClear());
}
