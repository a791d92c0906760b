// The thumbnailer's reading and fitting on arbitrary bytes: a picture is either refused with a
// reason or comes out whole, and every fitted size stays inside the square asked for.
#include "Thumbnail.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    namespace thumb = pixmora::thumbnailer;
    const thumb::Decoded decoded = thumb::firstPicture(std::span<const std::uint8_t>(data, size));
    if (decoded.image.isNull()) {
        if (decoded.error.isEmpty())
            std::abort();
        return 0;
    }
    for (const int side : {1, 16, 128}) {
        const QImage fitted = thumb::fitInto(decoded.image, side);
        if (fitted.isNull() || fitted.width() > side || fitted.height() > side)
            std::abort();
        // One side always reaches the square when the picture is enlarged by a whole factor or shrunk.
        const bool reaches = fitted.width() * 2 > side || fitted.height() * 2 > side;
        if (!reaches)
            std::abort();
    }
    return 0;
}
