#include "formats/Uid.h"

#include <array>

namespace formats {

std::uint16_t crc16(ByteSpan bytes)
{
    std::uint16_t crc = 0;
    for (const auto byte : bytes) {
        crc ^= static_cast<std::uint16_t>(byte << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc =
                (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021) : static_cast<std::uint16_t>(crc << 1);
    }
    return crc;
}

std::uint32_t uidChecksum(std::uint32_t uid1, std::uint32_t uid2, std::uint32_t uid3)
{
    Bytes raw;
    appendU32(raw, uid1);
    appendU32(raw, uid2);
    appendU32(raw, uid3);
    std::array<std::uint8_t, 6> even{};
    std::array<std::uint8_t, 6> odd{};
    for (std::size_t i = 0; i < 6; ++i) {
        even[i] = raw[2 * i];
        odd[i] = raw[2 * i + 1];
    }
    return (static_cast<std::uint32_t>(crc16(odd)) << 16) | crc16(even);
}

} // namespace formats
