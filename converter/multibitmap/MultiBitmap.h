#pragma once
// The multi-bitmap file (file store layout): header, trailer offset, records, and a trailer
// holding the count and the offset of each record.
#include "BitmapRecord.h"

#include <vector>

namespace tessaro {

struct MultiBitmap
{
    std::vector<BitmapRecord> records; // in the order of the trailer's offset table
};

// Checks identifiers, checksum, trailer, every offset and every record; refuses ROM images.
Result<MultiBitmap> readMultiBitmap(ByteSpan file);

// Writes `records` (each a span of one whole record) in order, laid out as the SDK tools do:
// first record at 20, the trailer right after the last one.
Result<Bytes> writeMultiBitmap(const std::vector<ByteSpan> &records);

} // namespace tessaro
