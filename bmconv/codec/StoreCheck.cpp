#include "StoreCheck.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace bmconv {

namespace {

using Cause = StoreFault::Cause;

struct Extent
{
    std::uint64_t at;
    std::uint64_t end;
    std::uint32_t slot;
};

// The first two slots, in file order, whose records start together or overlap.
std::optional<StoreFault> sharedSlots(std::vector<Extent> extents)
{
    std::sort(extents.begin(), extents.end(),
              [](const Extent &a, const Extent &b) { return a.at != b.at ? a.at < b.at : a.slot < b.slot; });
    const Extent *reaching = nullptr; // the record reaching furthest so far
    for (const Extent &extent : extents) {
        if (reaching && extent.at < reaching->end) {
            StoreFault fault = StoreFault::of(Cause::SharedSlots, Error::BadSource);
            fault.bitmap = std::min(reaching->slot, extent.slot);
            fault.otherBitmap = std::max(reaching->slot, extent.slot);
            fault.sameRecord = extent.at == reaching->at;
            return fault;
        }
        if (!reaching || extent.end > reaching->end)
            reaching = &extent;
    }
    return std::nullopt;
}

StoreCheck refused(StoreCheck check, const StoreFault &fault)
{
    check.refusal = fault;
    return check;
}

} // namespace

std::uint64_t unpackedBmpBytes(const BitmapHeader &h)
{
    const std::uint64_t w = std::uint64_t(std::max(0, h.width)), rows = std::uint64_t(std::max(0, h.height));
    std::uint64_t bytes = 54 + ((3 * w + 3) & ~std::uint64_t{3}) * rows;
    if (h.bpp == 32 && h.colour != Colour)
        bytes += 54 + 1024 + ((w + 3) & ~std::uint64_t{3}) * rows;
    return bytes;
}

StoreCheck checkStore(ByteView bytes, const StoreLimits &limits)
{
    StoreCheck check;
    const auto reader = MbmReader::open(bytes);
    if (!reader.ok())
        return refused(check, reader.fault);
    check.summary.kind = reader.value.kind();
    check.summary.count = reader.value.count();

    std::vector<Extent> extents;
    std::unordered_set<std::uint64_t> verified; // record offsets already walked
    for (std::uint32_t i = 0; i < reader.value.count(); ++i) {
        const auto record = reader.value.record(i);
        if (!record.ok())
            return refused(check, record.fault);
        if (verified.insert(record.value.at).second) {
            if (StoreFault fault = verifyStored(record.value, i))
                return refused(check, fault);
        }
        extents.push_back({record.value.at, record.value.end, i});
        check.summary.unpackedBytes += unpackedBmpBytes(record.value.header);
    }
    check.summary.shared = sharedSlots(std::move(extents));
    if (limits.refuseSharedSlots && check.summary.shared)
        return refused(check, *check.summary.shared);
    if (limits.unpackBudget != 0 && check.summary.unpackedBytes > limits.unpackBudget) {
        StoreFault fault = StoreFault::of(Cause::OverBudget, Error::OutOfMemory);
        fault.bytes = check.summary.unpackedBytes;
        fault.budget = limits.unpackBudget;
        return refused(check, fault);
    }
    return check;
}

} // namespace bmconv
