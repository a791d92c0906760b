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
bmconv::Bytes meaning(const bmconv::Bitmap &bitmap)
{
    bmconv::Bytes data = bitmap.data;
    const auto &h = bitmap.header;
    if (h.bpp == 12)
        for (std::size_t i = 1; i < data.size(); i += 2)
            data[i] &= 0x0F;
    if (h.bpp == 32 && h.colour == bmconv::Colour)
        for (std::size_t i = 3; i < data.size(); i += 4)
            data[i] = 0;
    return data;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const bmconv::ByteView bytes(data, size);
    bmconv::Error error = bmconv::Error::None;
    (void)bmconv::listMbm("fuzz.mbm", bytes, error);

    // The whole-file check accepts a file only when every slot of it loads.
    const bmconv::StoreCheck check = bmconv::checkStore(bytes, {std::uint64_t{1} << 30, false});
    const auto reader = bmconv::MbmReader::open(bytes);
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
        (void)bmconv::expandBitmap(bitmap.value, bmconv::palette256());
        bmconv::Bytes storage;
        const bmconv::StoredBitmap stored = bmconv::encodeForStore(bitmap.value, true, storage);
        const auto again = bmconv::expandStored(stored);
        if (!again.ok() || meaning(again.value) != meaning(bitmap.value))
            std::abort();
    }
    return 0;
}
