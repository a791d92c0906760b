#pragma once

// The editor controller without a window, with the real converters: no window titles, no paint
// program, the file dialogs answered from prepared names.
#include "tests/support/AnsweredQuestions.h"
#include "core/editor/EditorController.h"
#include "core/pipeline/PipelineController.h"
#include "tests/support/TestApplication.h"

#include "SharedFiles.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace pixmora::test {

inline QString fromEnvironment(const char *name, const char *fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QString::fromUtf8(fallback) : value;
}

class NoWindows final : public WindowTitleSource
{
public:
    std::optional<QStringList> topLevelTitles() override { return QStringList(); }
};

class NoProcesses final : public ProcessStarter
{
public:
    Started start(const QString &, const QStringList &, const QString &) override { return {false, 0, "none"}; }
    bool isRunning(qint64) override { return false; }
};

// Prepared answers; what was asked is kept for the checks.
class PreparedNames final : public AnsweredQuestions
{
public:
    PreparedNames() { unsavedAnswer = UnsavedAnswer::Cancel; }

    QStringList opens;
    QStringList saves;
    QStringList titles; // of every file dialog
    QStringList starts; // where every file dialog started
    QString openFileName(const QString &title, const QString &, const QString &start) override
    {
        titles << title;
        starts << start;
        return opens.isEmpty() ? QString() : opens.takeFirst();
    }
    QString saveFileName(const QString &title, const QString &, const QString &start) override
    {
        titles << title;
        starts << start;
        return saves.isEmpty() ? QString() : saves.takeFirst();
    }
};

inline const ::testing::Environment *const controllerApplication = registerTestApplication<QCoreApplication>();

class EditorControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        controller = std::make_unique<EditorController>(ProgramFolder(folder.path()), std::make_unique<NoWindows>(),
                                                        std::make_unique<NoProcesses>());
        controller->setDialogs(&names);
        controller->pipeline().setProgramLookupFolder(fromEnvironment("PIXMORA_BIN_DIR", PIXMORA_BUILD_BIN_DIR));
        QObject::connect(&controller->reporter(), &Reporter::mustAct, [this](const QString &text) { errors << text; });
        QObject::connect(&controller->reporter(), &Reporter::panelLine, [this](const QString &text) { panel << text; });
        QObject::connect(&controller->document(), &IconDocument::linesReplaced,
                         [this](const QStringList &replaced) { lines = replaced; });
        QObject::connect(&controller->document(), &IconDocument::lineChanged,
                         [this](int line, const QString &text) { lines[line] = text; });
    }

    // Runs one open or save to its end; true when it succeeded.
    bool runJob(void (FileCommands::*command)())
    {
        QSignalSpy ended(&controller->pipeline(), &PipelineController::jobEnded);
        (controller->files().*command)();
        return QTest::qWaitFor([&] { return !ended.isEmpty(); }, 60000) && ended.first().first().toBool();
    }

    QImage workingFile(int row) const
    {
        return QImage(controller->programFolder().pictureTempFile(row)).convertToFormat(QImage::Format_RGB32);
    }

    QString corpusFile(const char *name) const
    {
        return QString::fromStdString(pixmora::testsupport::sharedDir()) + QStringLiteral("/corpus/aif/")
            + QString::fromUtf8(name);
    }

    QString ripple() const { return corpusFile("deepakprabhakara__ripplevault__ripplevault.aif"); }

    // Opens the icon file and edits bitmap 0 (a new depth), so the document has unsaved changes.
    void openAndEdit()
    {
        names.opens << ripple();
        ASSERT_TRUE(runJob(&FileCommands::openIconFile)) << errors.join('\n').toStdString();
        controller->selection().choose(0);
        controller->selection().chooseDepth(Depth::Colour24);
        ASSERT_TRUE(controller->document().isModified());
    }

    QTemporaryDir folder;
    QTemporaryDir outside;
    PreparedNames names;
    std::unique_ptr<EditorController> controller;
    QStringList errors;
    QStringList panel;
    QStringList lines;
};

} // namespace pixmora::test
