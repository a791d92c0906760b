#pragma once
// The multi-bitmap file (file store layout): header, trailer offset, records, and a trailer
// holding the count and the offset of each record.
#include "../common/Cursor.h"
#include "BitmapRecord.h"

#include <vector>

namespace tessaro {

struct MultiBitmap
{
    std::vector<BitmapRecord> records; // in the order of the trailer's offset table
};

// Checks identifiers, checksum, trailer, every offset and every record; refuses ROM images.
// For the store inside a resource-based icon file, which always carries the usual identifiers.
Result<MultiBitmap> readMultiBitmap(ByteSpan file);
// The same for a .mbm given as input, which may also be a file OPL exported: the same file store
// under another second identifier.
Result<MultiBitmap> readMultiBitmapFile(ByteSpan file);

// One entry of a store's offset table and its place in the table.
struct RecordOffset
{
    std::uint32_t offset;
    std::size_t index;
};
// Reads count offsets at the cursor, each in [lowest, end), and returns them in file order, so
// that each record can be bounded by the next and no bytes are read for two records.
std::vector<RecordOffset> readOffsetTable(Cursor &cursor, std::uint32_t count, std::uint64_t lowest, std::uint64_t end);

// Writes `records` (each a span of one whole record) in order, laid out as the SDK tools do:
// first record at 20, the trailer right after the last one.
Result<Bytes> writeMultiBitmap(const std::vector<ByteSpan> &records);

} // namespace tessaro
