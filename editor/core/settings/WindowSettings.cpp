/*
 * Ties the fields of WindowSettings to fixed keys in one section and moves them through Settings.
 * Reading passes each current value as the default, so a missing or unparsable key leaves its
 * field as it was. Each key written saves the file again, and the results of those writes are not
 * passed on.
 */
#include "core/settings/WindowSettings.h"

#include "core/settings/Settings.h"

#include <cmath>

namespace pixmora {

namespace {

const QString section = QString::fromLatin1(Settings::Section);

} // namespace

// nearbyint rounds halves to even in the default rounding mode: 800 and 403 give 400 - 201.5 =
// 198.5, so 198, while 803 and 400 give 201.5, so 202.
int centredCoordinate(int screenExtent, int windowExtent)
{
    // Both halves are multiples of 0.5, so the difference is exact in a double.
    return static_cast<int>(std::nearbyint(screenExtent / 2.0 - windowExtent / 2.0));
}

QString graphicEditorRoadKey(int number)
{
    return QStringLiteral("GraphicEditorRoad%1").arg(number);
}

WindowSettings readWindowSettings(const Settings &settings, const WindowSettings &current)
{
    WindowSettings v = current;
    v.place.setX(settings.readInteger(section, QStringLiteral("X1"), current.place.x()));
    v.place.setY(settings.readInteger(section, QStringLiteral("Y1"), current.place.y()));
    v.size.setWidth(settings.readInteger(section, QStringLiteral("X2"), current.size.width()));
    v.size.setHeight(settings.readInteger(section, QStringLiteral("Y2"), current.size.height()));
    v.effectTransparency = settings.readBool(section, QStringLiteral("EffectTransparency"), current.effectTransparency);
    v.smoothingEdgesMask =
        settings.readInteger(section, QStringLiteral("SmoothingEdgesMask"), current.smoothingEdgesMask);
    v.correctedPalette = settings.readBool(section, QStringLiteral("CorrectedPalette"), current.correctedPalette);
    v.graphicEditorNumber =
        settings.readInteger(section, QStringLiteral("NumberGraphicEditor"), current.graphicEditorNumber);
    // A number outside 1..5 is still returned as read, but no path key is looked up for it and the
    // current path stays.
    if (v.graphicEditorNumber >= 1 && v.graphicEditorNumber <= 5)
        v.graphicEditorPath =
            settings.readString(section, graphicEditorRoadKey(v.graphicEditorNumber), current.graphicEditorPath);
    return v;
}

void writeWindowSettings(Settings &settings, const WindowSettings &v)
{
    settings.writeInteger(section, QStringLiteral("X1"), v.place.x());
    settings.writeInteger(section, QStringLiteral("Y1"), v.place.y());
    settings.writeInteger(section, QStringLiteral("X2"), v.size.width());
    settings.writeInteger(section, QStringLiteral("Y2"), v.size.height());
    settings.writeBool(section, QStringLiteral("EffectTransparency"), v.effectTransparency);
    settings.writeInteger(section, QStringLiteral("SmoothingEdgesMask"), v.smoothingEdgesMask);
    settings.writeBool(section, QStringLiteral("CorrectedPalette"), v.correctedPalette);
    settings.writeInteger(section, QStringLiteral("NumberGraphicEditor"), v.graphicEditorNumber);
}

void writeGraphicEditorPaths(Settings &settings, const QString (&paths)[5])
{
    // Keys count from 1 and the array from 0, so paths[0] goes to GraphicEditorRoad1.
    for (int n = 1; n <= 5; ++n)
        settings.writeString(section, graphicEditorRoadKey(n), paths[n - 1]);
}

} // namespace pixmora
