#pragma once
// The checksum stored after a file's three identifiers.
#include "LittleEndian.h"

#include <cstdint>

namespace formats {

// CRC-16 with polynomial 0x1021, starting from 0 (the XMODEM variant).
std::uint16_t crc16(ByteSpan bytes);
// A CRC of the even bytes of the twelve and one of the odd bytes; odd in the high half.
std::uint32_t uidChecksum(std::uint32_t uid1, std::uint32_t uid2, std::uint32_t uid3);

} // namespace formats
