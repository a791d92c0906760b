/*
 * Drives RoundTripMachine through trips of a picture to an outside editor and back, without real
 * windows or editor processes. A trip is start(), then waitForWindowTick() until a window title
 * names the file, then waitForEndTick() until no title does; the tests call the ticks by hand
 * instead of from timers. The machine asks FakeTitles and FakeStarter again as it goes, so a field
 * changed between two calls decides what the next tick sees. The last two tests check the launch
 * details and the private folder on their own.
 */
#include "core/roundtrip/PrivateTempFolder.h"
#include "core/roundtrip/RoundTripMachine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pixmora;
using R = RoundTripMachine;

namespace {

// An empty list means that windows can be listed and none is open. nullopt means that they cannot
// be listed, and then the machine has to follow the process instead.
class FakeTitles final : public WindowTitleSource
{
public:
    std::optional<QStringList> titles = QStringList{};
    std::optional<QStringList> topLevelTitles() override { return titles; }
};

class FakeStarter final : public ProcessStarter
{
public:
    struct Call
    {
        QString program;
        QStringList arguments;
        QString workingFolder;
    };
    std::vector<Call> calls;
    bool failToStart = false;
    bool running = true;

    Started start(const QString &program, const QStringList &arguments, const QString &workingFolder) override
    {
        // Recorded before the failure check, so a start that fails still counts as a call.
        calls.push_back({program, arguments, workingFolder});
        if (failToStart)
            return {false, 0, QStringLiteral("no such program")};
        return {true, 4242, {}};
    }
    // Only the pid handed out by start() counts as running, so asking about a different one would
    // look like an editor that has ended.
    bool isRunning(qint64 pid) override { return running && pid == 4242; }
};

// The unequal sides, 5 by 3 by default, also make a swap of width and height show.
QImage picture(QRgb colour, int w = 5, int h = 3)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    image.setPixel(0, 0, qRgb(1, 2, 3)); // not uniform, so a flip or crop shows
    return image;
}

// Each test gets its own folder, fakes and idle machine, so nothing carries over between tests;
// within one test the loops share a single machine.
class RoundTripMachineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        editor = temp.filePath(QStringLiteral("tools/paint"));
        QDir().mkpath(temp.filePath(QStringLiteral("tools")));
        // start() wants an existing file as the editor, as the missing and folder rows further
        // down show. The script is not run, because FakeStarter only records the call.
        QFile exe(editor);
        ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
        exe.write("#!/bin/sh\n");
        exe.close();
        exe.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(temp.filePath(QStringLiteral("private")));
    }

    QTemporaryDir temp;
    QString editor;
    FakeTitles titles;
    FakeStarter starter;
    // Declared last so that it is built after the folder and the fakes it uses and destroyed
    // before them.
    RoundTripMachine machine{titles, starter, [this] { return temp.filePath(QStringLiteral("private")); }};
};

} // namespace

// Both areas go through the same machine, so the second pass also shows that a finished trip
// leaves it ready for another.
TEST_F(RoundTripMachineTest, PictureGoesOutAndComesBackEditedForEitherArea)
{
    for (DonorArea area : {DonorArea::Ikon, DonorArea::Mask}) {
        SCOPED_TRACE(donorAreaName(area).toStdString());
        const QImage original = picture(qRgb(200, 10, 10));
        ASSERT_EQ(machine.start(area, original, editor).kind, R::StartResult::Started);

        const QString file = machine.temporaryFile(area);
        EXPECT_EQ(QFileInfo(file).fileName(), donorAreaName(area) + QStringLiteral(".bmp"));
        // The loader may choose another pixel format for the file, and images of different formats
        // can compare unequal, so the loaded one is converted first.
        EXPECT_EQ(QImage(file).convertToFormat(QImage::Format_RGB32), original);
        ASSERT_FALSE(starter.calls.empty());
        EXPECT_EQ(starter.calls.back().program, editor);
        EXPECT_EQ(starter.calls.back().arguments, QStringList{file});
        EXPECT_EQ(starter.calls.back().workingFolder, temp.filePath(QStringLiteral("tools")));
        EXPECT_EQ(machine.timerToRun(), R::Timer::WaitForWindow);

        // A window that does not name the file must not count as the editor, so this tick keeps
        // waiting.
        titles.titles = QStringList{QStringLiteral("Terminal")};
        EXPECT_EQ(machine.waitForWindowTick().kind, R::TickResult::Waiting);
        titles.titles->append(donorAreaName(area) + QStringLiteral(".bmp - Paint"));
        EXPECT_EQ(machine.waitForWindowTick().kind, R::TickResult::EditorShown);
        EXPECT_EQ(machine.timerToRun(), R::Timer::WaitForEnd);

        // The window stays: still editing, even after the process that opened it is gone
        // (the file may have been handed to another instance).
        starter.running = false;
        EXPECT_EQ(machine.waitForEndTick().kind, R::TickResult::Waiting);

        // Another size and colour than the original, so a result taken from the picture sent out
        // instead of from the file would show.
        const QImage edited = picture(qRgb(0, 90, 250), 7, 4);
        ASSERT_TRUE(edited.save(file, "BMP"));
        // The end is told by the title going away while other windows stay open, not by an empty
        // list.
        titles.titles = QStringList{QStringLiteral("Terminal")};
        const R::TickResult done = machine.waitForEndTick();
        ASSERT_EQ(done.kind, R::TickResult::Finished);
        EXPECT_EQ(done.area, area);
        EXPECT_EQ(done.picture.convertToFormat(QImage::Format_RGB32), edited);
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_EQ(machine.state(), R::State::Idle);
        EXPECT_EQ(machine.timerToRun(), R::Timer::None);
        // Put back so that the second area starts with a live process again.
        starter.running = true;
    }
}

