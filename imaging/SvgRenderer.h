#pragma once
// SVG text drawn by librsvg (Debian's librsvg2): the renderer that draws the gradients of
// Inkscape-made icons that Qt's SVG Tiny renderer refuses. Also the intrinsic size of SVG text.
#include "Wording.h"

#include <QImage>
#include <QSizeF>

#include <optional>
#include <string_view>

namespace pixmora::imaging {

// The picture fitted into size x size (aspect ratio kept, centred), ARGB32 with the SVG's own
// coverage as alpha; a null image and `error` set when the SVG cannot be read.
QImage renderSvg(std::string_view svg, QSize size, QString &error, Language language = Language::English);

// The size the SVG asks for in pixels, or its view box where it gives only percentages.
std::optional<QSizeF> intrinsicSize(std::string_view svg);

// Empty when librsvg reads the SVG, else its reason.
QString svgReadProblem(std::string_view svg);

} // namespace pixmora::imaging
