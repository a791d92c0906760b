#pragma once

#include <QIcon>

namespace pixmora {

// The pictures of the menu, the tool bar and the small buttons, drawn by the program itself.
enum class IconKind {
    LoadIcon, // open an icon file (.aif)
    SaveIcon,
    LoadPicture, // open a picture (.bmp)
    SavePicture,
    LoadMask,
    SaveMask,
    LoadMbm, // open a multi-bitmap file (.mbm)
    SaveMbm,
    LoadMif, // open a scalable icon file (.mif)
    Settings,
    Exit,
    LoadMenu,   // the "load" submenu
    SaveMenu,   // the "save" submenu
    ArrowRight, // small button glyphs
    ArrowLeft,
    Swap,
    MakeMask,
    NokiaMask,
    StepUp,
    StepDown,
};

// A 24 x 24 picture (the small button glyphs are 12 x 12).
QIcon drawnIcon(IconKind kind);

} // namespace pixmora
