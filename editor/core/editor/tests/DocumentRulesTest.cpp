// The rules that keep the user's work: the unsaved-changes question, the overwrite question, the
// identity an icon save takes, a fresh screen per file, twips kept across an edit, and refusals
// in the user's terms. The controller runs the real converters; the dialogs answer from a list.
#include "core/editor/tests/ControllerFixture.h"

#include "core/pipeline/ListingParser.h"
#include "core/workspace/WorkspaceRules.h"
#include "tests/support/UnprivilegedFileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>


namespace pixmora::test {
namespace {

class DocumentRules : public EditorControllerTest
{
protected:
    // ripple's identity and captions without a single icon: Tessaro packs them with a
    // multi-bitmap file of no bitmaps (20 bytes of header and an empty offset table).
    QString iconFileWithoutIcons()
    {
        QFile empty(outside.filePath(QStringLiteral("none.mbm")));
        if (!empty.open(QIODevice::WriteOnly))
            return {};
        QByteArray store;
        for (quint32 word : {0x10000037u, 0x10000042u, 0u, 0x47396439u, 20u, 0u})
            for (int i = 0; i < 4; ++i)
                store.append(static_cast<char>((word >> (8 * i)) & 0xFF));
        empty.write(store);
        empty.close();
        QFile::copy(ripple(), outside.filePath(QStringLiteral("frame.aif")));
        QProcess tessaro;
        tessaro.setWorkingDirectory(outside.path());
        tessaro.start(fromEnvironment("PIXMORA_BIN_DIR", PIXMORA_BUILD_BIN_DIR) + QStringLiteral("/Tessaro"),
                      {QStringLiteral("-iframe"), QStringLiteral("-lnone"), QStringLiteral("-oiconless")});
        if (!tessaro.waitForFinished(20000) || tessaro.exitCode() != 0)
            return {};
        return outside.filePath(QStringLiteral("iconless.aif"));
    }

    // The twips bmconv lists for a multi-bitmap file, one "W x H" per bitmap.
    QStringList twipsOf(const QString &mbm) const
    {
        QProcess bmconv;
        bmconv.start(fromEnvironment("PIXMORA_BIN_DIR", PIXMORA_BUILD_BIN_DIR) + QStringLiteral("/bmconv"),
                     {QStringLiteral("/v"), mbm});
        if (!bmconv.waitForFinished(20000))
            return {};
        QStringList twips;
        static const QRegularExpression line(QStringLiteral("^Twips size (.*)$"), QRegularExpression::MultilineOption);
        auto matches = line.globalMatch(QString::fromUtf8(bmconv.readAllStandardOutput()));
        while (matches.hasNext())
            twips << matches.next().captured(1).trimmed();
        return twips;
    }
};

TEST_F(DocumentRules, UnsavedChangesAreAskedAboutBeforeAnotherFileOpens)
{
    openAndEdit();
    const QString name = QFileInfo(ripple()).fileName();

    // Cancel: no open dialog, the document and its changes stay.
    names.unsavedAnswer = UnsavedAnswer::Cancel;
    names.opens << ripple();
    controller->files().openMbmFile();
    EXPECT_EQ(names.unsavedAsked, QStringList{name});
    EXPECT_EQ(names.opens.size(), 1);
    EXPECT_TRUE(controller->document().isModified());
    EXPECT_EQ(controller->document().table().row(0).bitsPerPixel, 24);

    // Save: the save runs first (its dialog starts at the open file), then the other file opens.
    names.opens.clear();
    names.unsavedAnswer = UnsavedAnswer::Save;
    const QString saved = outside.filePath(QStringLiteral("kept.aif"));
    names.saves << saved;
    names.opens << ripple();
    names.starts.clear();
    QSignalSpy ended(&controller->pipeline(), &PipelineController::jobEnded);
    controller->files().openIconFile();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.size() == 2; }, 60000)) << errors.join('\n').toStdString();
    EXPECT_TRUE(ended[0].first().toBool());
    EXPECT_TRUE(ended[1].first().toBool());
    ASSERT_GE(names.starts.size(), 2);
    EXPECT_EQ(names.starts[0], QFileInfo(ripple()).absolutePath() + QLatin1Char('/') + QFileInfo(ripple()).completeBaseName()
                                   + QStringLiteral(".aif"));
    EXPECT_EQ(names.starts[1], outside.path()); // the next open starts where the save went
    EXPECT_TRUE(QFileInfo::exists(saved));
    EXPECT_FALSE(controller->document().isModified());
    EXPECT_EQ(controller->document().table().row(0).bitsPerPixel, 12); // the file opened anew

    // Discard: opens at once; an unchanged document asks nothing.
    controller->selection().chooseDepth(Depth::Colour16);
    names.unsavedAnswer = UnsavedAnswer::Discard;
    names.unsavedAsked.clear();
    names.opens << saved;
    ASSERT_TRUE(runJob(&FileCommands::openIconFile));
    EXPECT_EQ(names.unsavedAsked.size(), 1);
    EXPECT_EQ(controller->document().table().row(0).bitsPerPixel, 24); // as saved above
    names.opens << ripple();
    ASSERT_TRUE(runJob(&FileCommands::openIconFile));
    EXPECT_EQ(names.unsavedAsked.size(), 1);
}

