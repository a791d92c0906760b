#pragma once
// The run-length schemes of multi-bitmap files. Decoding accepts any well-formed stream
// (whole-buffer or row by row); encoding compresses the whole buffer as one stream, the way
// the SDK's converter does, so that packing gives the same bytes.
#include "BitmapRules.h"
#include "LittleEndian.h"
#include "Result.h"

namespace formats::rle {

// Expands a stream to exactly `expected` bytes. A stream that ends early, overruns
// `expected`, or holds a block cut short is ErrorCode::BadRleStream.
Result<Bytes> decode(Compression scheme, ByteSpan stored, std::size_t expected);
// The same into a buffer of the expected size; false (the buffer's content unspecified) when
// decode would refuse the stream.
bool decodeInto(Compression scheme, ByteSpan stored, std::span<std::uint8_t> out);
// True when decode would accept the stream; walks it without writing anything.
bool decodesTo(Compression scheme, ByteSpan stored, std::size_t expected);

// Compresses `data` (whole rows, padding included). Nothing when the scheme gives up
// because compression does not pay: the bitmap is then stored uncompressed.
std::optional<Bytes> encode(Compression scheme, ByteSpan data);
// The same into `out`, which must hold encodeCapacity(data.size()) bytes: the encoded length,
// or nothing when the scheme gives up.
std::optional<std::size_t> encodeTo(Compression scheme, ByteSpan data, std::uint8_t *out);
std::size_t encodeCapacity(std::size_t length);

// Walks a stream without producing pixels: true when it expands to exactly `expected` bytes
// and uses every stored byte. An unknown scheme is false.
bool expandsTo(ByteSpan stored, std::uint32_t scheme, std::uint64_t expected);

} // namespace formats::rle
