// The round trip through a real child program: the stand-in paint program opens a window on a
// private Xvfb display, inverts the picture and closes; without a display its process is followed.
#include "platform/ErrorBox.h"
#include "tests/support/GuiTestApplication.h"
#include "platform/WindowTitles.h"
#include "ui/ImageArea.h"
#include "ui/MainWindow.h"
#include "core/editor/EditorController.h"
#include "core/roundtrip/PaintRoundTrip.h"
#include "tests/support/MainWindowParts.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace pixmora;

namespace {

// A namespace-scope constant is initialised during program start-up, so the registration call runs
// before the first test; the pointer itself is not read again here.
const ::testing::Environment *const application = pixmora::test::registerGuiTestApplication();

// With PIXMORA_BIN_DIR unset the variable reads as empty and the result is "/" plus the name, so
// the child program is simply not found there.
QString binFile(const char *name)
{
    return qEnvironmentVariable("PIXMORA_BIN_DIR") + QLatin1Char('/') + QLatin1String(name);
}

QImage sample()
{
    // Red grows by 20 per column up to 220 and green by 25 per row up to 200, so nothing overflows
    // a byte and no two pixels are alike: a shifted, flipped or cropped picture cannot compare
    // equal.
    QImage image(12, 9, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 20, y * 25, 90));
    return image;
}

// The parameter is a copy, so the caller's picture stays as it was. Pixel (1, 1) goes from (20,
// 25, 90) to (235, 230, 165).
QImage inverted(QImage image)
{
    image.invertPixels();
    return image;
}

// One main window with its own program folder, the stand-in paint program chosen, and error
// boxes collected instead of shown.
class RoundTripFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body but not TearDown, which therefore has to cope
        // with a null form.
        ASSERT_TRUE(programFolder.isValid());
        qputenv("PIXMORA_PROGRAM_FOLDER", programFolder.path().toLocal8Bit());
        qputenv("FAKEPAINT_LOG", programFolder.filePath(QStringLiteral("fakepaint.log")).toLocal8Bit());
        // The lambda holds this fixture's address, so TearDown has to take it out again before the
        // fixture dies.
        ErrorBox::setPresenter([this](QWidget *, const QString &text) { errors << text; });
        form = std::make_unique<MainWindow>();
        // Goes through the form's controller, so the window must exist by now.
        usePaintProgram(binFile("fakepaint"));
        roundTrip = &form->controller().roundTrip();
        ui = test::MainWindowParts(*form);
    }

    void TearDown() override
    {
        // The window goes first, while the presenter still collects into errors; from here on
        // roundTrip must not be used, since it points into the form's controller.
        form.reset();
        ErrorBox::setPresenter({});
        qunsetenv("FAKEPAINT_LOG");
    }

    bool idle() const
    {
        return !form->controller().roundTrip().editorEndTimer()->isActive() && !form->controller().roundTrip().editorWindowTimer()->isActive();
    }

    QString temporaryFile(DonorArea area) const { return roundTrip->machine().temporaryFile(area); }

    // The picture goes out, comes back inverted, and its temporary file is gone.
    void expectFullRoundTrip(DonorArea area)
    {
        ImageArea *donor = area == DonorArea::Ikon ? ui.donorPictureArea : ui.donorMaskArea;
        form->controller().document().setPicture(area == DonorArea::Ikon ? PictureSlot::DonorPicture : PictureSlot::DonorMask,
                                      sample());
        emit donor->doubleClicked();
        ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(form->controller().roundTrip().editorWindowTimer()->isActive());
        const QString file = temporaryFile(area);
        EXPECT_EQ(QImage(file).convertToFormat(QImage::Format_RGB32), sample());

        // Both areas ignore double-clicks while the picture is out.
        form->controller().document().setPicture(PictureSlot::DonorPicture, sample());
        form->controller().document().setPicture(PictureSlot::DonorMask, sample());
        emit ui.donorMaskArea->doubleClicked();
        emit ui.donorPictureArea->doubleClicked();
        const DonorArea other = area == DonorArea::Ikon ? DonorArea::Mask : DonorArea::Ikon;
        EXPECT_FALSE(QFile::exists(roundTrip->machine().temporaryFile(other)));
        EXPECT_EQ(roundTrip->machine().editedArea(), area);

        ASSERT_TRUE(QTest::qWaitFor([this] { return idle(); }, 20000));
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(donor->image().convertToFormat(QImage::Format_RGB32), inverted(sample()));
        EXPECT_FALSE(QFile::exists(file));

        // Started directly on the file, in its own folder.
        QFile log(programFolder.filePath(QStringLiteral("fakepaint.log")));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_EQ(lines, (QStringList{QFileInfo(binFile("fakepaint")).absolutePath(), file}));
    }

    // Declared ahead of form and so destroyed after it: the folder outlives the window.
    QTemporaryDir programFolder;
    std::unique_ptr<MainWindow> form;
    void usePaintProgram(const QString &path)
    {
        // Changes a copy of the current options, so all settings but the program path stay as they
        // are.
        EditorOptions options = form->controller().options();
        options.graphicEditorPath = path;
        form->controller().applyOptions(options);
    }

    // Borrowed from the form's controller, not owned.
    const PaintRoundTrip *roundTrip = nullptr;
    test::MainWindowParts ui;
    QStringList errors;
};

