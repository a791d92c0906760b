// Run-length schemes: the blocks each encoder writes, when it gives up, and what the decoder
// refuses.
#include "Rle.h"

#include <gtest/gtest.h>

#include <random>

using bmconv::Bytes;
using bmconv::Compression;

namespace {

Bytes repeat(std::initializer_list<std::uint8_t> unit, std::size_t times)
{
    Bytes out;
    for (std::size_t i = 0; i < times; ++i)
        out.insert(out.end(), unit);
    return out;
}

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes noise(std::size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes out(n);
    for (auto &b : out)
        b = static_cast<std::uint8_t>(random());
    return out;
}

struct EncodeCase
{
    const char *name;
    Compression scheme;
    Bytes data;
    std::optional<Bytes> stored; // nothing: the scheme gives up
};

class RleEncode : public ::testing::TestWithParam<EncodeCase>
{
};

TEST_P(RleEncode, WritesTheExpectedBlocksAndDecodesBack)
{
    const EncodeCase &c = GetParam();
    const auto stored = bmconv::rle::encode(c.scheme, c.data);
    ASSERT_EQ(stored.has_value(), c.stored.has_value());
    if (!stored)
        return;
    EXPECT_EQ(*stored, *c.stored);
    const auto back = bmconv::rle::decode(c.scheme, *stored, c.data.size());
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.value, c.data);
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, RleEncode,
    ::testing::Values(
        // Byte RLE over 40 bytes: the last max(4, L/64) = 4 bytes are never scanned.
        EncodeCase{"byte_run_then_tail", Compression::Byte, repeat({7}, 40), Bytes{35, 7, 0xFC, 7, 7, 7, 7}},
        // A run needs three equal bytes; two are copied in a literal.
        EncodeCase{"byte_pairs_are_literal", Compression::Byte,
                   concat({Bytes{1, 1, 2, 2}, repeat({9}, 28), Bytes{5, 6, 7, 8}}),
                   Bytes{0xFC, 1, 1, 2, 2, 27, 9, 0xFC, 5, 6, 7, 8}},
        // A run starting just before the scan end keeps its three bytes.
        EncodeCase{
            "byte_run_crosses_scan_end", Compression::Byte,
            concat({repeat({1}, 10), Bytes{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, repeat({0}, 4),
                    Bytes{0x50, 0x51}}),
            Bytes{9, 1, 0xF0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 2, 0, 0xFD, 0, 0x50, 0x51}},
        // Runs longer than 128 are split: 128, then the rest.
        EncodeCase{"byte_long_run_split", Compression::Byte, repeat({0xAB}, 400),
                   Bytes{127, 0xAB, 127, 0xAB, 127, 0xAB, 9, 0xAB, 0xFA, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB}},
        // Budget L/2 + L/4: noise gives up, and so does a buffer that is all tail.
        EncodeCase{"byte_noise_gives_up", Compression::Byte, noise(64, 1), std::nullopt},
        EncodeCase{"byte_all_tail_gives_up", Compression::Byte, Bytes{0, 0, 0, 0}, std::nullopt},
        // 12 bit: count-1 in the top nibble, at most 16 a word; never gives up.
        EncodeCase{"twelve_runs", Compression::Twelve, concat({repeat({0x23, 0x01}, 18), repeat({0xFF, 0x0F}, 1)}),
                   Bytes{0x23, 0xF1, 0x23, 0x11, 0xFF, 0x0F}},
        EncodeCase{"twelve_noise_still_compressed", Compression::Twelve, Bytes{1, 0, 2, 0, 3, 0},
                   Bytes{1, 0, 2, 0, 3, 0}},
        // 16 bit: a literal leaves the last word to a literal of its own; runs reach the end.
        EncodeCase{"sixteen_literal_and_last_word", Compression::Sixteen,
                   concat({repeat({5, 5}, 12), Bytes{1, 0, 2, 0, 3, 0}}),
                   Bytes{11, 5, 5, 0xFE, 1, 0, 2, 0, 0xFF, 3, 0}},
        EncodeCase{"sixteen_run_to_the_end", Compression::Sixteen, concat({Bytes{9, 9}, repeat({4, 4}, 15)}),
                   Bytes{0xFF, 9, 9, 14, 4, 4}},
        EncodeCase{"sixteen_gives_up_over_seven_eighths", Compression::Sixteen, Bytes{1, 0, 2, 0}, std::nullopt},
        // 24 bit: a literal takes the last pixel too.
        EncodeCase{"twentyfour_literal_takes_last", Compression::TwentyFour,
                   concat({repeat({1, 2, 3}, 6), Bytes{4, 4, 4, 5, 5, 5}}), Bytes{5, 1, 2, 3, 0xFE, 4, 4, 4, 5, 5, 5}},
        EncodeCase{"twentyfour_one_pixel_and_padding", Compression::TwentyFour,
                   Bytes{0x7F, 0x7F, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                   Bytes{0xFF, 0x7F, 0x7F, 0x7F, 2, 0xFF, 0xFF, 0xFF}},
        // 32 bit without alpha stores three bytes a unit and ignores the fourth.
        EncodeCase{"thirtytwo_ignores_fourth_byte", Compression::ThirtyTwo,
                   concat({Bytes{1, 2, 3, 0xFF, 1, 2, 3, 0xFF, 1, 2, 3, 0xFF, 1, 2, 3, 0xFF}}), Bytes{3, 1, 2, 3}},
        EncodeCase{"thirtytwo_alpha_keeps_fourth_byte", Compression::ThirtyTwoAlpha,
                   concat({repeat({1, 2, 3, 4}, 3), Bytes{1, 2, 3, 5}}), Bytes{2, 1, 2, 3, 4, 0xFF, 1, 2, 3, 5}},
        EncodeCase{"thirtytwo_noise_gives_up", Compression::ThirtyTwoAlpha, noise(64, 2), std::nullopt}),
    [](const auto &p) { return std::string(p.param.name); });

struct DecodeFailure
{
    const char *name;
    Compression scheme;
    Bytes stored;
    std::size_t expected;
};

class RleDecodeRefuses : public ::testing::TestWithParam<DecodeFailure>
{
};

TEST_P(RleDecodeRefuses, CorruptOrTruncatedStreams)
{
    const DecodeFailure &c = GetParam();
    const auto result = bmconv::rle::decode(c.scheme, c.stored, c.expected);
    EXPECT_EQ(result.error, bmconv::Error::DecompressionError);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, RleDecodeRefuses,
    ::testing::Values(DecodeFailure{"empty", Compression::Byte, {}, 4},
                      DecodeFailure{"run_overruns", Compression::Byte, {9, 1}, 4},
                      DecodeFailure{"literal_cut_short", Compression::Byte, {0xFC, 1, 2}, 4},
                      DecodeFailure{"run_without_value", Compression::Sixteen, {1}, 4},
                      DecodeFailure{"ends_early", Compression::TwentyFour, {0, 1, 2, 3}, 6},
                      DecodeFailure{"unit_cut_short", Compression::ThirtyTwoAlpha, {0, 1, 2, 3}, 4},
                      DecodeFailure{"twelve_overruns", Compression::Twelve, {0x01, 0x30}, 4},
                      DecodeFailure{"twelve_odd_length", Compression::Twelve, {0x01, 0x00, 0x02}, 2},
                      DecodeFailure{"claims_too_much_for_its_size", Compression::Byte, {127, 0}, 1u << 30},
                      DecodeFailure{"uncompressed_short", Compression::None, {1, 2, 3}, 4}),
    [](const auto &p) { return std::string(p.param.name); });

TEST(Rle, DecodesRowByRowStreamsToo)
{
    // The operating system's own writer starts a new stream at every row: both must read.
    const Bytes rows = concat({repeat({3}, 8), repeat({4}, 8)});
    const Bytes perRow = {7, 3, 7, 4};
    const auto result = bmconv::rle::decode(Compression::Byte, perRow, rows.size());
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.value, rows);
}

TEST(Rle, RandomBuffersRoundTripInEveryScheme)
{
    std::mt19937 random(7);
    for (Compression scheme : {Compression::Byte, Compression::Twelve, Compression::Sixteen, Compression::TwentyFour,
                               Compression::ThirtyTwoAlpha}) {
        for (int trial = 0; trial < 50; ++trial) {
            // Short runs among noise, whole units only.
            const std::size_t unit = scheme == Compression::Byte ? 1
                : scheme == Compression::TwentyFour              ? 3
                : scheme == Compression::ThirtyTwoAlpha          ? 4
                                                                 : 2;
            Bytes data;
            while (data.size() < 600) {
                Bytes value(unit);
                for (auto &b : value)
                    b = static_cast<std::uint8_t>(random() % 3);
                if (scheme == Compression::Twelve)
                    value[1] &= 0x0F;
                const std::size_t times = 1 + random() % 200;
                for (std::size_t k = 0; k < times; ++k)
                    data.insert(data.end(), value.begin(), value.end());
            }
            const auto stored = bmconv::rle::encode(scheme, data);
            if (!stored)
                continue;
            const auto back = bmconv::rle::decode(scheme, *stored, data.size());
            ASSERT_TRUE(back.ok());
            ASSERT_EQ(back.value, data);
        }
    }
}

} // namespace
