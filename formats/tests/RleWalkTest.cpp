// The walker that checks stored data without expanding it must agree with the decoder.
#include "formats/Rle.h"

#include <gtest/gtest.h>

namespace {

using formats::Bytes;
using formats::Compression;

struct WalkCase
{
    const char *name;
    Compression scheme;
    Bytes stored;
    std::uint64_t expected;
    bool good;
};

TEST(RleWalk, AgreesWithTheDecoder)
{
    const WalkCase cases[] = {
        {"byte run", Compression::Byte, {0x03, 0xAA}, 4, true},
        {"byte literal", Compression::Byte, {0xFE, 1, 2}, 2, true},
        {"byte literal cut short", Compression::Byte, {0xFD, 1, 2}, 3, false},
        {"byte run too long", Compression::Byte, {0x04, 0xAA}, 4, false},
        {"byte stream too short", Compression::Byte, {0x02, 0xAA}, 4, false},
        {"byte bytes left over", Compression::Byte, {0x03, 0xAA, 0x00}, 4, false},
        {"twelve", Compression::Twelve, {0x34, 0x12}, 4, true},
        {"twelve odd length", Compression::Twelve, {0x34, 0x12, 0x00}, 4, false},
        {"sixteen run", Compression::Sixteen, {0x01, 0x34, 0x12}, 4, true},
        {"twenty-four literal", Compression::TwentyFour, {0xFF, 1, 2, 3}, 3, true},
        {"thirty-two adds a byte", Compression::ThirtyTwo, {0x00, 1, 2, 3}, 4, true},
        {"thirty-two alpha", Compression::ThirtyTwoAlpha, {0x00, 1, 2, 3}, 4, false},
        {"thirty-two alpha whole unit", Compression::ThirtyTwoAlpha, {0x00, 1, 2, 3, 4}, 4, true},
    };
    for (const auto &c : cases) {
        const auto scheme = static_cast<std::uint32_t>(c.scheme);
        EXPECT_EQ(formats::rle::expandsTo(c.stored, scheme, c.expected), c.good) << c.name;
        const auto decoded = formats::rle::decode(c.scheme, c.stored, static_cast<std::size_t>(c.expected));
        if (c.good) {
            EXPECT_TRUE(decoded.ok()) << c.name;
        } else if (c.name != std::string_view("byte bytes left over")) { // the decoder stops once full
            EXPECT_FALSE(decoded.ok()) << c.name;
        }
    }
}

TEST(RleWalk, UnknownSchemeIsRefused)
{
    const Bytes stored{0x00, 0x01};
    EXPECT_FALSE(formats::rle::expandsTo(stored, 0, 1));
    EXPECT_FALSE(formats::rle::expandsTo(stored, 7, 1));
}

TEST(RleWalk, EncodedDataWalksToItsSize)
{
    Bytes data(384); // whole units of every scheme
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i < 192 ? 7 : i * 13);
    for (const auto scheme :
         {Compression::Byte, Compression::Sixteen, Compression::TwentyFour, Compression::ThirtyTwoAlpha}) {
        const auto packed = formats::rle::encode(scheme, data);
        ASSERT_TRUE(packed) << static_cast<int>(scheme);
        EXPECT_TRUE(formats::rle::expandsTo(*packed, static_cast<std::uint32_t>(scheme), data.size()));
        EXPECT_FALSE(formats::rle::expandsTo(*packed, static_cast<std::uint32_t>(scheme), data.size() + 1));
    }
}

} // namespace
