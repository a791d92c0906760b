#include "ui/DesignFont.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace pixmora {

namespace {

// The point size the windows were laid out at: Qt's own default where no desktop sets one.
constexpr double DesignPointSize = 9.0;

double pointSize(const QFont &font)
{
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return font.pixelSize() * 72.0 / dpi;
}

} // namespace

double designFontScale()
{
    return std::max(1.0, pointSize(QGuiApplication::font()) / DesignPointSize);
}

QFont designFont(QFont font, int designPixels, bool bold)
{
    font.setPixelSize(static_cast<int>(std::lround(designPixels * designFontScale())));
    if (bold)
        font.setBold(true);
    return font;
}

int designLength(int designPixels)
{
    return static_cast<int>(std::ceil(designPixels * designFontScale()));
}

} // namespace pixmora
