#include "core/pictures/PairImages.h"

#include "TestFixtures.h"

#include <gtest/gtest.h>

using namespace pixmora;
using namespace pixmora::test;

TEST(PairImages, JoinTakesAlphaFromTheMaskGrey)
{
    const QImage picture = numberedPicture(7, 3);
    const QImage mask = rampMask(7, 3);
    QString error;
    const QImage joined = joinPair(picture, mask, &error);
    ASSERT_EQ(joined.format(), QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 7; ++x) {
            const QRgb p = picture.pixel(x, y);
            EXPECT_EQ(joined.pixel(x, y), qRgba(qRed(p), qGreen(p), qBlue(p), 255 - mask.constScanLine(y)[x]));
        }
    }
}

TEST(PairImages, JoinAcceptsAMonochromeMask)
{
    QImage mask(2, 1, QImage::Format_Mono);
    mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mask.setPixel(0, 0, 0);
    mask.setPixel(1, 0, 1);
    QString error;
    const QImage joined = joinPair(numberedPicture(2, 1), mask, &error);
    ASSERT_FALSE(joined.isNull()) << error.toStdString();
    EXPECT_EQ(qAlpha(joined.pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(joined.pixel(1, 0)), 0);
    EXPECT_TRUE(isBlackAndWhite(mask));
}

TEST(PairImages, MaskOfAnotherSizeOrNoPictureIsAnError)
{
    QString error;
    EXPECT_TRUE(joinPair(numberedPicture(4, 4), rampMask(4, 5), &error).isNull());
    EXPECT_TRUE(error.contains(QStringLiteral("4 х 5"))) << error.toStdString();
    error.clear();
    EXPECT_TRUE(joinPair(QImage(), QImage(), &error).isNull());
    EXPECT_FALSE(error.isEmpty());
}

TEST(PairImages, SplitUndoesJoin)
{
    QImage picture = numberedPicture(5, 5);
    const QImage mask = rampMask(5, 5);
    picture.setPixel(4, 4, qRgb(255, 255, 255)); // the only fully transparent pixel of the ramp
    QString error;
    const PicturePair pair = splitAlpha(joinPair(picture, mask, &error));
    EXPECT_TRUE(samePixels(picture, pair.picture));
    EXPECT_TRUE(samePixels(mask, pair.mask));
}

TEST(PairImages, OpaquePictureGivesABlackMask)
{
    const PicturePair pair = splitAlpha(numberedPicture(3, 2));
    ASSERT_EQ(pair.mask.format(), QImage::Format_Grayscale8);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(pair.mask.constScanLine(y)[x], 0);
    EXPECT_TRUE(isBlackAndWhite(pair.mask));
}

TEST(PairImages, OneGreyPixelMakesAMaskNotBlackAndWhite)
{
    const struct
    {
        QRgb pixel;
        bool blackAndWhite;
    } cases[] = {
        {qRgb(0, 0, 0), true},        {qRgb(255, 255, 255), true}, {qRgb(1, 1, 1), false},
        {qRgb(254, 254, 254), false}, {qRgb(255, 0, 0), false},    {qRgb(128, 128, 128), false},
    };
    for (const auto &c : cases) {
        QImage mask(4, 3, QImage::Format_RGB32);
        mask.fill(qRgb(255, 255, 255));
        mask.setPixel(0, 0, qRgb(0, 0, 0));
        mask.setPixel(3, 2, c.pixel); // the last pixel, so the whole mask is scanned
        EXPECT_EQ(isBlackAndWhite(mask), c.blackAndWhite) << std::hex << c.pixel;
    }
}
