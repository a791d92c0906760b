#include "Harness.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtEndian>

#include <algorithm>
#include <sstream>

namespace bmref {

namespace {

constexpr int kRunTimeoutMs = 180'000; // generous: sanitizer builds on a busy machine

// An unset variable gives an empty string, the same as one set to nothing.
QString fromEnv(const char *name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

std::string quoted(const QByteArray &line)
{
    return '"' + line.toStdString() + '"';
}

// Text that ends in a newline yields an empty last element, so a missing final newline shows up as
// a different line count.
QList<QByteArray> linesOf(const QByteArray &text)
{
    return text.split('\n');
}

constexpr char kProgramLine[] = "BMCONV version";

qsizetype firstLineStarting(const QList<QByteArray> &lines, const QByteArray &start)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(start))
            return i;
    }
    return -1;
}

// Does not check bounds: the caller must make sure that four bytes exist at `at`.
quint32 word(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

void appendWord(QByteArray &bytes, quint32 value)
{
    char le[4];
    qToLittleEndian(value, le);
    bytes.append(le, 4);
}

} // namespace

QString sharedDir()
{
    return QString::fromStdString(pixmora::testsupport::sharedDir());
}

// The variable has to be set, as there is no built-in fallback here: an empty one leaves
// "/bmconv".
QString bmconvPath()
{
    return fromEnv("PIXMORA_BIN_DIR") + QStringLiteral("/bmconv");
}

// Sorted by name, so tests made from the list keep the same order from run to run.
std::vector<std::string> entriesOf(const QString &dir, bool folders)
{
    const auto filter = folders ? QDir::Dirs | QDir::NoDotAndDotDot : QDir::Files;
    std::vector<std::string> names;
    for (const QString &name : QDir(dir).entryList(filter, QDir::Name))
        names.push_back(name.toStdString());
    return names;
}

std::string Outcome::describe() const
{
    std::ostringstream text;
    text << "bmconv " << args.join(' ').toStdString();
    // The timeout is tested first because killing the process can mark the run as crashed too, and
    // the timeout is the real cause.
    if (timedOut)
        text << " (timed out)";
    else if (crashed)
        text << " (crashed or did not start)";
    else
        text << " (exit " << exitCode << ")";
    if (!err.isEmpty())
        text << "\nstderr:\n" << err.left(4000).toStdString();
    return text.str();
}