// A private X server for the suite: -displayfd picks a free display number and reports it.
class XvfbRoundTrip : public RoundTripFixture
{
protected:
    // Runs once for the suite. It leaves one of three states for SetUp: Xvfb missing, server null
    // after a failed start, or server running with DISPLAY pointing at it.
    static void SetUpTestSuite()
    {
        savedDisplay = qgetenv("DISPLAY");
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        xvfbMissing = xvfb.isEmpty();
        if (xvfbMissing)
            return;
        server = new QProcess;
        server->start(
            xvfb,
            {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
             // Our probes come and go: without this the server resets whenever the
             // last one leaves and refuses the next program while it does.
             QStringLiteral("-noreset"), QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("640x480x24")});
        QByteArray number;
        QDeadlineTimer deadline(10000);
        // The number may arrive in pieces, such as "1" and then "02", so reading goes on until the
        // newline; an exited server or the 10 second deadline ends the loop as well.
        while (!number.contains('\n') && !deadline.hasExpired() && server->state() != QProcess::NotRunning) {
            server->waitForReadyRead(200);
            number += server->readAllStandardOutput();
        }
        if (!number.contains('\n')) {
            stopServer();
            return;
        }
        // "99\n" becomes ":99". Child processes started later inherit this value.
        qputenv("DISPLAY", ':' + number.trimmed());
    }

    static void TearDownTestSuite()
    {
        stopServer();
        // A null value means DISPLAY was unset at the start, so it is removed again instead of
        // being set to nothing.
        if (savedDisplay.isNull())
            qunsetenv("DISPLAY");
        else
            qputenv("DISPLAY", savedDisplay);
    }

    // Asks politely, kills after 5 seconds, then waits up to 2 more before deleting. The pointer
    // is nulled, so a second call, as after a failed start, does nothing.
    static void stopServer()
    {
        if (!server)
            return;
        server->terminate();
        if (!server->waitForFinished(5000))
            server->kill();
        server->waitForFinished(2000);
        delete server;
        server = nullptr;
    }

    // A missing Xvfb skips the test, while one that is installed but gave no display number fails
    // it. Either way the base SetUp is not reached and form stays null.
    void SetUp() override
    {
        if (xvfbMissing)
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_NE(server, nullptr) << "Xvfb did not start";
        RoundTripFixture::SetUp();
    }

    static QProcess *server;
    static QByteArray savedDisplay;
    static bool xvfbMissing;
};

QProcess *XvfbRoundTrip::server = nullptr;
QByteArray XvfbRoundTrip::savedDisplay;
bool XvfbRoundTrip::xvfbMissing = false;

class NoDisplayRoundTrip : public RoundTripFixture
{
protected:
    void SetUp() override
    {
        savedDisplay = qgetenv("DISPLAY");
        // Removed before the base SetUp, so the window is built without a display; TearDown puts
        // it back once the window is gone.
        qunsetenv("DISPLAY");
        RoundTripFixture::SetUp();
    }
    void TearDown() override
    {
        RoundTripFixture::TearDown();
        if (!savedDisplay.isNull())
            qputenv("DISPLAY", savedDisplay);
    }
    QByteArray savedDisplay;
};

} // namespace

TEST_F(XvfbRoundTrip, EachDonorAreaComesBackChangedAfterThePaintWindowCloses)
{
    // Both areas use the same window, so the second pass also shows that the first trip left
    // nothing blocking.
    for (DonorArea area : {DonorArea::Ikon, DonorArea::Mask}) {
        SCOPED_TRACE(donorAreaName(area).toStdString());
        expectFullRoundTrip(area);
    }
}

