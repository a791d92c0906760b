#pragma once

#include <QImage>
#include <QSize>

namespace pixmora {

// The largest whole factor k with k * image inside area on both sides; at least 1, also when the
// image is already larger than the area or either size is empty.
int wholeScaleFactor(QSize image, QSize area);

// Each pixel becomes a factor x factor block; a factor below 1 counts as 1. The result is 32-bit.
QImage enlargedBy(const QImage &image, int factor);

enum class PreviewBackground { Checkerboard, Light, Dark };

inline constexpr QRgb PreviewLight = 0xffffffffu;
inline constexpr QRgb PreviewDark = 0xff202020u;
inline constexpr QRgb CheckerLight = 0xffffffffu;
inline constexpr QRgb CheckerDark = 0xffc0c0c0u;
inline constexpr int CheckerCell = 8; // side of a checkerboard square in result pixels

// The picture enlarged by factor with its mask applied (mask grey 0 opaque, 255 transparent,
// greys blend) over the background. A null mask shows the picture opaque; a mask of another size
// than the picture, or a null picture, gives a null image.
QImage maskedPreview(const QImage &picture, const QImage &mask, PreviewBackground background, int factor = 1);

// Size a picture is drawn at in one of the main window's areas: a picture larger than the area on
// a side is shrunk proportionally into it, a smaller one is kept; with enlargeSmall, a picture
// that fits is enlarged by the largest whole factor that still fits. Never below 1 x 1.
QSize displayedSize(QSize image, QSize area, bool enlargeSmall);

} // namespace pixmora
