#include "core/workspace/WorkspaceRules.h"

#include "core/common/BitmapTable.h"
#include "core/workspace/HandlerError.h"

#include <algorithm>
#include <array>

namespace pixmora {

int decimalValue(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        throw HandlerError(QStringLiteral("\"%1\" не является целым числом").arg(text));
    return value;
}

PairRows pairOf(int row)
{
    const int picture = row % 2 == 0 ? row : row - 1;
    return {picture, picture + 1};
}

QString depthGroupCaption(int row)
{
    return QStringLiteral("    Картинка номер  -  ") + QString::number(row)
           + (row < 10 ? QStringLiteral("    ") : QStringLiteral("  "));
}

namespace {

constexpr std::array<DepthChoice, DepthChoiceCount> depthChoices{{
    {"Monochrome 1 Bpp", "Monochrome", "1"},
    {"Monochrome 2 Bpp", "Monochrome", "2"},
    {"Monochrome 4 Bpp", "Monochrome", "4"},
    {"Monochrome 8 Bpp", "Monochrome", "8"},
    {"Colour 4 Bpp", "Colour", "4"},
    {"Colour 8 Bpp", "Colour", "8"},
    {"Colour 12 Bpp", "Colour", "12"},
    {"Colour 16 Bpp", "Colour", "16"},
    {"Colour 24 Bpp", "Colour", "24"},
}};

} // namespace

const DepthChoice &depthChoice(int number)
{
    if (number < 1 || number > DepthChoiceCount)
        throw std::out_of_range("depth button number out of range");
    return depthChoices[static_cast<std::size_t>(number - 1)];
}

std::optional<int> depthButtonFor(const BitmapRow &row)
{
    const int depth = decimalValue(row.depth);
    // Only the exact text "Monochrome" selects the grey buttons; every other kind is colour.
    const bool monochrome = row.kind == QLatin1String("Monochrome");
    for (int number = 1; number <= DepthChoiceCount; ++number) {
        const DepthChoice &choice = depthChoice(number);
        const bool choiceIsMonochrome = number <= 4;
        if (choiceIsMonochrome == monochrome && QString::number(depth) == QLatin1String(choice.depth))
            return number;
    }
    return std::nullopt;
}

SideSizes applySizeStep(int tag, SideSizes current)
{
    switch (tag) {
    case 1: ++current.width; break;
    case 2: --current.width; break;
    case 3: ++current.height; break;
    case 4: --current.height; break;
    default: break;
    }
    current.width = std::clamp(current.width, MinSide, MaxSide);
    current.height = std::clamp(current.height, MinSide, MaxSide);
    return current;
}

QString sizeLabelText(int value)
{
    if (value >= 0 && value < 10)
        return QStringLiteral("00") + QString::number(value);
    if (value >= 10 && value < 100)
        return QStringLiteral("0") + QString::number(value);
    return QString::number(value);
}

QString shortFileName(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString bmpSaveTarget(const QString &chosen)
{
    const qsizetype nameStart = chosen.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = chosen.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot >= nameStart ? chosen.left(dot) : chosen;
    return stem + QStringLiteral(".bmp");
}

} // namespace pixmora
