#pragma once
// Pictures (plain RGB colours) to bitmap rows at a depth, and back.
#include "Bitmap.h"
#include "Palette.h"

#include <array>
#include <vector>

namespace bmconv {

struct Picture
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t twipsWidth = 0;
    std::int32_t twipsHeight = 0;
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB, rows top first
    std::vector<std::uint8_t> alpha; // empty, or one byte a pixel
};

// The depth a source asks for: the per-source option of the command line.
enum class Depth {
    Grey1,
    Grey2,
    Grey4,
    Grey8,
    Colour4,
    Colour8,
    Colour12,
    Colour16,
    Colour24,
    Colour32,
    Colour32Alpha
};

struct DepthInfo
{
    std::uint32_t bpp;
    std::uint32_t colour;
};
DepthInfo depthInfo(Depth depth);

// Converts a picture the way the SDK's converter does (808080 and C0C0C0 first become 7F7F7F
// and BBBBBB). `index256` maps colours for 256-colour bitmaps; Colour32Alpha takes
// picture.alpha, which must then hold width x height bytes. Padding is written as set bits.
Result<Bitmap> encodePicture(const Picture &picture, Depth depth, const ColourIndex256 &index256);
// The same into `bitmap`, whose data buffer is reused.
Error encodePicture(const Picture &picture, Depth depth, const ColourIndex256 &index256, Bitmap &bitmap);

// Expands a bitmap's rows to colours, 256-colour indices through `palette`. Bitmaps with an
// alpha channel fill picture.alpha.
Picture expandBitmap(const Bitmap &bitmap, const Palette256 &palette);

// The same one row at a time, for writers that need no whole picture.
class RowExpander
{
public:
    RowExpander(const Bitmap &bitmap, const Palette256 &palette);
    // False when there is nothing to walk: no pixels, or less data than the header claims.
    bool ok() const { return m_ok; }
    // Row y's colours into `colours` (width of them), and its alpha into `alpha` if not null.
    void expand(std::size_t y, std::uint32_t *colours, std::uint8_t *alpha) const;

private:
    const Bitmap &m_bitmap;
    std::size_t m_stride = 0;
    bool m_ok = false;
    std::array<std::uint32_t, 256> m_colours{}; // every value of a pixel of 8 bits or fewer
};

} // namespace bmconv
