#pragma once

#include "core/language/Language.h"

#include <QString>

#include <array>

namespace pixmora {

// Every option of the editor, in one place: what the main window and the settings dialog show,
// what the commands read and what the settings file keeps.
struct EditorOptions
{
    bool effectTransparency = false;
    int smoothingDepth = 3;
    bool correctedPalette = false;
    int graphicEditorNumber = 0;              // 1..5; 0 = no paint program chosen
    QString graphicEditorPath;                // the chosen paint program; empty when none is chosen
    std::array<QString, 5> paintProgramPaths; // the settings dialog's five fields, chosen among
    int maxDonorSize = 97;                    // the largest side a loaded donor picture keeps
    bool enlargeSmallPictures = false;        // the picture areas enlarge small pictures by whole factors

    // The texts' language; a change takes effect at the next start.
    LanguageChoice language = LanguageChoice::Automatic;
};

} // namespace pixmora
