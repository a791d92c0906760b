#pragma once

#include "core/settings/EditorOptions.h"

#include <QPoint>
#include <QSize>
#include <QString>

namespace pixmora {

class Settings;

// The main window's outer top-left corner and outer size (X1, Y1, X2, Y2).
struct WindowPlace
{
    QPoint place;
    QSize size;
};

// Round(screen / 2 - window / 2) with an exact half going to the even neighbour.
int centredCoordinate(int screenExtent, int windowExtent);

// Reads the window's place and the options. The values passed in are the defaults: the designed
// place and size, and the options in force before the file is read. Only the chosen paint
// program's GraphicEditorRoad<n> gives its path; all five fill the dialog's fields.
void readStoredSettings(const Settings &settings, WindowPlace &window, EditorOptions &options);

// Writes what the main window keeps when it is destroyed, in the file's fixed order: X1, Y1, X2,
// Y2, EffectTransparency, SmoothingEdgesMask, CorrectedPalette, NumberGraphicEditor, then
// EnlargeSmallPictures and Language (the paint program paths are written at closing).
void writeStoredSettings(Settings &settings, const WindowPlace &window, const EditorOptions &options);

// Writes GraphicEditorRoad1 .. GraphicEditorRoad5 from the settings dialog's five path fields.
void writePaintProgramPaths(Settings &settings, const EditorOptions &options);

QString graphicEditorRoadKey(int number); // "GraphicEditorRoad<number>"

} // namespace pixmora
