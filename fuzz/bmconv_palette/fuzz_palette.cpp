// The palette-file reader on arbitrary text: a palette it accepts must come back unchanged
// from its own written form.
#include "Palette.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto palette = bmconv::parsePaletteFile(std::string_view(reinterpret_cast<const char *>(data), size));
    if (!palette.ok())
        return 0;
    const auto again = bmconv::parsePaletteFile(bmconv::formatPaletteFile(palette.value));
    if (!again.ok() || again.value != palette.value)
        std::abort();
    return 0;
}
