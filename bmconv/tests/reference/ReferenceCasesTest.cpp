// Replays every recorded case of the SDK's bitmap converter with our bmconv: same exit codes,
// same reports (but for the program's own name line), byte-identical files. Two sets are
// replayed: "reference" (packing, unpacking, listing) and "reference-rules" (the command line's
// and the palette file's rules). Where ours deliberately does better, the table `differences`
// says what it does instead and why.
#include "Harness.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

using namespace bmref;

namespace {

struct CaseStep
{
    int number = 0;
    QStringList args;
    int exitCode = 0;
    QByteArray report;
    QStringList deleted;
};

// The recorded sets, each a folder of case folders.
const char *const kReferenceSet = "reference";
const char *const kRulesSet = "reference-rules";

struct CaseName
{
    std::string set;
    std::string name;
};

void PrintTo(const CaseName &caseName, std::ostream *out)
{
    *out << caseName.set << '/' << caseName.name;
}

struct RecordedCase
{
    QString set;
    QString name;
    QString dir;
    QStringList inputs;
    QStringList outputs;
    std::vector<CaseStep> steps;
};

QString setDir(const QString &set)
{
    return sharedDir() + '/' + set;
}

std::vector<CaseName> casesOf(const char *set)
{
    std::vector<CaseName> cases;
    for (const std::string &name : entriesOf(setDir(set), true))
        cases.push_back({set, name});
    return cases;
}

QStringList stringsOf(const QJsonValue &array)
{
    QStringList strings;
    for (const QJsonValue &value : array.toArray())
        strings << value.toString();
    return strings;
}

QStringList pathsOf(const QJsonValue &files)
{
    QStringList paths;
    for (const QJsonValue &file : files.toArray())
        paths << file.toObject().value("path").toString();
    return paths;
}

RecordedCase loadCase(const QString &set, const QString &name)
{
    RecordedCase recorded;
    recorded.set = set;
    recorded.name = name;
    recorded.dir = setDir(set) + '/' + name;
    const QJsonObject manifest =
        QJsonDocument::fromJson(readFile(recorded.dir + QStringLiteral("/case.json"))).object();
    recorded.inputs = pathsOf(manifest.value("inputs"));
    recorded.outputs = pathsOf(manifest.value("outputs"));
    for (const QJsonValue &value : manifest.value("steps").toArray()) {
        const QJsonObject step = value.toObject();
        recorded.steps.push_back({step.value("step").toInt(), stringsOf(step.value("argv")), step.value("exit").toInt(),
                                  readFile(recorded.dir + '/' + step.value("stdout").toString()),
                                  stringsOf(step.value("deleted"))});
    }
    return recorded;
}

// What one run of a case left behind: the work folder and every file after each step.
struct CaseRun
{
    const RecordedCase &recorded;
    QString work;
    std::map<int, QMap<QString, QByteArray>> filesAfterStep;