TEST_F(XvfbRoundTrip, AWindowOfAnotherProgramHoldingTheNameBlocksTheStart)
{
    QProcess other;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("FAKEPAINT_LOG")); // the log tells whether we started one
    other.setProcessEnvironment(environment);
    other.start(binFile("fakepaint"),
                {QStringLiteral("--window"), QStringLiteral("viewer: BitmapPictureDonorMask.bmp")});
    ASSERT_TRUE(other.waitForStarted());
    X11WindowTitles titles;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto now = titles.topLevelTitles();
            return now && now->contains(QStringLiteral("viewer: BitmapPictureDonorMask.bmp"));
        },
        20000))
        << "window program " << (other.state() == QProcess::Running ? "running" : "ended") << ", exit code "
        << other.exitCode() << ": " << other.readAllStandardError().toStdString();

    form->controller().document().setPicture(PictureSlot::DonorMask, sample());
    emit ui.donorMaskArea->doubleClicked();
    EXPECT_TRUE(idle());
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_FALSE(QFile::exists(programFolder.filePath(QStringLiteral("fakepaint.log"))));
    const QString file = temporaryFile(DonorArea::Mask);
    EXPECT_TRUE(file.isEmpty() || !QFile::exists(file));
    EXPECT_EQ(ui.donorMaskArea->image(), sample());

    other.kill();
    other.waitForFinished();
}

TEST_F(NoDisplayRoundTrip, TheProcessIsFollowedInstead)
{
    // Set before the double-click because a child gets its environment when it starts. The
    // helper's ASSERTs do not leave this test, so the variable is removed below even on failure.
    qputenv("FAKEPAINT_SHOW_MS", "1200");
    expectFullRoundTrip(DonorArea::Ikon);
    qunsetenv("FAKEPAINT_SHOW_MS");
}

TEST_F(NoDisplayRoundTrip, AnEmptyDonorAreaDoesNothing)
{
    emit ui.donorPictureArea->doubleClicked();
    EXPECT_TRUE(idle());
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_FALSE(QFile::exists(programFolder.filePath(QStringLiteral("fakepaint.log"))));
    EXPECT_TRUE(ui.donorPictureArea->isEmpty());
}

TEST_F(NoDisplayRoundTrip, AMissingPaintProgramIsReportedAndEndsNothing)
{
    usePaintProgram(programFolder.filePath(QStringLiteral("no-such-paint")));
    form->controller().document().setPicture(PictureSlot::DonorPicture, sample());
    emit ui.donorPictureArea->doubleClicked();
    EXPECT_TRUE(idle());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.front().contains(QStringLiteral("no-such-paint")));
    EXPECT_EQ(ui.donorPictureArea->image(), sample());

    // The next double-click is not blocked by the failed one.
    usePaintProgram(binFile("fakepaint"));
    emit ui.donorPictureArea->doubleClicked();
    EXPECT_TRUE(form->controller().roundTrip().editorWindowTimer()->isActive());
    ASSERT_TRUE(QTest::qWaitFor([this] { return idle(); }, 20000));
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(NoDisplayRoundTrip, AFileThatIsNoLongerAPictureIsReportedAndTheAreaKeepsItsPicture)
{
    qputenv("FAKEPAINT_SHOW_MS", "300");
    qputenv("FAKEPAINT_SPOIL", "1");
    form->controller().document().setPicture(PictureSlot::DonorMask, sample());
    emit ui.donorMaskArea->doubleClicked();
    const QString file = temporaryFile(DonorArea::Mask);
    const bool ended = QTest::qWaitFor([this] { return idle(); }, 20000);
    qunsetenv("FAKEPAINT_SPOIL");
    qunsetenv("FAKEPAINT_SHOW_MS");
    ASSERT_TRUE(ended);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.front().contains(file));
    EXPECT_EQ(ui.donorMaskArea->image(), sample());
    EXPECT_TRUE(QFile::exists(file)); // left for the user to rescue

    // The next round trip is not blocked.
    emit ui.donorMaskArea->doubleClicked();
    EXPECT_TRUE(form->controller().roundTrip().editorWindowTimer()->isActive());
    ASSERT_TRUE(QTest::qWaitFor([this] { return idle(); }, 20000));
    EXPECT_EQ(ui.donorMaskArea->image().convertToFormat(QImage::Format_RGB32), inverted(sample()));
}
