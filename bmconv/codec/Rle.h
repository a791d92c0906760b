#pragma once
// The run-length schemes of multi-bitmap files. Decoding accepts any well-formed stream
// (whole-buffer or row by row); encoding compresses the whole buffer as one stream, the way
// the SDK's converter does, so that packing gives the same bytes.
#include "Bitmap.h"

namespace mbm::rle {

// Expands a stream to exactly `expected` bytes. A stream that ends early, overruns
// `expected`, or holds a block cut short is DecompressionError.
Result<Bytes> decode(Compression scheme, ByteView stored, std::size_t expected);

// Compresses `data` (whole rows, padding included). Nothing when the scheme gives up
// because compression does not pay: the bitmap is then stored uncompressed.
std::optional<Bytes> encode(Compression scheme, ByteView data);

} // namespace mbm::rle