TEST_F(DocumentRules, AnExistingTargetIsReplacedOnlyWhenTheUserSaysSo)
{
    openAndEdit();
    // The name typed has no extension: the question is about the file really written.
    const QString target = outside.filePath(QStringLiteral("icons.mbm"));
    QFile precious(target);
    ASSERT_TRUE(precious.open(QIODevice::WriteOnly));
    precious.write("precious");
    precious.close();

    names.overwrite = false;
    names.saves << outside.filePath(QStringLiteral("icons"));
    controller->files().saveMbmFile();
    EXPECT_EQ(names.overwriteAsked, QStringList{target});
    EXPECT_EQ(controller->pipeline().stage(), PipelineController::Stage::Idle);
    ASSERT_TRUE(precious.open(QIODevice::ReadOnly));
    EXPECT_EQ(precious.readAll(), QByteArray("precious"));
    precious.close();
    EXPECT_TRUE(controller->document().isModified());

    names.overwrite = true;
    names.saves << outside.filePath(QStringLiteral("icons"));
    ASSERT_TRUE(runJob(&FileCommands::saveMbmFile)) << errors.join('\n').toStdString();
    EXPECT_EQ(names.overwriteAsked.size(), 2);
    EXPECT_EQ(twipsOf(target).size(), 4);
    EXPECT_FALSE(controller->document().isModified());
    EXPECT_EQ(controller->document().path(), target);
}

TEST_F(DocumentRules, AnIconSaveTakesTheIdentityOfTheIconFileOpenedAndSaysWhich)
{
    // No icon file opened yet: nothing to take an identity from.
    controller->files().saveIconFile();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(names.titles.isEmpty());
    errors.clear();

    names.opens << ripple();
    ASSERT_TRUE(runJob(&FileCommands::openIconFile));
    const QString mbm = outside.filePath(QStringLiteral("pairs.mbm"));
    names.saves << mbm;
    ASSERT_TRUE(runJob(&FileCommands::saveMbmFile));
    names.opens << mbm;
    ASSERT_TRUE(runJob(&FileCommands::openMbmFile));
    EXPECT_EQ(controller->document().kind(), DocumentKind::MultiBitmap);
    EXPECT_EQ(controller->document().identityPath(), ripple());

    // A mask of another size than its picture would make a broken icon: refused, nothing asked.
    controller->selection().choose(1);
    controller->sizeStepper().press(1);
    controller->sizeStepper().release();
    names.titles.clear();
    names.saves << outside.filePath(QStringLiteral("broken.aif"));
    controller->files().saveIconFile();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("45"))) << errors[0].toStdString();
    EXPECT_TRUE(names.titles.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(outside.filePath(QStringLiteral("broken.aif"))));
    names.saves.clear();
    errors.clear();
    controller->sizeStepper().press(2);
    controller->sizeStepper().release();

    // The dialog and the panel name the icon file that lends UIDs and captions.
    const QString identity = QFileInfo(ripple()).fileName();
    names.titles.clear();
    panel.clear();
    names.saves << outside.filePath(QStringLiteral("built.aif"));
    ASSERT_TRUE(runJob(&FileCommands::saveIconFile)) << errors.join('\n').toStdString();
    ASSERT_EQ(names.titles.size(), 1);
    EXPECT_TRUE(names.titles[0].contains(identity)) << names.titles[0].toStdString();
    EXPECT_TRUE(panel.filter(identity).size() >= 1) << panel.join('\n').toStdString();

}

TEST_F(DocumentRules, OpeningAFileShowsItsFirstPairAndNothingOfThePreviousOne)
{
    names.opens << ripple();
    ASSERT_TRUE(runJob(&FileCommands::openIconFile));
    controller->selection().choose(3);
    controller->selection().chooseDepth(Depth::Monochrome4);
    QSignalSpy selected(&controller->document(), &IconDocument::lineSelected);
    QSignalSpy sizes(&controller->document(), &IconDocument::sizeShown);
    QSignalSpy captions(&controller->document(), &IconDocument::depthCaptionShown);

    names.unsavedAnswer = UnsavedAnswer::Discard;
    names.opens << ripple();
    ASSERT_TRUE(runJob(&FileCommands::openIconFile));
    const IconDocument &document = controller->document();
    EXPECT_EQ(document.selectedLine(), 0);
    ASSERT_FALSE(selected.isEmpty());
    EXPECT_EQ(selected.last().first().toInt(), 0);
    EXPECT_EQ(document.shownDepth(), static_cast<int>(Depth::Colour12)); // row 0's, not the old row 3's
    ASSERT_FALSE(captions.isEmpty());
    EXPECT_EQ(captions.first().first().toString(), QString()); // cleared first
    EXPECT_EQ(captions.last().first().toString(), depthGroupCaption(0));
    ASSERT_FALSE(sizes.isEmpty());
    EXPECT_EQ(sizes.last(), (QList<QVariant>{44, 44}));
    EXPECT_EQ(controller->document().pictures().picture.size(), QSize(44, 44));
    EXPECT_FALSE(document.isModified());
}

