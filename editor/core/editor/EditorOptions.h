#pragma once

#include "core/language/Language.h"

#include <QString>

namespace pixmora {

// The options the main window and the settings dialog show and the settings file keeps.
struct EditorOptions
{
    bool effectTransparency = false;
    int smoothingDepth = 3;
    bool correctedPalette = false;
    int graphicEditorNumber = 0;       // 1..5; 0 = no paint program chosen
    QString graphicEditorPath;         // the chosen paint program; empty when none is chosen
    int maxDonorSize = 97;             // the largest side a loaded donor picture keeps
    bool enlargeSmallPictures = false; // the picture areas enlarge small pictures by whole factors

    // The texts' language; a change takes effect at the next start.
    LanguageChoice language = LanguageChoice::Automatic;
};

} // namespace pixmora
