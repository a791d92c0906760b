// The .mif container and every payload it names, on arbitrary input.
#include "symbian/Mif.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const symbian::ByteSpan file(data, size);
    const auto mif = symbian::mif::readMif(file);
    if (mif)
        for (const symbian::mif::Block &block : mif.value().blocks)
            (void)symbian::mif::decodeBlock(file, block);
    return 0;
}
