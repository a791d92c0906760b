#pragma once

#include <QFont>

namespace pixmora {

// The windows were designed for small pixel fonts (11 pixels for most texts) at Qt's own default
// font of 9 points. They keep those sizes at that font, and grow with a larger application font
// (the desktop's, or one set with QApplication::setFont), never shrink below them.
double designFontScale();

// font with the design's pixel size, scaled by designFontScale().
QFont designFont(QFont font, int designPixels, bool bold = false);

// A design length (a control's width or height) at the current scale, rounded up.
int designLength(int designPixels);

} // namespace pixmora
