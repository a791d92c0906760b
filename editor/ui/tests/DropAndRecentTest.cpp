// Files dragged onto the main window, and the recent files menu across runs, on Qt's offscreen
// platform with the real converters.
#include "core/editor/EditorController.h"
#include "core/pipeline/PipelineController.h"
#include "platform/ErrorBox.h"
#include "tests/support/GuiTestApplication.h"
#include "tests/support/MainWindowParts.h"
#include "tests/support/TestPaths.h"
#include "ui/ImageArea.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace pixmora {
namespace {

const ::testing::Environment *const application = test::registerGuiTestApplication();

const QString corpusIcon = QStringLiteral("deepakprabhakara__ripplevault__aif_secure.aif");

class DropAndRecentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(files.isValid());
        qputenv("PIXMORA_PROGRAM_FOLDER", folder.path().toLocal8Bit());
        ErrorBox::setPresenter([this](QWidget *, const QString &text) { errors << text; });
    }

    void TearDown() override
    {
        window.reset();
        ErrorBox::setPresenter({});
        qunsetenv("PIXMORA_PROGRAM_FOLDER");
    }

    MainWindow &startRun()
    {
        window = std::make_unique<MainWindow>();
        ui = test::MainWindowParts(*window);
        window->controller().pipeline().setProgramLookupFolder(testBinDir());
        window->show();
        return *window;
    }

    void endRun()
    {
        window->close();
        window.reset();
    }

    // A copy of a real icon file under another name, outside the program folder.
    QString iconCopy(const QString &name)
    {
        const QString source = testSharedDir() + QStringLiteral("/corpus/aif/") + corpusIcon;
        const QString target = files.filePath(name);
        EXPECT_TRUE(QFile::copy(source, target)) << source.toStdString();
        return QFileInfo(target).canonicalFilePath();
    }

    QString pictureFile(const QString &name, QSize size)
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        const QString path = files.filePath(name);
        EXPECT_TRUE(picture.save(path, "BMP"));
        return path;
    }

    qsizetype conversionsEnded() const
    {
        return ui.infoPanel->toPlainText().count(QStringLiteral("Распаковка завершена"));
    }

    // Runs the action and waits until the file it opens is converted and listed.
    template <typename Action> bool openAndWait(Action action)
    {
        const qsizetype before = conversionsEnded();
        action();
        return QTest::qWaitFor([&] { return conversionsEnded() > before; }, 20000);
    }

    QPoint centreOf(QWidget *child) const { return child->mapTo(window.get(), child->rect().center()); }

    // Sends a drag of the file to a point of the window; returns whether the window took it.
    bool dragTo(const QString &path, QPoint point)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &move);
        return move.isAccepted();
    }

    bool drop(const QString &path, QPoint point)
    {
        if (!dragTo(path, point))
            return false;
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDropEvent dropped(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &dropped);
        return dropped.isAccepted();
    }

    QStringList menuEntries() const
    {
        QStringList texts;
        for (QAction *action : recentMenu()->actions())
            texts << action->text();
        return texts;
    }

    QMenu *recentMenu() const { return window->findChild<QMenu *>(QStringLiteral("recentFilesMenu")); }

    QTemporaryDir folder; // the program folder
    QTemporaryDir files;  // where the user's files are
    std::unique_ptr<MainWindow> window;
    test::MainWindowParts ui;
    QStringList errors;
};

TEST_F(DropAndRecentTest, AnIconFileDroppedOnTheWindowOpensUnderEachOfItsExtensions)
{
    PIXMORA_SKIP_WITHOUT_CORPUS();
    MainWindow &w = startRun();
    // Both names hold an icon file; the second extension is one the menu's dialog offers too.
    for (const QString &name : {QStringLiteral("dropped.aif"), QStringLiteral("dropped.ACW")}) {
        const QString path = iconCopy(name);
        w.controller().document().replaceLines({QStringLiteral("line of an earlier file")});
        bool dropped = false;
        ASSERT_TRUE(openAndWait([&] { dropped = drop(path, centreOf(ui.bitmapList)); }))
            << ui.infoPanel->toPlainText().toStdString();
        EXPECT_TRUE(dropped) << name.toStdString();
        EXPECT_GT(ui.bitmapList->count(), 1) << name.toStdString();
        EXPECT_NE(ui.bitmapList->item(0)->text(), QStringLiteral("line of an earlier file"));
        EXPECT_TRUE(ui.infoPanel->toPlainText().contains(QStringLiteral("Загрузка файла ") + name));
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(w.controller().files().recentFiles().value(0), path);
    }
}

