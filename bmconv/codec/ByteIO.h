#pragma once
// Little-endian fields from the shared format library, under the names this codec uses;
// callers check bounds first.
#include "formats/LittleEndian.h"

namespace bmconv {

using Bytes = formats::Bytes;
using ByteView = formats::ByteSpan;
using formats::readU16;
using formats::readU32;

// True when [at, at + length) lies inside a buffer of the given size, without wrapping.
inline bool inside(std::size_t size, std::uint64_t at, std::uint64_t length)
{
    return formats::fits(at, length, size);
}

inline void putU16(Bytes &out, std::uint32_t v)
{
    formats::appendU16(out, static_cast<std::uint16_t>(v));
}
inline void putU32(Bytes &out, std::uint32_t v)
{
    formats::appendU32(out, v);
}
inline void setU32(Bytes &out, std::size_t at, std::uint32_t v)
{
    formats::storeU32(out, at, v);
}

} // namespace bmconv