    QByteArray afterStep(int step, const QString &path) const { return filesAfterStep.at(step).value(path); }
};

// Headers (.mbg) carry each program's own copyright line; everything else must match byte for byte.
testing::AssertionResult sameOutput(const QString &path, const QByteArray &want, const QByteArray &got)
{
    if (path.endsWith(QLatin1String(".mbg"), Qt::CaseInsensitive))
        return sameLines(want, got, "// Copyright");
    return sameBytes(want, got);
}

QByteArray referenceFile(const QString &caseName, const QString &path)
{
    return readFile(setDir(kReferenceSet) + '/' + caseName + '/' + path);
}

// ---------------------------------------------------------------------------------------------
// Where ours deliberately differs from the SDK tool.

struct StepChange
{
    int step;
    int exitCode;
    const char *reportBody = nullptr; // the report after the program line; null: the SDK tool's
};

struct FileLeft
{
    QString path;
    // The bytes the file must hold; null when `check` vouches for the content.
    std::function<QByteArray(const CaseRun &)> bytes;
};

struct Difference
{
    const char *set;
    const char *caseName;
    const char *sdkTool; // what the SDK tool does
    const char *ours;    // what ours does instead
    const char *why;
    std::vector<StepChange> steps;
    QStringList outputsNotLeft;                 // recorded outputs ours does not leave
    std::vector<FileLeft> filesLeft;            // files ours leaves besides or instead of them
    std::function<void(const CaseRun &)> check; // further checks after the last step
};

// Blanks the twips fields of a bitmap record's header: a BMP written by unpacking has no
// resolution, so packing it again gives twips 0.
QByteArray withoutTwips(QByteArray record)
{
    return record.size() < 24 ? record : record.replace(16, 8, QByteArray(8, '\0'));
}

void unpackedThroughPaletteRepacksToTheSameIndices(const CaseRun &run)
{
    // The unpacked colours are the palette's own entries; each maps back to its index only if
    // unpacking really expanded through that palette (it is the default palette shuffled).
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    ASSERT_TRUE(writeFile(scratch.filePath("vintra.pal"), referenceFile(run.recorded.name, "vintra.pal")));
    ASSERT_TRUE(writeFile(scratch.filePath("back.bmp"), readFile(run.work + QStringLiteral("/PictureTemp\\0.bmp"))));
    const Outcome repack = runBmconv(scratch.path(), {"-pvintra.pal", "back.mbm", "-c8back.bmp"});
    ASSERT_TRUE(repack.exitedWith(0)) << repack.describe();
    const auto packed = storeRecords(readFile(run.work + QStringLiteral("/temp.mbm")));
    const auto repacked = storeRecords(readFile(scratch.filePath("back.mbm")));
    ASSERT_EQ(packed.size(), 1u);
    ASSERT_EQ(repacked.size(), 1u);
    EXPECT_TRUE(sameBytes(withoutTwips(packed[0]), withoutTwips(repacked[0])));
}

QByteArray storeOfTheSamePictureAtC24(const CaseRun &run)
{
    // cmd_subdir packs the same picture (identical bytes) first, at c24.
    EXPECT_TRUE(
        sameBytes(referenceFile("cmd_subdir", "PictureTemp/0.bmp"), referenceFile(run.recorded.name, "abc.bmp")));
    const auto records = storeRecords(referenceFile("cmd_subdir", "temp.mbm"));
    return records.empty() ? QByteArray() : fileStore({records[0]});
}

const std::vector<Difference> &differences()
{
    static const std::vector<Difference> table = {
        {kReferenceSet,
         "err_missing_src",
         "a failed pack deletes the destination a former run wrote (z.mbm)",
         "a failed pack leaves an existing destination as it was",
         "a failed run must not destroy the user's earlier file",
         {},
         {},
         {{"z.mbm", [](const CaseRun &run) { return run.afterStep(2, "z.mbm"); }}},
         {}},
        {kReferenceSet,
         "cmd_unpack_pal",
         "takes no /p after /u: '/u /pvintra.pal temp.mbm' unpacks a file named '/pvintra.pal' "
         "(File does not exist, exit 3)",
         "unpacks temp.mbm and expands its 256-colour bitmaps through vintra.pal; with no "
         "PictureTemp folder the name 'PictureTemp\\0.bmp' is a plain file name, as the SDK tool "
         "writes it",
         "the editor's corrected-palette option unpacks with /u /p; the SDK tool would fail it",
         {{2, 0,
           "Decompiling...\nEpoc file: temp.mbm\n\nBitmap file 1\t: PictureTemp\\0.bmp\n"
           "Success.\n"}},
         {},
         {{"PictureTemp\\0.bmp", nullptr}},
         unpackedThroughPaletteRepacksToTheSameIndices},
        {kReferenceSet,
         "cmd_subdir",
         "reads 'PictureTemp\\0.bmp' as one file name: the pack finds no such file (exit 3) and "
         "the unpack writes files named 'PictureTemp\\<i>.bmp' beside the folder",
         "reads '\\' as a folder separator: the pack finds both BMPs in PictureTemp/ and writes "
         "the same New.mbm as step 2's temp.mbm; the unpack writes into PictureTemp/",
         "the editor's command files use '\\' between folders; on Linux a '\\' inside a file "
         "name is never what was meant",
         {{1, 0,
           "Compiling...\nMultiple bitmap store type: File store\nEpoc file: New.mbm\n\n"
           "Bitmap file 1\t: PictureTemp\\0.bmp\nBitmap file 2\t: PictureTemp\\1.bmp\n"
           "Success.\n"}},
         {"PictureTemp\\0.bmp", "PictureTemp\\1.bmp"},
         {{"New.mbm", [](const CaseRun &) { return referenceFile("cmd_subdir", "temp.mbm"); }},
          {"PictureTemp/0.bmp", [](const CaseRun &) { return referenceFile("cmd_subdir", "PictureTemp\\0.bmp"); }},
          {"PictureTemp/1.bmp", [](const CaseRun &) { return referenceFile("cmd_subdir", "PictureTemp\\1.bmp"); }}},
         {}},
        {kReferenceSet,
         "c32_aname",
         "reads an 'a' after any depth option as the alpha flag: '-c24abc.bmp' is an invalid "
         "mode (exit 12)",
         "only /c32a takes an alpha flag; after /c24 the 'a' begins the file name, so abc.bmp is "
         "packed at c24",
         "only c32 has an alpha channel, so after any other depth the 'a' can only start the name",
         {{3, 0,
           "Compiling...\nMultiple bitmap store type: File store\nEpoc file: y.mbm\n\n"
           "Bitmap file 1\t: abc.bmp\nSuccess.\n"}},
         {},
         {{"y.mbm", storeOfTheSamePictureAtC24}},
         {}},
        {kReferenceSet,
         "err_v_bad",
         "exits 0 when a listing fails",
         "exits with the error's number: Bad source file(s) 4, File does not exist 3",
         "a failure reported as success (exit 0) breaks build scripts",
         {{1, 4}, {2, 4}, {3, 4}, {4, 3}},
         {},
         {},
         {}},
        {kReferenceSet,
         "err_v_trunc",
         "exits 0 when a listing fails",
         "exits with the error's number: Bad source file(s) 4",
         "a failure reported as success (exit 0) breaks build scripts",
         {{2, 4}, {3, 4}, {4, 4}},
         {},
         {},
         {}},
        {kReferenceSet,
         "cmd_missing",
         "exits 0 when the command file cannot be read",
         "exits with the error's number: Bad command file 6",
         "a failure reported as success (exit 0) breaks build scripts",
         {{1, 6}, {2, 6}},
         {},
         {},
         {}},
    };
    return table;
}

const Difference *differenceFor(const RecordedCase &recorded)
{
    for (const Difference &difference : differences()) {
        if (recorded.set == QLatin1String(difference.set) && recorded.name == QLatin1String(difference.caseName))
            return &difference;
    }
    return nullptr;
}

const StepChange *stepChange(const Difference *difference, int step)
{
    if (difference) {
        for (const StepChange &change : difference->steps) {
            if (change.step == step)
                return &change;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------

// The folder holds the expected files with their bytes, the vouched-for ones, and nothing else.
void expectExactlyTheseFiles(const QString &dir, const QMap<QString, QByteArray> &expected,
                             const QStringList &vouchedFor)
{
    const QMap<QString, QByteArray> left = filesBelow(dir);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (!left.contains(it.key()))
            ADD_FAILURE() << "missing: " << it.key().toStdString();
        else
            EXPECT_TRUE(sameOutput(it.key(), it.value(), left.value(it.key()))) << it.key().toStdString();
    }
    for (auto it = left.cbegin(); it != left.cend(); ++it) {
        EXPECT_TRUE(expected.contains(it.key()) || vouchedFor.contains(it.key()))
            << "left behind: " << it.key().toStdString();
    }
    for (const QString &path : vouchedFor)
        EXPECT_TRUE(left.contains(path)) << "missing: " << path.toStdString();
}

class ReferenceCase : public testing::TestWithParam<CaseName>
{
};

TEST_P(ReferenceCase, MatchesTheSdkToolsRecording)
{
    const RecordedCase recorded =
        loadCase(QString::fromStdString(GetParam().set), QString::fromStdString(GetParam().name));
    ASSERT_FALSE(recorded.steps.empty()) << "no steps in " << recorded.dir.toStdString();
    const Difference *difference = differenceFor(recorded);
    const std::string expecting = difference ? std::string("where the SDK tool ") + difference->sdkTool + ", ours "
            + difference->ours + " (because " + difference->why + ")"
                                             : std::string("as recorded");
    SCOPED_TRACE(expecting);

    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    QMap<QString, QByteArray> expected; // the files the run must leave, with their bytes
    for (const QString &input : recorded.inputs) {
        expected.insert(input, readFile(recorded.dir + '/' + input));
        ASSERT_TRUE(writeFile(work.filePath(input), expected.value(input))) << input.toStdString();
    }

    CaseRun run{recorded, work.path(), {}};
    for (const CaseStep &step : recorded.steps) {
        const StepChange *change = stepChange(difference, step.number);
        const int exitCode = change ? change->exitCode : step.exitCode;
        const QByteArray report =
            change && change->reportBody ? reportWithBody(step.report, change->reportBody) : step.report;

        const Outcome ran = runBmconv(work.path(), step.args);
        SCOPED_TRACE("step " + std::to_string(step.number) + ": " + ran.describe());
        ASSERT_FALSE(ran.crashed || ran.timedOut);
        EXPECT_EQ(ran.exitCode, exitCode);
        EXPECT_TRUE(sameReport(report, ran.out));
        run.filesAfterStep[step.number] = filesBelow(work.path());
        for (const QString &deleted : step.deleted)
            expected.remove(deleted);
    }

    if (difference && difference->check)
        difference->check(run);

    for (const QString &output : recorded.outputs) {
        if (!difference || !difference->outputsNotLeft.contains(output))
            expected.insert(output, readFile(recorded.dir + '/' + output));
    }
    QStringList vouchedFor; // content checked by the difference's own check
    if (difference) {
        for (const FileLeft &file : difference->filesLeft) {
            if (file.bytes)
                expected.insert(file.path, file.bytes(run));
            else
                vouchedFor << file.path;
        }
    }

    expectExactlyTheseFiles(work.path(), expected, vouchedFor);
}

std::string caseTestName(const testing::TestParamInfo<CaseName> &param)
{
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Recorded, ReferenceCase, testing::ValuesIn(casesOf(kReferenceSet)), caseTestName);
INSTANTIATE_TEST_SUITE_P(RecordedRules, ReferenceCase, testing::ValuesIn(casesOf(kRulesSet)), caseTestName);
// Without the recorded cases there is none to instantiate; AreBothThere says so.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ReferenceCase);

TEST(ReferenceSets, AreBothThere)
{
    PIXMORA_SKIP_WITHOUT_REFERENCE_CASES();
    // An empty or missing set would otherwise pass without a single case.
    EXPECT_GE(casesOf(kReferenceSet).size(), 44u) << setDir(kReferenceSet).toStdString();
    EXPECT_GE(casesOf(kRulesSet).size(), 14u) << setDir(kRulesSet).toStdString();
}

TEST(ReferenceDifferences, NameRecordedCasesAndSteps)
{
    PIXMORA_SKIP_WITHOUT_REFERENCE_CASES();
    // A renamed case or step would silently turn its difference off.
    for (const Difference &difference : differences()) {
        const RecordedCase recorded = loadCase(difference.set, difference.caseName);
        EXPECT_FALSE(recorded.steps.empty()) << difference.caseName;
        for (const StepChange &change : difference.steps)
            EXPECT_LE(change.step, int(recorded.steps.size())) << difference.caseName;
        for (const QString &output : difference.outputsNotLeft)
            EXPECT_TRUE(recorded.outputs.contains(output)) << difference.caseName;
    }
}

} // namespace
