// A new icon file and changed properties, through the controller with the real converters: what
// the editor makes is read back by Tessaro, bmconv and aiftool, and what the user did not change
// stays byte for byte.
#include "core/editor/tests/ControllerFixture.h"

#include "core/iconfile/IconFileCommands.h"
#include "core/iconfile/PropertiesEditor.h"
#include "core/pipeline/FileOps.h"

#include "binary/BinaryIconFile.h"
#include "source/SourceReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <functional>

namespace pixmora::test {
namespace {

// The file questions from lists, and the two icon-file dialogs answered by the test.
class IconFileAnswers final : public AnsweredQuestions
{
public:
    QStringList opens;
    QStringList saves;
    QStringList starts;
    std::optional<NewIconRequest> newFile;
    std::function<std::optional<PropertiesChange>(const PropertiesSheet &)> properties;
    QVector<PropertiesSheet> sheets;

    QString openFileName(const QString &, const QString &, const QString &start) override
    {
        starts << start;
        return opens.isEmpty() ? QString() : opens.takeFirst();
    }
    QString saveFileName(const QString &, const QString &, const QString &start) override
    {
        starts << start;
        return saves.isEmpty() ? QString() : saves.takeFirst();
    }
    std::optional<NewIconRequest> askNewIconFile() override { return std::exchange(newFile, std::nullopt); }
    std::optional<PropertiesChange> editIconFileProperties(const PropertiesSheet &sheet) override
    {
        sheets << sheet;
        return properties ? properties(sheet) : std::nullopt;
    }
};

struct ToolRun
{
    int status = -1;
    QByteArray output;
};

ToolRun runTool(const QString &folder, const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(fromEnvironment("PIXMORA_BIN_DIR", PIXMORA_BUILD_BIN_DIR) + QLatin1Char('/') + program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput() + process.readAllStandardError()};
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every field and bitmap record of an icon file, as aiftool's reader takes it apart.
std::optional<aiftool::TakenApart> takenApart(const QString &path)
{
    const QByteArray bytes = bytesOf(path);
    auto taken = aiftool::takeApart(
        aiftool::ByteSpan(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size())));
    if (!taken)
        return std::nullopt;
    return std::move(taken).value();
}

// The fields aiftool --decompile writes of an icon file, read back from its source.
std::optional<aiftool::IconFileFields> decompiled(const QString &aif)
{
    QTemporaryDir scratch;
    if (runTool(scratch.path(), QStringLiteral("aiftool"), {QStringLiteral("--decompile"), aif, QStringLiteral("back")})
            .status
        != 0)
        return std::nullopt;
    const aiftool::SourceReading reading =
        aiftool::readSourceFile(QDir(scratch.path()).filePath(QStringLiteral("back.rss")).toStdString());
    if (!reading.file)
        return std::nullopt;
    return reading.file->fields;
}

quint32 wordAt(const QByteArray &bytes, int at)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | quint8(bytes.at(at + i));
    return value;
}

// A bitmap record's width and height, from its header.
QSize recordSize(const aiftool::Bytes &record)
{
    const QByteArray bytes(reinterpret_cast<const char *>(record.data()), qsizetype(record.size()));
    return bytes.size() >= 16 ? QSize(int(wordAt(bytes, 8)), int(wordAt(bytes, 12))) : QSize();
}

// A picture with transparency: an opaque red half and a transparent one.
QString writeHalfTransparent(const QString &path, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(qRgba(0, 0, 0, 0));
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width() / 2; ++x)
            image.setPixel(x, y, qRgba(255, 0, 0, 255));
    return image.save(path) ? path : QString();
}

class IconFileCommandsTest : public EditorControllerTest
{
protected:
    void SetUp() override
    {
        EditorControllerTest::SetUp();
        controller->setDialogs(&answers);
        answers.unsavedAnswer = UnsavedAnswer::Discard;
    }

    // Runs a command to the end of the job it starts; true when the job succeeded.
    bool run(const std::function<void()> &command)
    {
        QSignalSpy ended(&controller->pipeline(), &PipelineController::jobEnded);
        command();
        return QTest::qWaitFor([&] { return !ended.isEmpty(); }, 60000) && ended.first().first().toBool();
    }

    bool open(const QString &path)
    {
        return run([&] { controller->files().openFile(path); });
    }

    bool saveIconAs(const QString &path)
    {
        answers.saves << path;
        return run([&] { controller->files().saveIconFile(); });
    }

