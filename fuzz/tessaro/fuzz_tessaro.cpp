// Arbitrary bytes as an icon file, a multi-bitmap file, a template or a multi-bitmap file of
// either layout to splice. Besides staying inside its input, every conversion that succeeds
// must give files that read back as it promised.
#include "Inputs.h"
#include "convert/Convert.h"
#include "convert/Splice.h"
#include "multibitmap/StoreRecords.h"

#include <cstdlib>

using namespace tessaro;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

std::size_t iconRecordCount(const IconFile &layout)
{
    return layout.resource ? layout.resource->records.size() : 2 * layout.icons.size();
}

void fuzzIconFile(ByteSpan file)
{
    const auto layout = readIconFile(file);
    if (!layout)
        return;
    const auto extracted = extractIcons(file, layout.value());
    if (!extracted)
        return;
    const auto bitmaps = readMultiBitmap(extracted.value());
    require(bitmaps.ok() && bitmaps.value().records.size() == iconRecordCount(layout.value()));
    // A resource-based file takes its own store back unchanged.
    if (layout.value().resource) {
        const auto packed = packIcons(file, layout.value(), extracted.value(), bitmaps.value());
        require(packed.ok() && readIconFile(packed.value().file).ok());
        require(extractIcons(packed.value().file).value() == extracted.value());
    }
}

void checkPacked(ByteSpan tmpl, ByteSpan mbm)
{
    const auto packed = packIcons(tmpl, mbm);
    if (!packed)
        return;
    const auto layout = readIconFile(packed.value().file);
    require(layout.ok());
    const auto bitmaps = readMultiBitmap(mbm).value();
    // A resource-based file takes every record; an icon list takes them in pairs.
    const std::size_t taken = layout.value().resource ? bitmaps.records.size() : bitmaps.records.size() / 2 * 2;
    require(iconRecordCount(layout.value()) == taken);
    require(layout.value().streams.size() == readIconFile(tmpl).value().streams.size());
    // Packing into the result once more changes nothing.
    const auto again = packIcons(packed.value().file, mbm);
    require(again.ok() && again.value().file == packed.value().file);
}

// Spliced with itself, every record kept or every record replaced, the file's records come back.
void fuzzSplice(ByteSpan file)
{
    const auto records = readStoreRecords(file);
    if (!records)
        return;
    const auto count = static_cast<std::uint32_t>(records.value().size());
    const std::vector<NumberRange> all = count == 0 ? std::vector<NumberRange>{} : std::vector<NumberRange>{{1, count}};
    for (const auto &unchanged : {all, std::vector<NumberRange>{}}) {
        const auto merged = spliceRecords(records.value(), records.value(), unchanged);
        if (!merged)
            return; // too large to write
        const auto again = readStoreRecords(merged.value());
        require(again.ok() && again.value() == records.value());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const ByteSpan input(data + 1, size - 1);
    switch (data[0] % 4) {
    case fuzzinputs::kIconFile:
        fuzzIconFile(input);
        break;
    case fuzzinputs::kMultiBitmap:
        checkPacked(fuzzinputs::fixedTemplate(), input);
        break;
    case fuzzinputs::kTemplate:
        checkPacked(input, fuzzinputs::fixedMultiBitmap());
        break;
    default:
        fuzzSplice(input);
        break;
    }
    return 0;
}
