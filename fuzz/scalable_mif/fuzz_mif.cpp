// The .mif container and every payload it names, on arbitrary input.
#include "formats/Mif.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const formats::ByteSpan file(data, size);
    const auto mif = formats::scalable::readMif(file);
    if (mif)
        for (const formats::scalable::Block &block : mif.value().blocks)
            (void)formats::scalable::decodeBlock(file, block);
    return 0;
}
