// The .mbm reader on arbitrary bytes, both containers: every bitmap that loads must survive
// expansion, and re-encoding it must decode to the same rows.
#include "Listing.h"
#include "MbmFile.h"
#include "Pixels.h"
#include "Rle.h"
#include "StoreCheck.h"

#include <cstdlib>

namespace {

// What a bitmap's rows mean: 12-bit words keep 12 bits, and 32-bit colour without alpha
// does not keep its fourth byte.
mbm::Bytes meaning(const mbm::Bitmap &bitmap)
{
    mbm::Bytes data = bitmap.data;
    const auto &h = bitmap.header;
    if (h.bpp == 12)
        for (std::size_t i = 1; i < data.size(); i += 2)
            data[i] &= 0x0F;
    if (h.bpp == 32 && h.colour == mbm::Colour)
        for (std::size_t i = 3; i < data.size(); i += 4)
            data[i] = 0;
    return data;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const mbm::ByteView bytes(data, size);
    mbm::Error error = mbm::Error::None;
    (void)mbm::listMbm("fuzz.mbm", bytes, error);

    // The whole-file check accepts a file only when every slot of it loads.
    const mbm::StoreCheck check = mbm::checkStore(bytes, {std::uint64_t{1} << 30, false});
    const auto reader = mbm::MbmReader::open(bytes);
    if (check.ok() && !reader.ok())
        std::abort();
    if (!reader.ok())
        return 0;
    if (check.ok()) {
        for (std::uint32_t i = 0; i < reader.value.count() && i < 32; ++i)
            if (!reader.value.load(i).ok())
                std::abort();
    }
    for (std::uint32_t i = 0; i < reader.value.count() && i < 32; ++i) {
        const auto bitmap = reader.value.load(i);
        if (!bitmap.ok())
            continue;
        (void)mbm::expandBitmap(bitmap.value, mbm::palette256());
        mbm::Bytes storage;
        const mbm::StoredBitmap stored = mbm::encodeForStore(bitmap.value, true, storage);
        const auto again = mbm::expandStored(stored);
        if (!again.ok() || meaning(again.value) != meaning(bitmap.value))
            std::abort();
    }
    return 0;
}
