#pragma once
// The bitmaps of a multi-bitmap file as file-store records (40-byte header and stored data),
// whichever layout the file has: a file store's records as they stand (an exported one's too), a
// ROM image's records rebuilt from the header and the pixel data they carry.
#include "BitmapRecord.h"

#include <vector>

namespace tessaro {

// In the order of the file's offset table; every record checked like a file store's.
Result<std::vector<Bytes>> readStoreRecords(ByteSpan file);

} // namespace tessaro