    // Answers the properties dialog with a change made to what it shows.
    void answerProperties(const std::function<void(PropertiesChange &)> &edit)
    {
        answers.properties = [edit](const PropertiesSheet &sheet) {
            PropertiesChange change{sheet.properties.fields(), {}};
            for (int i = 0; i < sheet.pairs.size(); ++i)
                change.pairs.append({i, {}, {}, {}});
            edit(change);
            return std::optional(change);
        };
    }

    IconDocument &document() { return controller->document(); }

    IconFileAnswers answers;
};

TEST_F(IconFileCommandsTest, ANewIconFileIsUnsavedWorkUntilSavedAndTheConvertersReadIt)
{
    const QString png = writeHalfTransparent(outside.filePath(QStringLiteral("hello.png")), QSize(42, 29));
    ASSERT_FALSE(png.isEmpty());
    answers.newFile = NewIconRequest{0x10005B91, QStringLiteral("Hello"), 1, false, QSize(42, 29), png};
    ASSERT_TRUE(run([&] { controller->iconFiles().newIconFile(); })) << panel.join('\n').toStdString();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    EXPECT_TRUE(document().isOpen());
    EXPECT_EQ(document().kind(), DocumentKind::IconFile);
    EXPECT_TRUE(document().path().isEmpty());
    EXPECT_TRUE(document().isUnsavedNewFile());
    EXPECT_EQ(document().name(), QStringLiteral("Hello.aif"));
    EXPECT_TRUE(document().isModified());
    ASSERT_EQ(document().table().count(), 2);
    EXPECT_EQ(document().table().row(0).size, QSize(42, 29));
    EXPECT_EQ(document().table().row(1).bitsPerPixel, 1);
    // The picture came through 24 bits as it was: red on the left, white where it was transparent.
    const QImage picture = workingFile(0);
    EXPECT_EQ(picture.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(picture.pixel(41, 28) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(workingFile(1).pixel(0, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(workingFile(1).pixel(41, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_TRUE(document().properties().isEditable());
    EXPECT_EQ(document().properties().fields().appUid, 0x10005B91u);
    // Nothing the editor made is left beside its working copy.
    for (const QString &made : {QStringLiteral("NewIcon.aif"), QStringLiteral("NewIcon.mbm"), QStringLiteral("NewIcon.rss"),
                                QStringLiteral("NewIcon.txt")})
        EXPECT_FALSE(QFileInfo::exists(controller->programFolder().file(made))) << made.toStdString();

    // Leaving it asks, under its name.
    answers.unsavedAnswer = UnsavedAnswer::Cancel;
    controller->files().afterUnsavedChanges([] {});
    EXPECT_EQ(answers.unsavedAsked, QStringList{QStringLiteral("Hello.aif")});

    // The save proposes the caption's name; the file is the user's from then on.
    const QString saved = outside.filePath(QStringLiteral("chosen.aif"));
    answers.starts.clear();
    ASSERT_TRUE(saveIconAs(saved)) << panel.join('\n').toStdString();
    ASSERT_EQ(answers.starts.size(), 1);
    EXPECT_TRUE(answers.starts[0].endsWith(QStringLiteral("/Hello.aif"))) << answers.starts[0].toStdString();
    EXPECT_FALSE(document().isModified());
    EXPECT_EQ(document().path(), saved);
    EXPECT_EQ(document().name(), QStringLiteral("chosen.aif"));

    // Tessaro takes its icons out, bmconv lists them, aiftool reads its fields.
    ASSERT_EQ(runTool(outside.path(), QStringLiteral("Tessaro"), {QStringLiteral("-ichosen"), QStringLiteral("-scheck")})
                  .status,
              0);
    const ToolRun listing = runTool(outside.path(), QStringLiteral("bmconv"), {QStringLiteral("-v"), QStringLiteral("check.mbm")});
    ASSERT_EQ(listing.status, 0) << listing.output.toStdString();
    EXPECT_TRUE(listing.output.contains("containing 2 bitmaps")) << listing.output.toStdString();
    EXPECT_EQ(listing.output.count("Pixel size 42 x 29"), 2) << listing.output.toStdString();
    const auto fields = decompiled(saved);
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->appUid, 0x10005B91u);
    EXPECT_EQ(fields->captions, std::vector<aiftool::Caption>({{1, "Hello"}}));
    EXPECT_EQ(fields->iconCount, 1);
    EXPECT_FALSE(fields->layout.epocR5);
}

TEST_F(IconFileCommandsTest, AnEpocR5FileHoldsEightBitTextAndRefusesWhatItCannotHold)
{
    // Refused before anything is made: the open document stays as it is.
    ASSERT_TRUE(open(corpusFile("deepakprabhakara__ripplevault__ripplevault.aif")));
    const QString opened = document().path();
    EXPECT_FALSE(controller->iconFiles().create({0x10005B91, QStringLiteral("Привет"), 16, true, QSize(24, 24), {}}));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(document().path(), opened);
    EXPECT_EQ(controller->pipeline().stage(), PipelineController::Stage::Idle);
    errors.clear();

    ASSERT_TRUE(run([&] {
        controller->iconFiles().create({0x10005B92, QStringLiteral("Café"), 2, true, QSize(24, 24), {}});
    })) << panel.join('\n').toStdString();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(document().table().row(0).bitsPerPixel, 8);
    EXPECT_EQ(document().table().row(0).kind, ColourKind::Colour);
    const QString saved = outside.filePath(QStringLiteral("cafe.aif"));
    ASSERT_TRUE(saveIconAs(saved)) << panel.join('\n').toStdString();
    const QByteArray bytes = bytesOf(saved);
    ASSERT_GE(bytes.size(), 16);
    EXPECT_EQ(wordAt(bytes, 4), 0x1000006Au); // an EPOC R5 icon file
    const auto fields = decompiled(saved);
    ASSERT_TRUE(fields);
    EXPECT_TRUE(fields->layout.epocR5);
    EXPECT_EQ(fields->captions, std::vector<aiftool::Caption>({{2, "Café"}}));
}

// Every non-resource icon file of the corpus with changed properties: the save holds them, as
// aiftool reads it back, and every bitmap record as it was.
TEST_F(IconFileCommandsTest, ChangedPropertiesAreSavedAndEveryRecordStaysByteForByte)
{
    PIXMORA_SKIP_WITHOUT_CORPUS();
    int saved = 0;
    for (const QString &name : QDir(corpusFile("")).entryList({QStringLiteral("*.aif")}, QDir::Files, QDir::Name)) {
        const QString original = corpusFile(name.toUtf8().constData());
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(open(original)) << panel.join('\n').toStdString();
        if (document().kind() != DocumentKind::IconFile)
            continue;
        ASSERT_TRUE(document().properties().isEditable()) << document().properties().readOnlyReason().toStdString();
        aiftool::IconFileFields expected;
        answerProperties([&expected](PropertiesChange &change) {
            aiftool::IconFileFields &fields = change.fields;
            fields.appUid ^= 0x00000100u;
            const quint16 language = fields.captions.empty() || fields.captions[0].language != 3 ? 3 : 5;
            fields.captions.erase(std::remove_if(fields.captions.begin(), fields.captions.end(),
                                                 [language](const aiftool::Caption &c) { return c.language == language; }),
                                  fields.captions.end());
            fields.captions.push_back({language, "Geändert"});
            fields.newFile = fields.newFile ? 0 : 1;
            fields.dataTypes.push_back({aiftool::kPriorityLow, "application/x-changed"});
            expected = fields;
        });
        controller->iconFiles().editProperties();
        ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        EXPECT_TRUE(document().isModified());

        const QString target = outside.filePath(QStringLiteral("changed-") + name);
        ASSERT_TRUE(saveIconAs(target)) << panel.join('\n').toStdString();
        const auto back = decompiled(target);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->appUid, expected.appUid);
        EXPECT_EQ(back->captions, expected.captions);
        EXPECT_EQ(back->newFile, expected.newFile);
        EXPECT_EQ(back->dataTypes, expected.dataTypes);
        EXPECT_EQ(back->hidden, expected.hidden);
        EXPECT_EQ(back->embeddability, expected.embeddability);
        EXPECT_EQ(back->views, expected.views);
        EXPECT_EQ(back->ownedFiles, expected.ownedFiles);
        EXPECT_EQ(back->groupName, expected.groupName);
        EXPECT_EQ(back->layout.epocR5, expected.layout.epocR5);
        const auto before = takenApart(original);
        const auto after = takenApart(target);
        ASSERT_TRUE(before && after);
        EXPECT_EQ(after->records, before->records);

        // A second save with nothing changed since starts from what the first one wrote.
        const QString again = outside.filePath(QStringLiteral("again-") + name);
        ASSERT_TRUE(saveIconAs(again)) << panel.join('\n').toStdString();
        const auto secondBack = decompiled(again);
        ASSERT_TRUE(secondBack);
        EXPECT_EQ(secondBack->captions, expected.captions);
        EXPECT_EQ(takenApart(again)->records, before->records);
        ++saved;
    }
    EXPECT_GT(saved, 0) << "no icon file of the corpus has properties to change";
}

// Pairs taken out and added: the pairs kept keep their records, the new one is packed from its
// picture and shows at the end of the list. With the fields unchanged Tessaro builds the file, with
// changed ones aiftool: the records are the same either way.
TEST_F(IconFileCommandsTest, RemovedAndAddedPairsLeaveTheOtherRecordsAsTheyWere)
{
    PIXMORA_SKIP_WITHOUT_CORPUS();
    const QString original = corpusFile("deepakprabhakara__ripplevault__ripplevault.aif");
    const auto before = takenApart(original);
    ASSERT_TRUE(before);
    ASSERT_EQ(before->records.size(), 4u);
    const QString png = writeHalfTransparent(outside.filePath(QStringLiteral("new.png")), QSize(30, 20));
    ASSERT_FALSE(png.isEmpty());
    for (const bool fieldsToo : {false, true}) {
        SCOPED_TRACE(fieldsToo ? "fields changed too" : "pairs only");
        ASSERT_TRUE(open(original)) << panel.join('\n').toStdString();
        answerProperties([&](PropertiesChange &change) {
            PropertiesEditor editor({document().properties(), controller->iconFiles().sheet().pairs});
            ASSERT_TRUE(editor.removePair(0).isEmpty());
            ASSERT_TRUE(editor.addPair(png).isEmpty());
            change.pairs = editor.pairs();
            if (fieldsToo)
                change.fields.hidden = 1;
        });
        controller->iconFiles().editProperties();
        ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        ASSERT_EQ(lines.size(), 4);
        EXPECT_EQ(document().selectedLine(), 2); // the new pair shows
        EXPECT_EQ(document().pictures().picture.size(), QSize(30, 20));
        EXPECT_EQ(document().table().origin(0), 2);
        EXPECT_EQ(document().table().origin(1), 3);
        EXPECT_TRUE(document().isModified());

        const QString target = outside.filePath(fieldsToo ? QStringLiteral("both.aif") : QStringLiteral("pairs.aif"));
        panel.clear();
        ASSERT_TRUE(saveIconAs(target)) << panel.join('\n').toStdString();
        EXPECT_EQ(panel.contains(QStringLiteral("Запуск aiftool")), fieldsToo) << panel.join('\n').toStdString();
        const auto after = takenApart(target);
        ASSERT_TRUE(after);
        ASSERT_EQ(after->records.size(), 4u);
        EXPECT_EQ(after->records[0], before->records[2]);
        EXPECT_EQ(after->records[1], before->records[3]);
        EXPECT_EQ(recordSize(after->records[2]), QSize(30, 20));
        EXPECT_EQ(recordSize(after->records[3]), QSize(30, 20));
        EXPECT_EQ(after->fields.hidden, fieldsToo ? 1 : before->fields.hidden);
        EXPECT_EQ(after->fields.captions, before->fields.captions);
    }
}

TEST_F(IconFileCommandsTest, ResourceBasedFilesShowTheirPropertiesReadOnlyAndMultiBitmapFilesHaveNone)
{
    PIXMORA_SKIP_WITHOUT_CORPUS();
    ASSERT_TRUE(open(corpusFile("LukeUsher__gnubox__gnubox-sis__gnubox_5a2de171.aif"))) << panel.join('\n').toStdString();
    ASSERT_EQ(document().kind(), DocumentKind::ResourceIconFile);
    answerProperties([](PropertiesChange &change) { change.fields.hidden = 1; });
    controller->iconFiles().editProperties();
    ASSERT_EQ(answers.sheets.size(), 1);
    EXPECT_TRUE(answers.sheets[0].properties.isRead());
    EXPECT_FALSE(answers.sheets[0].properties.readOnlyReason().isEmpty());
    // A change that comes back anyway is refused, and nothing is unsaved.
    EXPECT_EQ(errors.size(), 1);
    EXPECT_FALSE(document().isModified());
    EXPECT_EQ(document().properties().fields().hidden, answers.sheets[0].properties.fields().hidden);

    errors.clear();
    const QString mbm = outside.filePath(QStringLiteral("icons.mbm"));
    answers.saves << mbm;
    ASSERT_TRUE(run([&] { controller->files().saveMbmFile(); })) << panel.join('\n').toStdString();
    ASSERT_TRUE(open(mbm));
    EXPECT_FALSE(document().properties().isRead());
    controller->iconFiles().editProperties();
    EXPECT_EQ(answers.sheets.size(), 1); // no dialog
    EXPECT_EQ(errors.size(), 1);
}

} // namespace
} // namespace pixmora::test
