// Running our bmconv as a child process on real files, and comparing what it leaves.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "SharedFiles.h"

#include <string>
#include <vector>

namespace bmref {

// Folders handed to every test by CTest (PIXMORA_SHARED_DIR, PIXMORA_BIN_DIR).
QString sharedDir();
QString bmconvPath();

// Sorted names of the entries of a folder (folders or files).
std::vector<std::string> entriesOf(const QString &dir, bool folders);

struct Outcome
{
    QStringList args;
    int exitCode = -1;
    bool crashed = false; // ended by a signal, or could not be started
    bool timedOut = false;
    QByteArray out;
    QByteArray err;

    bool exitedWith(int code) const { return !crashed && !timedOut && exitCode == code; }
    std::string describe() const; // command line, how it ended, and its stderr
};

// Runs bmconv with `args` in `workDir`, no shell in between.
Outcome runBmconv(const QString &workDir, const QStringList &args);

// Compares two texts line by line, skipping on both sides the first line of `want` that starts
// with `ownLine`: where each program names itself.
testing::AssertionResult sameLines(const QByteArray &want, const QByteArray &got, const QByteArray &ownLine);
// Console reports: ours names itself where the SDK tool prints its version line.
testing::AssertionResult sameReport(const QByteArray &want, const QByteArray &got);

// `want`'s lines up to and including its program line, followed by `body`.
QByteArray reportWithBody(const QByteArray &want, const QByteArray &body);

// On a difference, says where the bytes first differ.
testing::AssertionResult sameBytes(const QByteArray &want, const QByteArray &got);

QByteArray readFile(const QString &path);
bool writeFile(const QString &path, const QByteArray &bytes); // creates missing parent folders

// Every file below `dir` (recursively) keyed by its path relative to `dir`, '/' between folders.
QMap<QString, QByteArray> filesBelow(const QString &dir);

// The bitmap records of a file store in the order of its offset table; empty if the layout is
// broken. A record is the 40-byte header and the data its size field covers.
std::vector<QByteArray> storeRecords(const QByteArray &mbm);
// A file store holding `records`, laid out as packing writes it.
QByteArray fileStore(const std::vector<QByteArray> &records);

// Pixels of an uncompressed 24-bit BMP: rows top first, B G R per pixel, no padding.
struct Pixels
{
    bool ok = false;
    int width = 0;
    int height = 0;
    QByteArray bgr;
};
Pixels readBmp24(const QByteArray &bmp);

// Packing replaces the exact greys 808080 and C0C0C0 by 7F7F7F and BBBBBB before converting.
void applyPackingGreys(Pixels &pixels);

// On a difference, names the first pixel that differs.
testing::AssertionResult samePixels(const Pixels &want, const Pixels &got);

} // namespace bmref