TEST_F(DropAndRecentTest, AScalableIconFileDroppedOrChosenAmongTheRecentFilesOpensAtOnce)
{
    PIXMORA_SKIP_WITHOUT_CORPUS();
    MainWindow &w = startRun();
    const QString path = files.filePath(QStringLiteral("StarDict.mif"));
    ASSERT_TRUE(QFile::copy(testSharedDir() + QStringLiteral("/corpus/mif/ywx__StarDict__StarDict-sis__StarDict_aif.mif"),
                            path));
    // Read in process: listed when the drop returns, also when dropped on a donor place.
    ASSERT_TRUE(drop(path, centreOf(ui.donorPictureArea)));
    EXPECT_EQ(w.controller().document().kind(), DocumentKind::ScalableIcons);
    EXPECT_EQ(ui.bitmapList->count(), 2);
    EXPECT_TRUE(ui.donorPictureArea->isEmpty());
    EXPECT_EQ(w.controller().files().recentFiles().value(0), path);

    w.controller().document().replaceLines({QStringLiteral("line of an earlier file")});
    recentMenu()->actions().value(0)->trigger();
    EXPECT_EQ(ui.bitmapList->count(), 2);
    EXPECT_TRUE(ui.bitmapList->item(0)->text().startsWith(QStringLiteral("0 SVG  "))) << ui.bitmapList->item(0)->text().toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DropAndRecentTest, APictureDroppedOnADonorPlaceIsImportedThere)
{
    startRun();
    struct Case
    {
        ImageArea *target;
        ImageArea *other;
    };
    const Case cases[] = {{ui.donorPictureArea, ui.donorMaskArea}, {ui.donorMaskArea, ui.donorPictureArea}};
    for (const Case &k : cases) {
        k.target->clear();
        k.other->clear();
        const QString path = pictureFile(k.target->objectName() + QStringLiteral(".bmp"), QSize(40, 30));
        ASSERT_TRUE(drop(path, centreOf(k.target))) << k.target->objectName().toStdString();
        EXPECT_EQ(k.target->image().size(), QSize(40, 30)) << k.target->objectName().toStdString();
        EXPECT_TRUE(k.other->isEmpty());
        EXPECT_TRUE(ui.infoPanel->toPlainText().endsWith(QFileInfo(path).fileName() + QStringLiteral(" загружен")));
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DropAndRecentTest, WhatCannotBeOpenedThereIsRefused)
{
    startRun();
    const QString text = files.filePath(QStringLiteral("notes.txt"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    const QString picture = pictureFile(QStringLiteral("p.bmp"), QSize(8, 8));
    EXPECT_FALSE(dragTo(text, centreOf(ui.bitmapList)));
    EXPECT_FALSE(dragTo(text, centreOf(ui.donorPictureArea)));
    EXPECT_FALSE(dragTo(files.path(), centreOf(ui.bitmapList)));                               // a folder
    EXPECT_FALSE(dragTo(files.filePath(QStringLiteral("gone.aif")), centreOf(ui.bitmapList))); // no file
    // A picture belongs on a donor place only.
    EXPECT_FALSE(drop(picture, centreOf(ui.pictureArea)));
    EXPECT_FALSE(drop(picture, centreOf(ui.bitmapList)));
    EXPECT_TRUE(ui.pictureArea->isEmpty());
    EXPECT_TRUE(ui.donorPictureArea->isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("Temp.aif"))));
}

TEST_F(DropAndRecentTest, RecentFilesOutliveTheRunAndAMissingOneLeavesWithAPanelLine)
{
    PIXMORA_SKIP_WITHOUT_CORPUS();
    const QString kept = iconCopy(QStringLiteral("kept.aif"));
    const QString gone = iconCopy(QStringLiteral("gone.abw"));
    MainWindow &first = startRun();
    EXPECT_FALSE(recentMenu()->isEnabled());
    ASSERT_TRUE(openAndWait([&] { first.controller().files().openFile(kept); }));
    ASSERT_TRUE(openAndWait([&] { first.controller().files().openFile(gone); }));
    // Opening one again moves it to the top instead of listing it twice.
    ASSERT_TRUE(openAndWait([&] { first.controller().files().openFile(kept); }));
    EXPECT_EQ(menuEntries(), (QStringList{kept, gone}));
    endRun();
    ASSERT_TRUE(QFile::remove(gone));

    startRun();
    ASSERT_TRUE(recentMenu()->isEnabled());
    ASSERT_EQ(menuEntries(), (QStringList{kept, gone}));
    recentMenu()->actions().at(1)->trigger();
    EXPECT_TRUE(ui.infoPanel->toPlainText().endsWith(
        QStringLiteral("Файл «gone.abw» не найден и убран из списка недавних файлов")));
    EXPECT_EQ(menuEntries(), QStringList{kept});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();

    // A remaining entry opens its file.
    ASSERT_TRUE(openAndWait([&] { recentMenu()->actions().at(0)->trigger(); }));
    EXPECT_TRUE(ui.infoPanel->toPlainText().contains(QStringLiteral("Загрузка файла kept.aif")));
    endRun();

    startRun();
    EXPECT_EQ(menuEntries(), QStringList{kept});
}

} // namespace
} // namespace pixmora