TEST_F(DocumentRules, AnEditedBitmapKeepsItsTwipsAndAResizedOneScalesThem)
{
    names.opens << ripple();
    ASSERT_TRUE(runJob(&FileCommands::openIconFile));
    // Bitmap 1 gets only another depth, packed from the working file bmconv unpacked.
    controller->selection().choose(1);
    controller->selection().chooseDepth(Depth::Monochrome4);
    ASSERT_TRUE(controller->document().table().isChanged(1));
    // Bitmap 0 gets new pixels at its own size, bitmap 2 a new width.
    controller->selection().choose(0);
    QImage donor(44, 44, QImage::Format_RGB32);
    donor.fill(Qt::red);
    controller->document().setPicture(PictureSlot::DonorPicture, donor);
    controller->transfers().donorToPicture();
    controller->selection().choose(2);
    for (int step = 0; step < 21; ++step)
        controller->sizeStepper().press(1), controller->sizeStepper().release();
    ASSERT_EQ(controller->document().table().row(2).size, QSize(63, 29));
    ASSERT_TRUE(controller->document().table().isChanged(0));
    ASSERT_TRUE(controller->document().table().isChanged(2));

    const QString saved = outside.filePath(QStringLiteral("twips.mbm"));
    names.saves << saved;
    ASSERT_TRUE(runJob(&FileCommands::saveMbmFile)) << errors.join('\n').toStdString();
    EXPECT_EQ(twipsOf(saved), (QStringList{"88 x 88", "88 x 88", "126 x 58", "84 x 58"}));
}

TEST_F(DocumentRules, AnIconFileWithoutIconsSavesAndAnMbmWithoutBitmapsSaysWhyNot)
{
    const QString iconless = iconFileWithoutIcons();
    ASSERT_FALSE(iconless.isEmpty());
    names.opens << iconless;
    ASSERT_TRUE(runJob(&FileCommands::openIconFile)) << panel.join('\n').toStdString();
    ASSERT_TRUE(controller->document().isOpen());
    EXPECT_EQ(controller->document().lineCount(), 0);

    // No bitmap to pack: the icon file is built from the opened one, and no converter complains.
    panel.clear();
    const QString saved = outside.filePath(QStringLiteral("saved.aif"));
    names.saves << saved;
    ASSERT_TRUE(runJob(&FileCommands::saveIconFile)) << panel.join('\n').toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_TRUE(panel.filter(QStringLiteral("mismatch")).isEmpty()) << panel.join('\n').toStdString();
    EXPECT_EQ(panel.last(), QStringLiteral("Файл saved.aif сохранен"));
    names.opens << saved;
    ASSERT_TRUE(runJob(&FileCommands::openIconFile)) << panel.join('\n').toStdString();
    EXPECT_EQ(controller->document().lineCount(), 0);
    EXPECT_EQ(controller->document().path(), saved);

    // A multi-bitmap file of nothing is refused in plain words, before any dialog.
    names.titles.clear();
    names.saves << outside.filePath(QStringLiteral("nothing.mbm"));
    controller->files().saveMbmFile();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("нет картинок"))) << errors[0].toStdString();
    EXPECT_TRUE(names.titles.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(outside.filePath(QStringLiteral("nothing.mbm"))));
}

TEST_F(DocumentRules, AFileInAFolderWithoutPermissionIsSaidToBeDenied)
{
    const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(outside.path(), open));
    const QString closed = outside.filePath(QStringLiteral("closed"));
    ASSERT_TRUE(QDir().mkpath(closed));
    const QString inside = closed + QStringLiteral("/icon.aif");
    ASSERT_TRUE(QFile::copy(ripple(), inside));
    const QString missing = outside.filePath(QStringLiteral("missing.aif"));
    ASSERT_TRUE(QFile::setPermissions(closed, QFileDevice::Permissions()));
    {
        // Checked as an unprivileged user's accesses, also when the tests run as root.
        UnprivilegedFileAccess unprivileged;
        const bool reachable = QFileInfo(outside.path()).isDir();
        // Opened rather than asked: access() answers for the real user, who is still root.
        const bool stillReadable = QFile(inside).open(QIODevice::ReadOnly);
        if (reachable && !stillReadable) {
            controller->files().openFile(inside);
            controller->files().openFile(missing);
        }
        QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (!reachable)
            GTEST_SKIP() << "an unprivileged user cannot reach the temporary folder " << outside.path().toStdString();
        if (stillReadable)
            GTEST_SKIP() << "a folder without permission can still be read here";
    }
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("доступ запрещён"))) << errors[0].toStdString();
    EXPECT_FALSE(errors[0].contains(QStringLiteral("не найден")));
    // Beside it, a file that is not there is still "not found".
    EXPECT_TRUE(errors[1].contains(QStringLiteral("не найден"))) << errors[1].toStdString();
    EXPECT_FALSE(controller->document().isOpen());
}

} // namespace
} // namespace pixmora::test
