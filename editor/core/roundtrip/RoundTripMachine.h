#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace pixmora {

// The two donor areas that can be sent to the paint program.
enum class DonorArea { Ikon, Mask };

// "BitmapPictureDonorIkon" / "BitmapPictureDonorMask": the text looked for in window titles and
// the base name of the area's temporary file.
QString donorAreaName(DonorArea area);

// Titles of the desktop's top-level windows, hidden ones and our own included.
// std::nullopt when there is no desktop to ask (no X11 display).
class WindowTitleSource
{
public:
    virtual ~WindowTitleSource() = default;
    virtual std::optional<QStringList> topLevelTitles() = 0;
};

// Starts the paint program without waiting for it and without tying its life to ours:
// it keeps running when the editor ends.
class ProcessStarter
{
public:
    struct Started
    {
        bool ok = false;
        qint64 pid = 0;
        QString error; // when !ok
    };

    virtual ~ProcessStarter() = default;
    virtual Started start(const QString &program, const QStringList &arguments, const QString &workingFolder) = 0;
    virtual bool isRunning(qint64 pid) = 0;
};

// How the chosen editor path is started: the program itself (a bare name is looked up on PATH),
// the picture file as its one argument, the program's own folder as working folder.
struct EditorLaunch
{
    QString program;
    QStringList arguments;
    QString workingFolder;
};
std::optional<EditorLaunch> editorLaunch(const QString &editorPath, const QString &file);

// One round trip of a donor picture through the paint program: idle -> starting (waiting for a
// window whose title holds the area's name) -> editing (waiting until no such window is left)
// -> idle, reading the file back. The caller owns the two timers and calls the ticks;
// timerToRun() says which one should be running. Without a display the paint program's process
// is followed instead of its windows.
class RoundTripMachine
{
    Q_DECLARE_TR_FUNCTIONS(RoundTripMachine)

public:
    enum class State { Idle, Starting, Editing };
    enum class Timer { None, WaitForWindow /* editorWindowTimer */, WaitForEnd /* editorEndTimer */ };

    // Ticks of the window wait after the paint program's process has ended without a window
    // holding the name having appeared: then the round trip is given up instead of hanging.
    static constexpr int GraceTicksAfterExit = 30;

    struct StartResult
    {
        enum Kind {
            Started,
            Busy,       // a round trip is running: ignored
            WindowOpen, // some window already holds the area's name: nothing happens
            EmptyArea,  // nothing to edit: nothing happens
            Failed      // error holds the message for the error box
        } kind = Busy;
        QString error;
    };

    struct TickResult
    {
        enum Kind {
            Waiting,
            EditorShown, // starting -> editing
            Finished,    // picture read back, temporary file deleted
            Failed       // round trip ended; error holds the message
        } kind = Waiting;
        DonorArea area = DonorArea::Ikon;
        QImage picture; // when Finished
        QString error;  // when Failed
    };

    // temporaryFolder gives the private folder for the temporary files (created on first use);
    // an empty text means it could not be made.
    RoundTripMachine(WindowTitleSource &titles, ProcessStarter &starter, std::function<QString()> temporaryFolder);

    StartResult start(DonorArea area, const QImage &picture, const QString &editorPath);
    TickResult waitForWindowTick(); // editorWindowTimer
    TickResult waitForEndTick();    // editorEndTimer

    State state() const { return m_state; }
    Timer timerToRun() const;
    DonorArea editedArea() const { return m_area; }
    QString editedDonorName() const { return donorAreaName(m_area); }
    bool editorWindowFound() const { return m_editorWindowFound; }
    // The main window's activation forgets the last found window; a running round trip
    // searches again at its next tick anyway.
    void forgetEditorWindow() { m_editorWindowFound = false; }

    // Empty while the temporary folder has not been made.
    QString temporaryFile(DonorArea area) const;

private:
    // nullopt: no display, follow the process.
    std::optional<bool> searchEditorWindow();
    TickResult readBack();
    TickResult fail(const QString &error, bool removeFile);

    WindowTitleSource &m_titles;
    ProcessStarter &m_starter;
    std::function<QString()> m_temporaryFolder;
    QString m_folder;
    State m_state = State::Idle;
    DonorArea m_area = DonorArea::Ikon;
    bool m_editorWindowFound = false;
    qint64 m_pid = 0;
    int m_ticksSinceExit = 0;
};

} // namespace pixmora
