#pragma once
// A whole multi-bitmap file checked before anything is unpacked from it: what it holds and what
// unpacking it would cost, or the first reason it cannot be read. Every record is walked through
// the same reader bmconv uses, each distinct record expanded once, one at a time.
#include "MbmFile.h"

#include <optional>

namespace bmconv {

struct StoreLimits
{
    // Bytes that the working BMPs of all slots may take (24-bit BMPs as "bmconv -u" writes them,
    // with the alpha companions of 32-bit bitmaps with alpha); 0 sets no budget.
    std::uint64_t unpackBudget = 0;
    // Slots that name one record twice, or records that overlap, are refused (bmconv itself
    // reads them; a caller that unpacks every slot to its own file would multiply them).
    bool refuseSharedSlots = true;
};

struct StoreSummary
{
    StoreKind kind = StoreKind::FileStore;
    std::uint32_t count = 0;
    // The first two slots found to share bytes (Cause::SharedSlots, with its fields), if any.
    std::optional<StoreFault> shared;
    std::uint64_t unpackedBytes = 0; // what the working BMPs of all slots take
};

struct StoreCheck
{
    StoreSummary summary;
    StoreFault refusal; // Cause::None when the file may be read

    bool ok() const { return !refusal; }
};

StoreCheck checkStore(ByteView bytes, const StoreLimits &limits = {});

// The bytes of the 24-bit BMP, and of the alpha BMP if it has one, that unpacking writes for a
// bitmap with this header.
std::uint64_t unpackedBmpBytes(const BitmapHeader &header);

} // namespace bmconv
