#pragma once

#include "core/roundtrip/RoundTripMachine.h"

namespace pixmora {

// Titles of the X11 desktop's top-level windows, read through our own connection to $DISPLAY
// (whatever platform Qt itself runs on): the window manager's client list (_NET_CLIENT_LIST)
// when there is one, otherwise the root window's children, as on a bare server without a window
// manager. Each title is _NET_WM_NAME, or WM_NAME when that is absent.
// No display, or a build without xcb: std::nullopt.
class X11WindowTitles final : public WindowTitleSource
{
public:
    std::optional<QStringList> topLevelTitles() override;
};

} // namespace pixmora
