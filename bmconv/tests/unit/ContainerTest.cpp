// The file store and ROM image containers: written layout, reading back, and refusing
// damaged files without reading outside them.
#include "Listing.h"
#include "MbmFile.h"
#include "Pixels.h"

#include <gtest/gtest.h>

using namespace bmconv;

namespace {

// Every pixel gets the same colour and alpha 0x80, so runs compress predictably. The twips size 3
// x 4 is fixed because the read-back and listing tests expect those numbers. The result is taken
// without a check, so pass only sizes and depths that encode.
Bitmap flatBitmap(Depth depth, std::int32_t w, std::int32_t h, std::uint32_t colour)
{
    Picture p;
    p.width = w;
    p.height = h;
    p.twipsWidth = 3;
    p.twipsHeight = 4;
    p.rgb.assign(std::size_t(w * h), colour);
    p.alpha.assign(std::size_t(w * h), 0x80);
    return encodePicture(p, depth, ColourIndex256(palette256())).value;
}

// The mix matters to the tests that use it: four different depths, and a one-bit bitmap first,
// which is the record the damage test overwrites. Changing the order changes what those
// overwritten fields mean.
std::vector<Bitmap> sampleBitmaps()
{
    return {flatBitmap(Depth::Grey1, 33, 7, 0xFFFFFF), flatBitmap(Depth::Colour24, 5, 3, 0x123456),
            flatBitmap(Depth::Colour32Alpha, 4, 4, 0xABCDEF), flatBitmap(Depth::Colour12, 3, 2, 0x808080)};
}

TEST(Container, UidChecksumMatchesKnownFiles)
{
    // 0x31C3 is the usual check value, over the digits 1 to 9, of the CRC with polynomial 0x1021
    // and initial value 0.
    EXPECT_EQ(crc16(ByteView(reinterpret_cast<const std::uint8_t *>("123456789"), 9)), 0x31C3);
    EXPECT_EQ(uidChecksum(0x10000037, 0x10000042, 0), 0x47396439u);
    EXPECT_EQ(uidChecksum(0x10000037, 0x10003A38, 0x102032D0), 0x72BD7FA2u);
}

TEST(Container, FileStoreLayout)
{
    const auto bitmaps = sampleBitmaps();
    const Bytes file = writeFileStore(bitmaps, false);
    // Records back to back from offset 20, then the count and the offsets.
    std::uint32_t at = 20;
    // bitmapSize counts the 40-byte header as well as the rows. With compression off it is also
    // the size on disk, so the sum ends where the trailer begins.
    for (const Bitmap &b : bitmaps)
        at += b.header.bitmapSize;
    // These two stop the test on failure, because the reads below use the computed offset. For
    // four bitmaps the trailer is 4 + 4 * 4 = 20 bytes.
    ASSERT_EQ(readU32(file, 16), at);
    ASSERT_EQ(file.size(), at + 4 + 4 * bitmaps.size());
    EXPECT_EQ(readU32(file, at), bitmaps.size());
    EXPECT_EQ(readU32(file, at + 4), 20u);
}

TEST(Container, EveryStoreReadsBackTheSameRows)
{
    const auto bitmaps = sampleBitmaps();
    struct Store
    {
        const char *name;
        Bytes bytes;
        StoreKind kind;
    };
    const std::vector<Store> stores = {
        {"file store", writeFileStore(bitmaps, true), StoreKind::FileStore},
        {"uncompressed file store", writeFileStore(bitmaps, false), StoreKind::FileStore},
        {"ROM image", writeRomImage(bitmaps, false).value, StoreKind::RomImage},
        {"compressed ROM image", writeRomImage(bitmaps, true).value, StoreKind::RomImage},
    };
    for (const Store &store : stores) {
        SCOPED_TRACE(store.name);
        const auto reader = MbmReader::open(store.bytes);
        ASSERT_TRUE(reader.ok());
        EXPECT_EQ(reader.value.kind(), store.kind);
        ASSERT_EQ(reader.value.count(), bitmaps.size());
        for (std::uint32_t i = 0; i < bitmaps.size(); ++i) {
            const auto loaded = reader.value.load(i);
            ASSERT_TRUE(loaded.ok());
            EXPECT_EQ(loaded.value.header.width, bitmaps[i].header.width);
            EXPECT_EQ(loaded.value.header.twipsHeight, 4);
            EXPECT_EQ(loaded.value.header.colour, bitmaps[i].header.colour);
            // 12-bit padding keeps only 12 bits once compressed.
            if (bitmaps[i].header.bpp != 12 || loaded.value.header.compression == 0) {
                // A compressed 12-bit word holds its run count in the top nibble, so a padding
                // word FFFF can come back only as 0FFF.
                EXPECT_EQ(loaded.value.data, bitmaps[i].data);
            }
        }
    }
    // ROM records are 4-byte aligned and say where their data starts.
    const Bytes rom = writeRomImage(bitmaps, false).value;
    for (std::uint32_t i = 0; i < bitmaps.size(); ++i) {
        // The image's offset table starts at byte 8 with four bytes an entry, so the third
        // bitmap's offset is at 16.
        const std::uint32_t at = readU32(rom, 8 + 4 * i);
        EXPECT_EQ(at % 4, 0u);
        // The field at 64 ends at 68, so the rows follow it directly.
        EXPECT_EQ(readU32(rom, at + 64), 68u);
    }
}

TEST(Container, RomImageRefusesPaletteEntries)
{
    auto bitmaps = sampleBitmaps();
    // The second bitmap is changed, not the first, so a check of the first header alone would not
    // pass.
    bitmaps[1].header.paletteEntries = 16;
    EXPECT_EQ(writeRomImage(bitmaps, false).error, Error::PalettesNotSupported);
}

TEST(Container, EveryCutOfAFileFailsCleanly)
{
    const Bytes file = writeFileStore(sampleBitmaps(), true);
    // The full length is left out, since the whole file lists without error. The longest cut loses
    // one byte of the last offset, so the listing must get as far as the last bitmap to fail.
    for (std::size_t length = 0; length < file.size(); ++length) {
        // The copy ends exactly at the cut, so no bytes of the full file follow it in the same
        // vector.
        const Bytes cut(file.begin(), file.begin() + std::ptrdiff_t(length));
        Error error = Error::None;
        (void)listMbm("cut.mbm", cut, error);
        EXPECT_NE(error, Error::None) << "length " << length;
    }
}

TEST(Container, RefusesDamagedHeadersAndOffsets)
{
    const Bytes good = writeFileStore(sampleBitmaps(), false);
    const std::uint32_t trailer = readU32(good, 16);
    struct Damage
    {
        const char *name;
        std::size_t at;
        std::uint32_t value;
        bool opens; // the damage shows only when the bitmap is loaded
    };
    // Offsets written as 20 + n are byte n of the first record's header, and trailer + 4 is the
    // first entry of the offset table. The last case claims 65536 one-bit pixels, 8192 bytes a
    // row, where the data was made for 33.
    const Damage damages[] = {
        {"wrong uid2", 4, 0x10000043, false},
        {"wrong checksum", 12, 0x47396438, false},
        {"trailer past the end", 16, 0xFFFFFFF0, false},
        {"offset past the end", trailer + 4, 0x7FFFFFFF, true},
        {"size past the end", 20, 0x7FFFFFFF, true},
        {"header size", 24, 44, true},
        {"depth", 20 + 24, 3, true},
        {"flag", 20 + 28, 9, true},
        {"compression of another depth", 20 + 36, 4, true},
        {"unknown compression", 20 + 36, 7, true},
        {"negative width", 20 + 8, 0xFFFFFFFF, true},
        {"no rows", 20 + 12, 0, true},
        {"width beyond the data", 20 + 8, 0x10000, true},
    };
    for (const Damage &d : damages) {
        SCOPED_TRACE(d.name);
        Bytes bad = good;
        setU32(bad, d.at, d.value);
        const auto reader = MbmReader::open(bad);
        // This checks both ways: damage to the store's own header must be refused on opening,
        // while damage to a record or its offset must wait for the load.
        ASSERT_EQ(reader.ok(), d.opens);
        if (d.opens) {
            EXPECT_FALSE(reader.value.load(0).ok());
        }
    }
}

TEST(Container, ListingTexts)
{
    const Bytes file =
        writeFileStore({flatBitmap(Depth::Colour24, 1, 1, 0x808080), flatBitmap(Depth::Colour32Alpha, 2, 1, 0x010203),
                        flatBitmap(Depth::Grey4, 1, 1, 0)},
                       true);
    // Starting from an error shows that a successful listing sets None itself.
    Error error = Error::CompressionError;
    const std::string text = listMbm("x.mbm", file, error);
    EXPECT_EQ(error, Error::None);
    // The percentages are stored size over unpacked size, rounded down. Bitmap 1 has 12 bytes with
    // padding, stored as a literal of 4 and a run of 4: 8/12 gives 66. Bitmap 2 is one run of 5
    // bytes for 8: 62. Bitmap 3 has only 4 bytes, too few for byte runs.
    EXPECT_EQ(text,
              "x.mbm is a File store containing 3 bitmaps\n"
              "\nBitmap 1 information:\nPixel size 1 x 1\nTwips size 3 x 4\n24 Bpp Colour\n"
              "24 bit RLE compression 66%\n"
              "\nBitmap 2 information:\nPixel size 2 x 1\nTwips size 3 x 4\n32 Bpp Colour with alpha channel\n"
              "unsigned 32 bit RLE compression (with alpha channel) 62%\n"
              "\nBitmap 3 information:\nPixel size 1 x 1\nTwips size 3 x 4\n4 Bpp Monochrome\nNo compression\n\n");
    const Bytes rom = writeRomImage({flatBitmap(Depth::Grey1, 1, 1, 0)}, false).value;
    // 41 characters are the whole first line with its newline, which also checks the singular
    // "bitmap".
    EXPECT_EQ(listMbm("r.mbm", rom, error).substr(0, 41), "r.mbm is a ROM image containing 1 bitmap\n");
    // A file whose offset table is cut lists what it can, then says where it stopped.
    const Bytes cut(file.begin(), file.end() - 4);
    // The count still says 3 but the third offset is gone. Titles number bitmaps from 1 and the
    // problem line from 0, so the third is reported as number 2.
    const std::string partial = listMbm("c.mbm", cut, error);
    EXPECT_EQ(error, Error::BadSource);
    EXPECT_NE(partial.find("Bitmap 2 information:"), std::string::npos);
    EXPECT_TRUE(partial.ends_with("information:\nPixel size 2 x 1\nTwips size 3 x 4\n32 Bpp Colour with alpha channel\n"
                                  "unsigned 32 bit RLE compression (with alpha channel) 62%\n"
                                  "\nProblem loading bitmap number 2\nBad source file(s).\n\n"));
    EXPECT_EQ(listMbm("e.mbm", Bytes{}, error), "Problem reading number of bitmaps \nBad source file(s).\n");
}

} // namespace
