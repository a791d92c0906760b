#pragma once

#include "core/common/BitmapTable.h"

#include <QString>
#include <optional>

namespace pixmora {

// List lines count from 0; every even line is a picture and the odd line after it its mask.
struct PairRows
{
    int picture;
    int mask;
};
PairRows pairOf(int row);

// Caption of the depth group for the selected list line.
QString depthGroupCaption(int row);

// The eleven depth buttons, numbered 1..11 in their order in the window.
enum class Depth {
    Monochrome1 = 1,
    Monochrome2,
    Monochrome4,
    Monochrome8,
    Colour4,
    Colour8,
    Colour12,
    Colour16,
    Colour24,
    Colour32,
    Colour32Alpha
};

// caption: the button's English text, marked for translation in the main window's context.
struct DepthChoice
{
    const char *caption;
    ColourKind kind;
    int bitsPerPixel;
};
inline constexpr int DepthChoiceCount = 11;
const DepthChoice &depthChoice(int number); // 1 <= number <= DepthChoiceCount
inline const DepthChoice &depthChoice(Depth depth)
{
    return depthChoice(static_cast<int>(depth));
}

// The depth button that stands for a bitmap's kind and depth; none when no button does.
std::optional<Depth> depthButtonFor(const BitmapInfo &bitmap);

// Side of the donor areas: a loaded donor mask is never larger.
inline constexpr int DonorAreaSide = 97;

// Size change of the selected bitmap. A side never leaves 1..176: a bitmap with an empty side
// cannot be written as a BMP nor packed, so the smallest step result is one pixel.
inline constexpr int MinSide = 1;
inline constexpr int MaxSide = 176;
struct SideSizes
{
    int width;
    int height;
};
// Tag 1 widens, 2 narrows, 3 heightens, 4 lowers; both sides are clamped whatever the tag.
SideSizes applySizeStep(int tag, SideSizes current);

// A size shown with at least three digits: 7 -> "007", 42 -> "042", 150 -> "150".
QString sizeLabelText(int value);

} // namespace pixmora
