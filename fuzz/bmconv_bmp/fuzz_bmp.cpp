// BMP sources on arbitrary bytes: the header checks, the pixel decoding of every kind, and
// the conversion of whatever loads to every depth.
#include "BmpReader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto source = bmconv::decodeBmp(bmconv::ByteView(data, size));
    if (!source.ok())
        return 0;
    const bmconv::Picture &p = source.value.picture;
    if (p.rgb.size() != std::size_t(p.width) * std::size_t(p.height))
        std::abort();
    if (!source.value.indices.empty() && source.value.indices.size() != p.rgb.size())
        std::abort();
    static const bmconv::ColourIndex256 index(bmconv::palette256());
    for (bmconv::Depth depth : {bmconv::Depth::Grey1, bmconv::Depth::Colour8, bmconv::Depth::Colour24})
        (void)bmconv::encodePicture(p, depth, index);
    return 0;
}
