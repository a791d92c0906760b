// Binary SVG, gzip and SVG text payloads on arbitrary input.
#include "formats/Scalable.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    (void)formats::scalable::decodeSvgPayload(formats::ByteSpan(data, size));
    return 0;
}
