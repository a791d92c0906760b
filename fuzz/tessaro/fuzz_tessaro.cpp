// Arbitrary bytes as an icon file, a multi-bitmap file or a template. Besides staying inside
// its input, every conversion that succeeds must give files that read back as it promised.
#include "Inputs.h"
#include "convert/Convert.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const ByteSpan input(data + 1, size - 1);
    switch (data[0] % 3) {
    case fuzzinputs::kIconFile:
        fuzzIconFile(input);
        break;
    case fuzzinputs::kMultiBitmap:
        checkPacked(fuzzinputs::fixedTemplate(), input);
        break;
    default:
        checkPacked(input, fuzzinputs::fixedMultiBitmap());
        break;
    }
    return 0;
}
