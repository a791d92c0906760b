#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

namespace pixmora {

class Settings;

// What the main window keeps in the settings file between runs.
struct WindowSettings
{
    QPoint place; // X1, Y1: outer top-left corner
    QSize size;   // X2, Y2: outer size
    bool effectTransparency = false;
    int smoothingEdgesMask = 3;
    bool correctedPalette = false;
    int graphicEditorNumber = 0; // 1..5; 0 = none chosen
    QString graphicEditorPath;   // the chosen editor's path; empty when none is chosen
};

// Round(screen / 2 - window / 2) with an exact half going to the even neighbour.
int centredCoordinate(int screenExtent, int windowExtent);

// Reads the main window's keys in their fixed order: X1, Y1, X2, Y2, EffectTransparency,
// SmoothingEdgesMask, CorrectedPalette, NumberGraphicEditor, then GraphicEditorRoad<n> for the
// chosen number only. `current` holds the values in force before the file is read (the designed
// place and size, the controls' states); they are the defaults.
WindowSettings readWindowSettings(const Settings &settings, const WindowSettings &current);

// Writes the keys the main window saves when it is destroyed (all but the editor paths).
void writeWindowSettings(Settings &settings, const WindowSettings &values);

// Writes GraphicEditorRoad1 .. GraphicEditorRoad5 from the settings dialog's five path fields.
void writeGraphicEditorPaths(Settings &settings, const QString (&paths)[5]);

QString graphicEditorRoadKey(int number); // "GraphicEditorRoad<number>"

} // namespace pixmora
