// The identifier checksum against the words of real files: an icon file and a multi-bitmap file.
#include "formats/Uid.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct UidCase
{
    std::uint32_t uid1, uid2, uid3, checksum;
};

TEST(UidChecksum, MatchesTheWordsOfRealFiles)
{
    const UidCase cases[] = {
        {0x10000037, 0x10000042, 0x00000000, 0x47396439}, // a multi-bitmap file
        {0x10000037, 0x10003A38, 0x097764F0, 0x55BC5356}, // an application's icon file
    };
    for (const auto &c : cases)
        EXPECT_EQ(formats::uidChecksum(c.uid1, c.uid2, c.uid3), c.checksum) << std::hex << c.uid3;
}

TEST(UidChecksum, EveryByteCounts)
{
    const std::uint32_t base = formats::uidChecksum(0x10000037, 0x10003A38, 0x097764F0);
    for (int shift = 0; shift < 32; shift += 8) {
        EXPECT_NE(formats::uidChecksum(0x10000037 ^ (1u << shift), 0x10003A38, 0x097764F0), base) << shift;
        EXPECT_NE(formats::uidChecksum(0x10000037, 0x10003A38, 0x097764F0 ^ (1u << shift)), base) << shift;
    }
}

} // namespace
