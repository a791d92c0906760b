#pragma once
// Pieces shared by the store files: identifiers, their checksum, and counts ("cardinalities").
#include "Bytes.h"
#include "Cursor.h"
#include "formats/Uid.h"

namespace tessaro {

constexpr std::uint32_t kDirectFileStoreUid = 0x10000037;
constexpr std::uint32_t kMultiBitmapUid = 0x10000042;
constexpr std::uint32_t kExportedMultiBitmapUid = 0x1000008A; // what OPL's exports carry instead
constexpr std::uint32_t kRomImageUid = 0x10000041;
constexpr std::uint32_t kIconFileUnicodeUid = 0x10003A38;
constexpr std::uint32_t kIconFileEpocR5Uid = 0x1000006A;
constexpr std::uint32_t kResourceIconFileUid = 0x101FB032;
constexpr std::size_t kStoreHeaderSize = 16;   // three identifiers and their checksum
constexpr std::size_t kFirstStreamOffset = 20; // after the header and the root offset

using formats::uidChecksum;

struct StoreUids
{
    std::uint32_t uid1;
    std::uint32_t uid2;
    std::uint32_t uid3;
};

// The 16-byte header: identifiers, then their checksum.
void appendStoreHeader(Bytes &out, const StoreUids &uids);
// Reads the header, lets `accept` judge the identifiers (BadUid when it refuses), then checks
// the checksum. Throws Failure.
StoreUids readStoreHeader(ByteSpan file, bool (*accept)(const StoreUids &));

// A count: one byte 2n, two bytes 4n+1, or four bytes 8n+3; the form ending in binary 111 is reserved.
std::uint32_t readCardinality(Cursor &cursor, const Field &field);
void appendCardinality(Bytes &out, std::uint32_t count);
constexpr std::uint32_t kMaxCardinality = 0x1FFFFFFF;

} // namespace tessaro
