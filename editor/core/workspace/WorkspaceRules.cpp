#include "core/workspace/WorkspaceRules.h"

#include "core/common/BitmapTable.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <algorithm>
#include <array>

namespace pixmora {

PairRows pairOf(int row)
{
    const int picture = row % 2 == 0 ? row : row - 1;
    return {picture, picture + 1};
}

QString depthGroupCaption(int row)
{
    return QCoreApplication::translate("WorkspaceRules", "    Картинка номер  -  %1").arg(row)
        + (row < 10 ? QStringLiteral("    ") : QStringLiteral("  "));
}

namespace {

// The order is a rule: index n - 1 holds button n and must match the Depth enum, because the two
// are converted by number alone. QT_TRANSLATE_NOOP only marks a caption for translation, so the
// text stored here stays English.
constexpr std::array<DepthChoice, DepthChoiceCount> depthChoices{{
    {QT_TRANSLATE_NOOP("pixmora::MainWindow", "Monochrome 1 Bpp"), ColourKind::Monochrome, 1},
    {QT_TRANSLATE_NOOP("pixmora::MainWindow", "Monochrome 2 Bpp"), ColourKind::Monochrome, 2},
    {QT_TRANSLATE_NOOP("pixmora::MainWindow", "Monochrome 4 Bpp"), ColourKind::Monochrome, 4},
    {QT_TRANSLATE_NOOP("pixmora::MainWindow", "Monochrome 8 Bpp"), ColourKind::Monochrome, 8},
    {QT_TRANSLATE_NOOP("pixmora::MainWindow", "Colour 4 Bpp"), ColourKind::Colour, 4},
    {QT_TRANSLATE_NOOP("pixmora::MainWindow", "Colour 8 Bpp"), ColourKind::Colour, 8},
    {QT_TRANSLATE_NOOP("pixmora::MainWindow", "Colour 12 Bpp"), ColourKind::Colour, 12},
    {QT_TRANSLATE_NOOP("pixmora::MainWindow", "Colour 16 Bpp"), ColourKind::Colour, 16},
    {QT_TRANSLATE_NOOP("pixmora::MainWindow", "Colour 24 Bpp"), ColourKind::Colour, 24},
    {QT_TRANSLATE_NOOP("pixmora::MainWindow", "Colour 32 Bpp"), ColourKind::Colour, 32},
    {QT_TRANSLATE_NOOP("pixmora::MainWindow", "Colour 32 Bpp + alpha"), ColourKind::ColourWithAlpha, 32},
}};

} // namespace

const DepthChoice &depthChoice(int number)
{
    // Checked before the subtraction and the cast: number 0 would otherwise become a huge unsigned
    // index.
    if (number < 1 || number > DepthChoiceCount)
        throw std::out_of_range("depth button number out of range");
    return depthChoices[static_cast<std::size_t>(number - 1)];
}

std::optional<Depth> depthButtonFor(const BitmapInfo &bitmap)
{
    // A kind the listing does not name counts as colour.
    const ColourKind kind = bitmap.kind == ColourKind::Unknown ? ColourKind::Colour : bitmap.kind;
    // Kind and depth must both match. Monochrome 12 finds nothing although Colour 12 exists, and
    // 32 bits is button 10 or 11 depending on the kind.
    for (int number = 1; number <= DepthChoiceCount; ++number) {
        const DepthChoice &choice = depthChoice(number);
        if (choice.kind == kind && choice.bitsPerPixel == bitmap.bitsPerPixel)
            return static_cast<Depth>(number);
    }
    return std::nullopt;
}

SideSizes applySizeStep(int tag, SideSizes current)
{
    switch (tag) {
    case 1:
        ++current.width;
        break;
    case 2:
        --current.width;
        break;
    case 3:
        ++current.height;
        break;
    case 4:
        --current.height;
        break;
    default:
        break;
    }
    // Clamping after the step also repairs the side the tag did not touch: tag 4 on 208 x 208
    // gives 208 x 207, then 176 x 176.
    current.width = std::clamp(current.width, MinSide, MaxSide);
    current.height = std::clamp(current.height, MinSide, MaxSide);
    return current;
}

QString sizeLabelText(int value)
{
    // A negative value fails both range tests and is printed without padding.
    if (value >= 0 && value < 10)
        return QStringLiteral("00") + QString::number(value);
    if (value >= 10 && value < 100)
        return QStringLiteral("0") + QString::number(value);
    return QString::number(value);
}

} // namespace pixmora
