// Binary SVG, gzip and SVG text payloads on arbitrary input.
#include "symbian/Scalable.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    (void)symbian::scalable::decodeSvgPayload(symbian::ByteSpan(data, size));
    return 0;
}
