/*
 * Carries one donor picture out to a paint program and back, without ever blocking. start() writes
 * the picture to a file and launches the program; the two tick methods then poll window titles, or
 * the process when there is no display, and move the state on. Once the editing has ended,
 * readBack() loads the file and returns the picture. The three states share m_area, which fixes
 * both the title searched for and the file used.
 */
#include "core/roundtrip/RoundTripMachine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>

namespace pixmora {

QString donorAreaName(DonorArea area)
{
    return area == DonorArea::Ikon ? QStringLiteral("BitmapPictureDonorIkon")
                                   : QStringLiteral("BitmapPictureDonorMask");
}

std::optional<EditorLaunch> editorLaunch(const QString &editorPath, const QString &file)
{
    if (editorPath.isEmpty())
        return std::nullopt;
    QString program = editorPath;
    if (!program.contains(QLatin1Char('/'))) {
        // A name not found on PATH stays bare and is given an empty working folder.
        const QString found = QStandardPaths::findExecutable(program);
        if (!found.isEmpty())
            program = found;
    }
    const QFileInfo info(program);
    const QString folder = program.contains(QLatin1Char('/')) ? info.absolutePath() : QString();
    return EditorLaunch{program, {file}, folder};
}

RoundTripMachine::RoundTripMachine(WindowTitleSource &titles, ProcessStarter &starter,
                                   std::function<QString()> temporaryFolder)
    : m_titles(titles)
    , m_starter(starter)
    , m_temporaryFolder(std::move(temporaryFolder))
{ }

QString RoundTripMachine::temporaryFile(DonorArea area) const
{
    if (m_folder.isEmpty())
        return {};
    return m_folder + QLatin1Char('/') + donorAreaName(area) + QStringLiteral(".bmp");
}

RoundTripMachine::Timer RoundTripMachine::timerToRun() const
{
    switch (m_state) {
    case State::Starting:
        return Timer::WaitForWindow;
    case State::Editing:
        return Timer::WaitForEnd;
    case State::Idle:
        break;
    }
    return Timer::None;
}

// Only ever sets m_editorWindowFound, so a caller that needs a fresh answer must clear it first.
// The name may stand anywhere in a title: "BitmapPictureDonorMask.bmp - Editor" matches for the
// mask area.
std::optional<bool> RoundTripMachine::searchEditorWindow()
{
    const std::optional<QStringList> titles = m_titles.topLevelTitles();
    if (!titles)
        return std::nullopt;
    const QString name = editedDonorName();
    for (const QString &title : *titles) {
        if (title.contains(name, Qt::CaseSensitive))
            m_editorWindowFound = true;
    }
    return m_editorWindowFound;
}

RoundTripMachine::StartResult RoundTripMachine::start(DonorArea area, const QImage &picture, const QString &editorPath)
{
    using R = StartResult;
    if (m_state != State::Idle)
        return {R::Busy, {}};

    // Must be set before the search, which takes the name to look for from m_area.
    m_area = area;
    m_editorWindowFound = false;
    // Without a display the answer is nullopt, which counts here as no window open, so the start
    // goes on.
    if (searchEditorWindow().value_or(false))
        return {R::WindowOpen, {}};
    if (picture.isNull())
        return {R::EmptyArea, {}};

    // With an empty path refused here, editorLaunch() below always returns a value and can be
    // dereferenced.
    if (editorPath.isEmpty())
        return {R::Failed, tr("Графический редактор не выбран: укажите его в настройках.")};
    // Once made, the folder is reused by later trips; after a failure it is asked for again.
    if (m_folder.isEmpty())
        m_folder = m_temporaryFolder();
    if (m_folder.isEmpty())
        return {R::Failed, tr("Не удалось создать временную папку для графического редактора.")};

    const QString file = temporaryFile(area);
    const std::optional<EditorLaunch> launch = editorLaunch(editorPath, file);
    const QFileInfo program(launch->program);
    if (!program.isFile() || !program.isExecutable())
        return {R::Failed, tr("Графический редактор не найден: %1").arg(editorPath)};

    // A file left by an earlier run must not be handed over when this save fails.
    QFile::remove(file);
    if (!picture.save(file, "BMP")) {
        QFile::remove(file);
        return {R::Failed, tr("Не удалось записать файл %1").arg(file)};
    }

    const ProcessStarter::Started started = m_starter.start(launch->program, launch->arguments, launch->workingFolder);
    if (!started.ok) {
        QFile::remove(file);
        return {R::Failed, tr("Не удалось запустить графический редактор %1: %2").arg(editorPath, started.error)};
    }
    m_pid = started.pid;
    m_ticksSinceExit = 0;
    // Left until the program has started: each return above leaves the machine Idle, so start()
    // can be called again.
    m_state = State::Starting;
    return {R::Started, {}};
}

// Ticks are counted only once the process has ended. With GraceTicksAfterExit at 30, the 30th such
// tick still waits and the 31st gives up.
RoundTripMachine::TickResult RoundTripMachine::waitForWindowTick()
{
    TickResult result;
    result.area = m_area;
    if (m_state != State::Starting)
        return result;

    const std::optional<bool> found = searchEditorWindow();
    if (!found || *found) {
        // Without a display the started process stands for the window.
        m_state = State::Editing;
        result.kind = TickResult::EditorShown;
        return result;
    }
    // A program that hands the file to an instance already running ends at once, so an ended
    // process alone is no failure; one that never shows the file is given up after a while.
    if (!m_starter.isRunning(m_pid) && ++m_ticksSinceExit > GraceTicksAfterExit)
        return fail(tr("Графический редактор завершился, не открыв файл %1.bmp").arg(editedDonorName()), true);
    return result;
}

RoundTripMachine::TickResult RoundTripMachine::waitForEndTick()
{
    TickResult result;
    result.area = m_area;
    if (m_state != State::Editing)
        return result;

    // Without this reset the window found on an earlier tick would still count, and the trip would
    // never end.
    m_editorWindowFound = false;
    const std::optional<bool> found = searchEditorWindow();
    // With a display only the titles matter, even if the started process has already ended; the
    // process is asked only when there are no titles.
    const bool stillEditing = found ? *found : m_starter.isRunning(m_pid);
    if (stillEditing)
        return result;
    return readBack();
}

RoundTripMachine::TickResult RoundTripMachine::readBack()
{
    // Set first, so that the trip is over whether or not the picture can be read.
    m_state = State::Idle;
    const QString file = temporaryFile(m_area);
    if (!QFileInfo(file).isFile())
        return fail(tr("Файл не найден: %1").arg(file), false);

    QImageReader reader(file);
    // The program may have saved another format under the .bmp name, so the content decides, not
    // the extension.
    reader.setDecideFormatFromContent(true);
    QImage picture = reader.read();
    // The unreadable file is left in place, since it may hold the user's work; the next start()
    // for this area removes it.
    if (picture.isNull())
        return fail(tr("Не удалось прочитать рисунок %1: %2").arg(file, reader.errorString()), false);
    QFile::remove(file);

    TickResult result;
    result.kind = TickResult::Finished;
    result.area = m_area;
    result.picture = std::move(picture);
    return result;
}

// Ends the trip from either wait. removeFile is true only when the program never showed the file.
RoundTripMachine::TickResult RoundTripMachine::fail(const QString &error, bool removeFile)
{
    m_state = State::Idle;
    if (removeFile)
        QFile::remove(temporaryFile(m_area));
    TickResult result;
    result.kind = TickResult::Failed;
    result.area = m_area;
    result.error = error;
    return result;
}

} // namespace pixmora
