// Plays a paint program for the round-trip tests.
//
//   fakepaint FILE             shows a window titled "<file name> - Fake Paint" (when there is an
//                              X11 display), inverts the picture in FILE, saves it under the same
//                              name, closes the window and ends
//   fakepaint --window TITLE   shows a window with that title until it is killed
//
// FAKEPAINT_LOG names a file that receives the working folder and the arguments, one a line.
// FAKEPAINT_SHOW_MS is how long the window stays before the picture is saved (1500 by default).
// FAKEPAINT_SPOIL makes it save something that is no picture at all.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

void setTitle(xcb_connection_t *c, xcb_window_t w, const QByteArray &title)
{
    const char *name = "_NET_WM_NAME";
    const char *utf8 = "UTF8_STRING";
    xcb_intern_atom_reply_t *netName =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    xcb_intern_atom_reply_t *utf8String =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(utf8)), utf8), nullptr);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, uint32_t(title.size()),
                        title.constData());
    if (netName && utf8String)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, netName->atom, utf8String->atom, 8, uint32_t(title.size()),
                            title.constData());
    std::free(netName);
    std::free(utf8String);
}

// A mapped top-level window with the title; 0 when there is no display.
xcb_window_t openWindow(xcb_connection_t *c, const QByteArray &title)
{
    if (xcb_connection_has_error(c))
        return 0;
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t w = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 10, 10, 200, 150, 1, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, 0, nullptr);
    setTitle(c, w, title);
    xcb_map_window(c, w);
    // Wait until the server has it, so that whoever looks next sees the title.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return w;
}

void log(int argc, char **argv)
{
    const QByteArray path = qgetenv("FAKEPAINT_LOG");
    if (path.isEmpty())
        return;
    QFile f(QString::fromLocal8Bit(path));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    f.write(QDir::currentPath().toUtf8() + '\n');
    for (int i = 1; i < argc; ++i)
        f.write(QByteArray(argv[i]) + '\n');
}

} // namespace

int main(int argc, char **argv)
{
    log(argc, argv);
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);

    if (argc == 3 && std::strcmp(argv[1], "--window") == 0) {
        if (!openWindow(c, argv[2]))
            return 2;
        for (;;)
            std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: fakepaint FILE | --window TITLE\n");
        return 2;
    }

    const QString file = QString::fromLocal8Bit(argv[1]);
    const xcb_window_t w = openWindow(c, QFileInfo(file).fileName().toUtf8() + " - Fake Paint");

    bool ok = false;
    const int showMs =
        qEnvironmentVariableIsSet("FAKEPAINT_SHOW_MS") ? qEnvironmentVariableIntValue("FAKEPAINT_SHOW_MS", &ok) : 1500;
    std::this_thread::sleep_for(std::chrono::milliseconds(showMs));

    QImage picture(file);
    int status = 0;
    if (qEnvironmentVariableIsSet("FAKEPAINT_SPOIL")) {
        QFile spoiled(file);
        if (!spoiled.open(QIODevice::WriteOnly | QIODevice::Truncate) || spoiled.write("not a picture") < 0)
            status = 1;
    } else if (picture.isNull()) {
        std::fprintf(stderr, "fakepaint: cannot read %s\n", argv[1]);
        status = 1;
    } else {
        picture.invertPixels();
        if (!picture.save(file, "BMP"))
            status = 1;
    }

    if (w) {
        xcb_destroy_window(c, w);
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    xcb_disconnect(c);
    return status;
}
