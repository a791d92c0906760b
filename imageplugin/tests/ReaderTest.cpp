// QImageReader on small files built field by field: the content decides, every bitmap or icon is
// an image of its own, and damaged or hostile files fail cleanly.
#include "Programs.h"

#include "testkit/FileBuilder.h"

#include <QBuffer>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using tessaro::Bytes;
using namespace tessaro::testkit;

QByteArray toQt(const Bytes &bytes)
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

void putU32(QByteArray &file, qsizetype at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        file[at + i] = char(value >> (8 * i));
}

std::uint32_t getU32(const QByteArray &file, qsizetype at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | std::uint8_t(file[at + i]);
    return value;
}

// Three bitmaps of three sizes: 4 x 1 colour, 6 x 2 grey, 2 x 3 colour with alpha.
QByteArray threeBitmaps()
{
    return toQt(buildMultiBitmap({makeRecordWithData(4, 1, 24, 1, 0, {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255}),
                                  makeRecord(6, 2, 8, 0, 1), makeRecord(2, 3, 32, 2, 2)}));
}

QByteArray iconFile()
{
    IconFilePlan plan;
    plan.icons.push_back({makeRecord(5, 5, 12, 1, 3), makeRecord(5, 5, 1, 0, 4), std::nullopt});
    return toQt(buildIconFile(plan));
}

class Reader : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(pluginfixture::writeFile(path, bytes));
        return path;
    }

    QTemporaryDir folder;
};

TEST_F(Reader, TheContentDecidesNotTheName)
{
    const QByteArray sound = QByteArray("FORM\0\0\0\x20"
                                        "AIFFCOMM",
                                        16)
        + QByteArray(24, '\0');
    const struct
    {
        const char *name;
        QByteArray bytes;
        QSize size; // invalid: nothing to read
    } cases[] = {
        {"icon.dat", iconFile(), {5, 5}}, {"bitmaps.aif", threeBitmaps(), {4, 1}},
        {"icon.mbm", iconFile(), {5, 5}}, {"noname", threeBitmaps(), {4, 1}},
        {"sound.aif", sound, {}},         {"sound.mbm", sound, {}},
    };
    for (const auto &c : cases) {
        QImageReader reader(file(QString::fromUtf8(c.name), c.bytes));
        EXPECT_EQ(reader.canRead(), c.size.isValid()) << c.name;
        const QImage image = reader.read();
        EXPECT_EQ(image.isNull(), !c.size.isValid()) << c.name;
        if (c.size.isValid()) {
            EXPECT_EQ(image.size(), c.size) << c.name;
        }
    }

    QBuffer buffer;
    buffer.setData(iconFile());
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    EXPECT_EQ(QImageReader::imageFormat(&buffer), QByteArray("aif"));
    EXPECT_EQ(buffer.pos(), 0);
    buffer.close();
    buffer.setData(threeBitmaps());
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    EXPECT_EQ(QImageReader::imageFormat(&buffer), QByteArray("mbm"));
}

TEST_F(Reader, EveryBitmapIsAnImageReadInTurnOrByNumber)
{
    QImageReader reader(file(QStringLiteral("three.mbm"), threeBitmaps()));
    ASSERT_EQ(reader.imageCount(), 3);
    EXPECT_EQ(reader.currentImageNumber(), 0);
    EXPECT_EQ(reader.size(), QSize(4, 1));
    EXPECT_EQ(reader.imageFormat(), QImage::Format_RGB32);
    const QImage first = reader.read();
    EXPECT_EQ(first.size(), QSize(4, 1));
    EXPECT_EQ(first.format(), QImage::Format_RGB32); // no alpha to keep
    EXPECT_EQ(first.pixel(0, 0), 0xFFFF0000u);

    EXPECT_EQ(reader.currentImageNumber(), 1);
    EXPECT_EQ(reader.size(), QSize(6, 2));
    EXPECT_EQ(reader.read().size(), QSize(6, 2));
    EXPECT_EQ(reader.imageFormat(), QImage::Format_ARGB32);
    const QImage third = reader.read();
    EXPECT_EQ(third.size(), QSize(2, 3));
    EXPECT_EQ(third.format(), QImage::Format_ARGB32);
    EXPECT_FALSE(reader.canRead());
    EXPECT_TRUE(reader.read().isNull());

    EXPECT_TRUE(reader.jumpToImage(0));
    EXPECT_EQ(reader.read(), first);
    EXPECT_TRUE(reader.jumpToNextImage());
    EXPECT_EQ(reader.currentImageNumber(), 2);
    EXPECT_FALSE(reader.jumpToImage(3));
    EXPECT_FALSE(reader.jumpToImage(-1));
    EXPECT_EQ(reader.currentImageNumber(), 2);

    QImageReader again(file(QStringLiteral("again.mbm"), threeBitmaps()));
    int read = 0;
    for (; again.canRead() && read < 10; ++read)
        EXPECT_FALSE(again.read().isNull()) << "image " << read + 1;
    EXPECT_EQ(read, 3);
}

TEST_F(Reader, AScaledSizeIsRenderedByThePlugin)
{
    QImageReader reader(file(QStringLiteral("icon.aif"), iconFile()));
    reader.setScaledSize(QSize(20, 10));
    const QImage image = reader.read();
    EXPECT_EQ(image.size(), QSize(20, 10));
    EXPECT_EQ(image.format(), QImage::Format_ARGB32);
}

TEST_F(Reader, DamagedAndHostileFilesFailWithoutTakingTheOthersDown)
{
    QByteArray secondBroken = threeBitmaps();
    putU32(secondBroken, getU32(secondBroken, getU32(secondBroken, 16) + 8) + 24, 7); // 7 bits per pixel
    QImageReader partly(file(QStringLiteral("partly.mbm"), secondBroken));
    ASSERT_EQ(partly.imageCount(), 3);
    EXPECT_FALSE(partly.read().isNull());
    EXPECT_TRUE(partly.read().isNull());
    EXPECT_FALSE(partly.read().isNull());

    QByteArray billion = threeBitmaps();
    putU32(billion, getU32(billion, 16), 0x40000000); // a billion slots in a few bytes
    // Run-length data claiming 5000 x 5000 pixels in two bytes.
    const QByteArray huge = toQt(buildMultiBitmap({makeRecordWithData(5000, 5000, 1, 0, 1, {0x7F, 0x00})}));
    const QByteArray cut = iconFile().left(60); // inside the first picture
    const struct
    {
        const char *name;
        QByteArray bytes;
    } refused[] = {
        {"billion.mbm", billion},
        {"huge.mbm", huge},
        {"cut.aif", cut},
        {"header-only.mbm", threeBitmaps().left(20)},
    };
    for (const auto &c : refused) {
        QImageReader reader(file(QString::fromUtf8(c.name), c.bytes));
        EXPECT_TRUE(reader.read().isNull()) << c.name;
    }
}

} // namespace
