#pragma once
// The run-length codecs of the shared format library, reporting in this codec's error codes.
#include "Bitmap.h"

#include "formats/Rle.h"

namespace bmconv::rle {

// Expands a stream to exactly `expected` bytes. A stream that ends early, overruns
// `expected`, or holds a block cut short is DecompressionError.
inline Result<Bytes> decode(Compression scheme, ByteView stored, std::size_t expected)
{
    auto data = formats::rle::decode(scheme, stored, expected);
    if (!data)
        return Error::DecompressionError;
    return std::move(data).value();
}

// Compresses `data` (whole rows, padding included). Nothing when the scheme gives up
// because compression does not pay: the bitmap is then stored uncompressed.
using formats::rle::encode;

} // namespace bmconv::rle