// The title has to contain the whole donor name, with the same case. "BitmapPictureDonor" is only
// the beginning of the name and does not block, and a window for one area does not block the
// other.
TEST_F(RoundTripMachineTest, OnlyATitleHoldingTheNameInTheSameLettersBlocksTheStart)
{
    const struct
    {
        const char *title;
        DonorArea area;
        bool blocks;
    } cases[] = {
        {"BitmapPictureDonorIkon.bmp - Paint", DonorArea::Ikon, true},
        {"untitled (BitmapPictureDonorIkon)", DonorArea::Ikon, true},
        {"bitmappicturedonorikon.bmp - Paint", DonorArea::Ikon, false},
        {"BitmapPictureDonorIkon.bmp - Paint", DonorArea::Mask, false},
        {"BitmapPictureDonorMask.bmp", DonorArea::Mask, true},
        {"BitmapPictureDonor", DonorArea::Mask, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        titles.titles = QStringList{QStringLiteral("xterm"), QString::fromUtf8(c.title)};
        starter.calls.clear();
        const R::StartResult result = machine.start(c.area, picture(qRgb(9, 9, 9)), editor);
        EXPECT_EQ(result.kind, c.blocks ? R::StartResult::WindowOpen : R::StartResult::Started);
        EXPECT_EQ(starter.calls.size(), c.blocks ? 0u : 1u);
        // The name is set even when the start is blocked, so a caller can still tell which donor
        // the open window belongs to.
        EXPECT_EQ(machine.editedDonorName(), donorAreaName(c.area));
        if (!c.blocks) {
            // Finish this trip so that the next case starts from idle.
            titles.titles = QStringList{};
            starter.running = false;
            // With N for GraceTicksAfterExit, the first N ticks after the exit still wait and tick
            // N + 1 gives up. Counting i from 0 to N makes exactly N + 1 ticks.
            for (int i = 0; i <= R::GraceTicksAfterExit; ++i)
                machine.waitForWindowTick();
            starter.running = true;
        }
        EXPECT_EQ(machine.state(), R::State::Idle);
    }
}

TEST_F(RoundTripMachineTest, DoubleClicksDuringARoundTripAreIgnored)
{
    ASSERT_EQ(machine.start(DonorArea::Ikon, picture(qRgb(1, 1, 1)), editor).kind, R::StartResult::Started);
    // Phase 0 runs before the editor's window is seen and phase 1 after it, so both waiting states
    // must refuse both areas. The tick ending phase 0 moves the machine on; the one ending phase 1
    // comes after the window was seen and must not disturb the trip.
    for (int phase = 0; phase < 2; ++phase) {
        for (DonorArea area : {DonorArea::Ikon, DonorArea::Mask})
            EXPECT_EQ(machine.start(area, picture(qRgb(5, 5, 5)), editor).kind, R::StartResult::Busy);
        titles.titles = QStringList{QStringLiteral("BitmapPictureDonorIkon.bmp")};
        machine.waitForWindowTick();
    }
    // A refused start must neither launch a process nor write a file for the other area.
    EXPECT_EQ(starter.calls.size(), 1u);
    EXPECT_FALSE(QFile::exists(temp.filePath(QStringLiteral("private/BitmapPictureDonorMask.bmp"))));
    // Mask was the last area asked for, but a refused start leaves the name of the running trip
    // alone.
    EXPECT_EQ(machine.editedDonorName(), QStringLiteral("BitmapPictureDonorIkon"));

    titles.titles = QStringList{};
    // Nothing was saved by an editor here, yet the trip finishes: the file as sent out is read
    // back as the result.
    ASSERT_EQ(machine.waitForEndTick().kind, R::TickResult::Finished);
    // After the picture came back the mask area can be sent.
    EXPECT_EQ(machine.start(DonorArea::Mask, picture(qRgb(5, 5, 5)), editor).kind, R::StartResult::Started);
}

TEST_F(RoundTripMachineTest, NothingStartsWhenThereIsNothingToEditOrNoWayToEditIt)
{
    const struct
    {
        const char *what;
        bool emptyPicture;
        QString editorPath;
        bool starterFails;
        R::StartResult::Kind expected;
    } cases[] = {
        {"empty donor area", true, editor, false, R::StartResult::EmptyArea},
        {"no editor chosen", false, QString(), false, R::StartResult::Failed},
        {"editor missing", false, temp.filePath(QStringLiteral("tools/gone")), false, R::StartResult::Failed},
        {"editor is a folder", false, temp.filePath(QStringLiteral("tools")), false, R::StartResult::Failed},
        {"start fails", false, editor, true, R::StartResult::Failed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Set for each row, because the same starter serves them all.
        starter.failToStart = c.starterFails;
        const R::StartResult result =
            machine.start(DonorArea::Ikon, c.emptyPicture ? QImage() : picture(qRgb(3, 4, 5)), c.editorPath);
        EXPECT_EQ(result.kind, c.expected);
        // Only Failed carries an error text; an empty area is reported by its kind alone.
        EXPECT_EQ(result.error.isEmpty(), c.expected != R::StartResult::Failed);
        EXPECT_EQ(machine.state(), R::State::Idle);
        // Holds also for the row whose process did not start, so a failed launch leaves no picture
        // behind.
        EXPECT_FALSE(QFile::exists(temp.filePath(QStringLiteral("private/BitmapPictureDonorIkon.bmp"))));
    }
    EXPECT_EQ(starter.calls.size(), 1u); // only the case whose start failed got that far
}

// The folder in the file's place has a child, x, so it cannot be removed as an empty folder
// either.
TEST_F(RoundTripMachineTest, AFileThatCannotBeWrittenStartsNothing)
{
    // A folder in the file's place: neither removed nor written.
    ASSERT_TRUE(QDir().mkpath(temp.filePath(QStringLiteral("private/BitmapPictureDonorIkon.bmp/x"))));
    const R::StartResult result = machine.start(DonorArea::Ikon, picture(qRgb(7, 7, 7)), editor);
    EXPECT_EQ(result.kind, R::StartResult::Failed);
    EXPECT_FALSE(result.error.isEmpty());
    // The picture must be on disk before the editor is launched, so a failed write stops the trip
    // ahead of the starter.
    EXPECT_TRUE(starter.calls.empty());
    EXPECT_EQ(machine.state(), R::State::Idle);
}

TEST_F(RoundTripMachineTest, ABadFileOnReadBackEndsTheRoundTripAndKeepsTheFile)
{
    const struct
    {
        const char *what;
        QByteArray content; // empty: the file is removed
    } cases[] = {{"missing", QByteArray()}, {"not a picture", QByteArray("BM not really")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // On the second row this also shows that a failed read back leaves the machine able to
        // start again.
        ASSERT_EQ(machine.start(DonorArea::Mask, picture(qRgb(1, 1, 1)), editor).kind, R::StartResult::Started);
        const QString file = machine.temporaryFile(DonorArea::Mask);
        titles.titles = QStringList{QStringLiteral("BitmapPictureDonorMask.bmp")};
        // The window has to be seen first; only then does its absence mean that editing has ended.
        machine.waitForWindowTick();
        QFile f(file);
        if (c.content.isEmpty()) {
            f.remove();
        } else {
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The bytes begin with the BMP signature "BM" but no valid header follows, so looking
            // at the signature alone would not reject them.
            f.write(c.content);
            f.close();
        }
        titles.titles = QStringList{};
        const R::TickResult result = machine.waitForEndTick();
        EXPECT_EQ(result.kind, R::TickResult::Failed);
        // The error names the full path, so a user can find the file that was kept.
        EXPECT_TRUE(result.error.contains(file));
        EXPECT_TRUE(result.picture.isNull());
        EXPECT_EQ(machine.state(), R::State::Idle);
        // The first row removed the file itself; in the second the unreadable file must still be
        // there, unlike after a successful trip, which deletes it.
        EXPECT_EQ(QFile::exists(file), !c.content.isEmpty());
    }
}

// With no titles to look for, the start is not blocked and the first window tick reports
// EditorShown at once. From then on isRunning() alone decides when editing has ended.
TEST_F(RoundTripMachineTest, WithoutADisplayTheProcessIsFollowed)
{
    titles.titles = std::nullopt;
    ASSERT_EQ(machine.start(DonorArea::Ikon, picture(qRgb(1, 2, 3)), editor).kind, R::StartResult::Started);
    EXPECT_EQ(machine.waitForWindowTick().kind, R::TickResult::EditorShown);
    EXPECT_EQ(machine.waitForEndTick().kind, R::TickResult::Waiting);
    EXPECT_EQ(machine.waitForEndTick().kind, R::TickResult::Waiting);
    const QImage edited = picture(qRgb(50, 60, 70));
    // Saved while the process still counts as running, because the tick after its end reads the
    // file straight away.
    ASSERT_TRUE(edited.save(machine.temporaryFile(DonorArea::Ikon), "BMP"));
    starter.running = false;
    const R::TickResult done = machine.waitForEndTick();
    ASSERT_EQ(done.kind, R::TickResult::Finished);
    EXPECT_EQ(done.picture.convertToFormat(QImage::Format_RGB32), edited);
}

// Ticks made while the process runs must not use up the grace period: 3 * GraceTicksAfterExit of
// them pass first, and the full GraceTicksAfterExit are still granted after the exit.
TEST_F(RoundTripMachineTest, AnEditorThatEndsWithoutShowingTheFileIsGivenUp)
{
    ASSERT_EQ(machine.start(DonorArea::Ikon, picture(qRgb(1, 2, 3)), editor).kind, R::StartResult::Started);
    // While the process runs there is no time limit.
    for (int i = 0; i < 3 * R::GraceTicksAfterExit; ++i)
        ASSERT_EQ(machine.waitForWindowTick().kind, R::TickResult::Waiting);
    starter.running = false;
    for (int i = 0; i < R::GraceTicksAfterExit; ++i)
        ASSERT_EQ(machine.waitForWindowTick().kind, R::TickResult::Waiting);
    // One tick past the grace period ends the trip.
    const R::TickResult given = machine.waitForWindowTick();
    EXPECT_EQ(given.kind, R::TickResult::Failed);
    EXPECT_FALSE(given.error.isEmpty());
    // The file is deleted here, since no window ever showed it; only a failed read back keeps it.
    EXPECT_FALSE(QFile::exists(machine.temporaryFile(DonorArea::Ikon)));
    EXPECT_EQ(machine.state(), R::State::Idle);
}

TEST(EditorLaunch, StartsTheProgramInItsOwnFolderWithTheFile)
{
    // Looked up at run time because its folder differs between systems; the last row expects a
    // bare name to be resolved to this full path.
    const QString sh = QStandardPaths::findExecutable(QStringLiteral("sh"));
    ASSERT_FALSE(sh.isEmpty());
    // A program directly under the root must get "/" as its folder, not an empty text, and blanks
    // in a path must not split it.
    const struct
    {
        QString path;
        QString program;
        QString folder;
    } cases[] = {
        {QStringLiteral("/opt/tools/ed"), QStringLiteral("/opt/tools/ed"), QStringLiteral("/opt/tools")},
        {QStringLiteral("/ed"), QStringLiteral("/ed"), QStringLiteral("/")},
        {QStringLiteral("/opt/My Tools/ed it"), QStringLiteral("/opt/My Tools/ed it"), QStringLiteral("/opt/My Tools")},
        {QStringLiteral("sh"), sh, QFileInfo(sh).absolutePath()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const std::optional<EditorLaunch> launch = editorLaunch(c.path, QStringLiteral("/t/a b.bmp"));
        ASSERT_TRUE(launch);
        EXPECT_EQ(launch->program, c.program);
        EXPECT_EQ(launch->workingFolder, c.folder);
        // The file name holds a blank and must still arrive as one argument, without quotes.
        EXPECT_EQ(launch->arguments, QStringList{QStringLiteral("/t/a b.bmp")});
    }
    EXPECT_FALSE(editorLaunch(QString(), QStringLiteral("/t/x.bmp")));
}

TEST(PrivateTempFolder, IsOwnerOnlyAndGoesAwayUnlessKept)
{
    // The inner block ends the folder object's life before the check, so its path is copied out
    // first.
    for (bool kept : {false, true}) {
        QString path;
        {
            PrivateTempFolder folder;
            path = folder.path();
            // Also guards the clean-up at the end: QDir takes an empty path as the current folder,
            // and removeRecursively() would then delete that.
            ASSERT_FALSE(path.isEmpty());
            EXPECT_EQ(folder.path(), path); // made once per run
            const QFile::Permissions perms = QFileInfo(path).permissions();
            EXPECT_TRUE(perms.testFlags(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            EXPECT_FALSE(perms
                         & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                            | QFile::WriteOther | QFile::ExeOther));
            if (kept)
                folder.keep();
        }
        EXPECT_EQ(QFileInfo::exists(path), kept);
        // Clears away the kept folder; for the other pass there is nothing left to remove.
        QDir(path).removeRecursively();
    }
}