Outcome runBmconv(const QString &workDir, const QStringList &args)
{
    Outcome run;
    run.args = args;
    QProcess process;
    process.setWorkingDirectory(workDir);
    process.start(bmconvPath(), args);
    // A program that cannot be started counts as crashed, with the system's reason in place of its
    // error output.
    if (!process.waitForStarted()) {
        run.crashed = true;
        run.err = process.errorString().toUtf8();
        return run;
    }
    if (!process.waitForFinished(kRunTimeoutMs)) {
        process.kill();
        // Waits for the killed process to end, so that the exit status and output read below
        // belong to a finished run.
        process.waitForFinished();
        run.timedOut = true;
    }
    run.crashed = process.exitStatus() == QProcess::CrashExit;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// The first line of `want` that starts with `ownLine` is left out, together with the line at the
// same position in `got`, whatever that holds. If no line starts so, the index is -1 and every
// line is compared.
testing::AssertionResult sameLines(const QByteArray &want, const QByteArray &got, const QByteArray &ownLine)
{
    const QList<QByteArray> wantLines = linesOf(want);
    const QList<QByteArray> gotLines = linesOf(got);
    const qsizetype skipped = firstLineStarting(wantLines, ownLine);
    const qsizetype common = std::min(wantLines.size(), gotLines.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (i != skipped && wantLines[i] != gotLines[i]) {
            return testing::AssertionFailure() << "line " << i + 1 << ": want " << quoted(wantLines[i]) << ", got "
                                               << quoted(gotLines[i]) << "\nfull text:\n"
                                               << got.toStdString();
        }
    }
    // Checked after the common lines, so a line inserted in the middle is reported where the texts
    // part, not as a mere difference in count.
    if (wantLines.size() != gotLines.size()) {
        return testing::AssertionFailure()
            << "want " << wantLines.size() << " lines, got " << gotLines.size() << "\nfull text:\n"
            << got.toStdString();
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult sameReport(const QByteArray &want, const QByteArray &got)
{
    return sameLines(want, got, kProgramLine);
}

// Takes the head of `want` up to and including the program line and puts `body` behind it. Without
// such a line the index is -1, the loop does not run and the result is `body` alone.
QByteArray reportWithBody(const QByteArray &want, const QByteArray &body)
{
    const QList<QByteArray> lines = linesOf(want);
    QByteArray head;
    for (qsizetype i = 0; i <= firstLineStarting(lines, kProgramLine); ++i)
        head += lines[i] + '\n';
    return head + body;
}

testing::AssertionResult sameBytes(const QByteArray &want, const QByteArray &got)
{
    if (want == got)
        return testing::AssertionSuccess();
    // When one is a prefix of the other, the position reported is the shorter length: "ABC"
    // against "ABCD" differ at byte 3.
    const qsizetype common = std::min(want.size(), got.size());
    qsizetype at = 0;
    while (at < common && want[at] == got[at])
        ++at;
    return testing::AssertionFailure() << "want " << want.size() << " bytes, got " << got.size()
                                       << ", first difference at byte " << at;
}

// A file that cannot be opened looks the same as an empty one; callers that care must check
// separately.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folders first, and a short write counts as failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Keys are paths relative to `dir`, so the maps of two trees can be compared directly. Empty
// folders leave no trace in them.
QMap<QString, QByteArray> filesBelow(const QString &dir)
{
    QMap<QString, QByteArray> files;
    const QDir root(dir);
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(root.relativeFilePath(path), readFile(path));
    }
    return files;
}

// Follows the trailer offset at byte 16 to the count and offsets, and copies out each record by
// the size in its first word. A single bad offset or size gives an empty list, not the records
// read so far.
std::vector<QByteArray> storeRecords(const QByteArray &mbm)
{
    if (mbm.size() < 20)
        return {};
    // Held in 64 bits so that the sums below cannot wrap: an offset of 0xFFFFFFFF plus 4 stays
    // larger than any such file and is refused.
    const quint64 trailer = word(mbm, 16);
    if (trailer + 4 > quint64(mbm.size()))
        return {};
    const quint64 count = word(mbm, trailer);
    if (trailer + 4 + 4 * count > quint64(mbm.size()))
        return {};
    std::vector<QByteArray> records;
    for (quint64 i = 0; i < count; ++i) {
        const quint64 at = word(mbm, trailer + 4 + 4 * i);
        if (at + 40 > quint64(mbm.size()))
            return {};
        const quint64 size = word(mbm, at);
        if (size < 40 || at + size > quint64(mbm.size()))
            return {};
        records.push_back(mbm.mid(at, size));
    }
    return records;
}

// The reverse of storeRecords: five header words, the records back to back, then the count and
// offsets. Records of 40 and 60 bytes start at 20 and 60 and put the trailer at 120.
QByteArray fileStore(const std::vector<QByteArray> &records)
{
    QByteArray store;
    for (quint32 value : {0x10000037u, 0x10000042u, 0u, 0x47396439u})
        appendWord(store, value);
    quint32 trailer = 20;
    for (const QByteArray &record : records)
        trailer += quint32(record.size());
    appendWord(store, trailer);
    std::vector<quint32> offsets;
    for (const QByteArray &record : records) {
        offsets.push_back(quint32(store.size()));
        store += record;
    }
    appendWord(store, quint32(records.size()));
    for (quint32 offset : offsets)
        appendWord(store, offset);
    return store;
}

Pixels readBmp24(const QByteArray &bmp)
{
    Pixels pixels;
    // 54 bytes cover both fixed headers, so the field reads below stay in range.
    if (bmp.size() < 54 || !bmp.startsWith("BM"))
        return pixels;
    const qint64 dataAt = word(bmp, 10);
    const qint32 width = qint32(word(bmp, 18));
    const qint32 height = qint32(word(bmp, 22));
    const quint16 bpp = qFromLittleEndian<quint16>(bmp.constData() + 28);
    if (bpp != 24 || word(bmp, 30) != 0 || width < 0 || height == 0 || width > 1 << 16 || height > 1 << 16
        || height < -(1 << 16))
        return pixels;
    // A positive height means the bottom row is stored first; a negative one means top first.
    const bool bottomUp = height > 0;
    const qint64 rows = bottomUp ? height : -qint64(height);
    // Rows are padded to a multiple of 4 bytes: a width of 5 needs 15 and takes 16.
    const qint64 stride = (3 * qint64(width) + 3) & ~qint64(3);
    if (dataAt + stride * rows > bmp.size())
        return pixels;
    for (qint64 y = 0; y < rows; ++y) {
        // Rows are collected top first and without padding, so two files that differ only in row
        // order or padding bytes compare equal.
        const qint64 stored = bottomUp ? rows - 1 - y : y;
        pixels.bgr += bmp.mid(dataAt + stored * stride, 3 * width);
    }
    pixels.ok = true;
    pixels.width = width;
    pixels.height = int(rows);
    return pixels;
}

// Makes the same replacement as the packer, and only on pixels whose three bytes are all equal; a
// lone 0x80 in a coloured pixel stays.
void applyPackingGreys(Pixels &pixels)
{
    auto *bytes = reinterpret_cast<unsigned char *>(pixels.bgr.data());
    for (qsizetype at = 0; at + 2 < pixels.bgr.size(); at += 3) {
        unsigned char *pixel = bytes + at;
        const bool grey = pixel[0] == pixel[1] && pixel[1] == pixel[2];
        if (grey && (pixel[0] == 0x80 || pixel[0] == 0xC0))
            std::fill(pixel, pixel + 3, pixel[0] == 0x80 ? 0x7F : 0xBB);
    }
}

testing::AssertionResult samePixels(const Pixels &want, const Pixels &got)
{
    if (!want.ok || !got.ok)
        return testing::AssertionFailure() << "not a readable 24-bit BMP";
    // Equal sizes have to be settled first, because the position below is worked out from one
    // width for both.
    if (want.width != got.width || want.height != got.height) {
        return testing::AssertionFailure()
            << "want " << want.width << "x" << want.height << ", got " << got.width << "x" << got.height;
    }
    if (want.bgr == got.bgr)
        return testing::AssertionSuccess();
    for (qsizetype at = 0; at < want.bgr.size(); at += 3) {
        if (want.bgr.mid(at, 3) != got.bgr.mid(at, 3)) {
            // With a width of 16, byte 105 is pixel 35, reported as (3, 2), counted from the top
            // left.
            const qsizetype pixel = at / 3;
            return testing::AssertionFailure()
                << "first different pixel at (" << pixel % want.width << ", " << pixel / want.width << "): want BGR "
                << want.bgr.mid(at, 3).toHex().toStdString() << ", got " << got.bgr.mid(at, 3).toHex().toStdString();
        }
    }
    return testing::AssertionSuccess();
}

} // namespace bmref
