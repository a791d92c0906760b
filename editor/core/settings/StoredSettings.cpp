#include "core/settings/StoredSettings.h"

#include "core/settings/Settings.h"

#include <cmath>

namespace pixmora {

namespace {

const QString section = QString::fromLatin1(Settings::Section);
const QString enlargeSmallPicturesKey = QStringLiteral("EnlargeSmallPictures");

} // namespace

int centredCoordinate(int screenExtent, int windowExtent)
{
    // Both halves are multiples of 0.5, so the difference is exact in a double.
    return static_cast<int>(std::nearbyint(screenExtent / 2.0 - windowExtent / 2.0));
}

QString graphicEditorRoadKey(int number)
{
    return QStringLiteral("GraphicEditorRoad%1").arg(number);
}

void readStoredSettings(const Settings &settings, WindowPlace &window, EditorOptions &options)
{
    window.place.setX(settings.readInteger(section, QStringLiteral("X1"), window.place.x()));
    window.place.setY(settings.readInteger(section, QStringLiteral("Y1"), window.place.y()));
    window.size.setWidth(settings.readInteger(section, QStringLiteral("X2"), window.size.width()));
    window.size.setHeight(settings.readInteger(section, QStringLiteral("Y2"), window.size.height()));
    options.effectTransparency =
        settings.readBool(section, QStringLiteral("EffectTransparency"), options.effectTransparency);
    options.smoothingDepth =
        settings.readInteger(section, QStringLiteral("SmoothingEdgesMask"), options.smoothingDepth);
    options.correctedPalette = settings.readBool(section, QStringLiteral("CorrectedPalette"), options.correctedPalette);
    options.graphicEditorNumber =
        settings.readInteger(section, QStringLiteral("NumberGraphicEditor"), options.graphicEditorNumber);
    if (options.graphicEditorNumber >= 1 && options.graphicEditorNumber <= 5)
        options.graphicEditorPath =
            settings.readString(section, graphicEditorRoadKey(options.graphicEditorNumber), options.graphicEditorPath);
    options.enlargeSmallPictures = settings.readBool(section, enlargeSmallPicturesKey, options.enlargeSmallPictures);
    options.language = readLanguageChoice(settings);
    for (int n = 1; n <= 5; ++n) {
        QString &path = options.paintProgramPaths[static_cast<std::size_t>(n - 1)];
        path = settings.readString(section, graphicEditorRoadKey(n), path);
    }
}

void writeStoredSettings(Settings &settings, const WindowPlace &window, const EditorOptions &options)
{
    settings.writeInteger(section, QStringLiteral("X1"), window.place.x());
    settings.writeInteger(section, QStringLiteral("Y1"), window.place.y());
    settings.writeInteger(section, QStringLiteral("X2"), window.size.width());
    settings.writeInteger(section, QStringLiteral("Y2"), window.size.height());
    settings.writeBool(section, QStringLiteral("EffectTransparency"), options.effectTransparency);
    settings.writeInteger(section, QStringLiteral("SmoothingEdgesMask"), options.smoothingDepth);
    settings.writeBool(section, QStringLiteral("CorrectedPalette"), options.correctedPalette);
    settings.writeInteger(section, QStringLiteral("NumberGraphicEditor"), options.graphicEditorNumber);
    // After the window's keys, so a new file keeps those in their old order.
    settings.writeBool(section, enlargeSmallPicturesKey, options.enlargeSmallPictures);
    settings.writeString(section, QString::fromLatin1(LanguageKey), languageSettingValue(options.language));
}

void writePaintProgramPaths(Settings &settings, const EditorOptions &options)
{
    for (int n = 1; n <= 5; ++n)
        settings.writeString(section, graphicEditorRoadKey(n),
                             options.paintProgramPaths[static_cast<std::size_t>(n - 1)]);
}

} // namespace pixmora
