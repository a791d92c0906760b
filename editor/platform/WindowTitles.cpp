#include "platform/WindowTitles.h"

#ifdef PIXMORA_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#endif

namespace pixmora {

#ifdef PIXMORA_HAVE_XCB

namespace {

struct FreeDeleter
{
    void operator()(void *p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

struct ConnectionDeleter
{
    void operator()(xcb_connection_t *c) const { xcb_disconnect(c); }
};

// Long enough for any title a window shows (in 32-bit units).
constexpr uint32_t MaxPropertyLength = 4096;

xcb_atom_t internAtom(xcb_connection_t *c, const char *name, bool onlyIfExists)
{
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, onlyIfExists ? 1 : 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QString propertyText(xcb_get_property_reply_t *reply)
{
    if (!reply || reply->format != 8)
        return {};
    const int length = xcb_get_property_value_length(reply);
    if (length <= 0)
        return {};
    const char *data = static_cast<const char *>(xcb_get_property_value(reply));
    // WM_NAME of type STRING is Latin-1; UTF8_STRING and anything else is taken as UTF-8.
    if (reply->type == XCB_ATOM_STRING)
        return QString::fromLatin1(data, length);
    return QString::fromUtf8(data, length);
}

std::vector<xcb_window_t> clientList(xcb_connection_t *c, xcb_window_t root)
{
    std::vector<xcb_window_t> windows;
    const xcb_atom_t netClientList = internAtom(c, "_NET_CLIENT_LIST", true);
    if (netClientList != XCB_ATOM_NONE) {
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            c, xcb_get_property(c, 0, root, netClientList, XCB_ATOM_WINDOW, 0, 1u << 20), nullptr));
        if (reply && reply->format == 32 && reply->type == XCB_ATOM_WINDOW) {
            const auto *ids = static_cast<const xcb_window_t *>(xcb_get_property_value(reply.get()));
            const int count = xcb_get_property_value_length(reply.get()) / 4;
            windows.assign(ids, ids + count);
        }
    }
    if (!windows.empty())
        return windows;

    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    if (tree) {
        const xcb_window_t *children = xcb_query_tree_children(tree.get());
        windows.assign(children, children + xcb_query_tree_children_length(tree.get()));
    }
    return windows;
}

} // namespace

std::optional<QStringList> X11WindowTitles::topLevelTitles()
{
    // A fresh connection per search: one a second is cheap, and a restarted display is followed.
    int screenNumber = 0;
    std::unique_ptr<xcb_connection_t, ConnectionDeleter> connection(xcb_connect(nullptr, &screenNumber));
    xcb_connection_t *c = connection.get();
    if (xcb_connection_has_error(c))
        return std::nullopt;

    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem <= 0)
        return std::nullopt;
    const xcb_window_t root = screens.data->root;

    const xcb_atom_t utf8String = internAtom(c, "UTF8_STRING", false);
    const xcb_atom_t netWmName = internAtom(c, "_NET_WM_NAME", false);
    const std::vector<xcb_window_t> windows = clientList(c, root);

    // Send every request first, then collect the replies: one round trip for all windows.
    std::vector<xcb_get_property_cookie_t> netNames;
    std::vector<xcb_get_property_cookie_t> wmNames;
    netNames.reserve(windows.size());
    wmNames.reserve(windows.size());
    for (xcb_window_t w : windows) {
        netNames.push_back(xcb_get_property(c, 0, w, netWmName, utf8String, 0, MaxPropertyLength));
        wmNames.push_back(xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, MaxPropertyLength));
    }

    QStringList titles;
    for (size_t i = 0; i < windows.size(); ++i) {
        // A window that went away meanwhile gives no reply; it simply has no title.
        Reply<xcb_get_property_reply_t> net(xcb_get_property_reply(c, netNames[i], nullptr));
        Reply<xcb_get_property_reply_t> wm(xcb_get_property_reply(c, wmNames[i], nullptr));
        QString title = propertyText(net.get());
        if (title.isEmpty())
            title = propertyText(wm.get());
        if (!title.isEmpty())
            titles.append(title);
    }
    return titles;
}

#else

std::optional<QStringList> X11WindowTitles::topLevelTitles()
{
    return std::nullopt;
}

#endif

} // namespace pixmora
