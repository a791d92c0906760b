// BMP sources on arbitrary bytes: the header checks, the pixel decoding of every kind, and
// the conversion of whatever loads to every depth.
#include "BmpReader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto source = bmconv::decodeBmp(mbm::ByteView(data, size));
    if (!source.ok())
        return 0;
    const mbm::Picture &p = source.value.picture;
    if (p.rgb.size() != std::size_t(p.width) * std::size_t(p.height))
        std::abort();
    if (!source.value.indices.empty() && source.value.indices.size() != p.rgb.size())
        std::abort();
    static const mbm::ColourIndex256 index(mbm::palette256());
    for (mbm::Depth depth : {mbm::Depth::Grey1, mbm::Depth::Colour8, mbm::Depth::Colour24})
        (void)mbm::encodePicture(p, depth, index);
    return 0;
}
