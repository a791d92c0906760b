#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace pixmora {

// Called after each file is prepared: done of total, and the file's name.
using ExportProgress = std::function<void(int done, int total, const QString &fileName)>;

struct ExportAllResult
{
    QStringList written; // full paths, in pair order; empty when the run failed
    QString error;       // empty on success
    bool ok() const { return error.isEmpty(); }
};

// Name of pair number (counting from 1, as the icon list does) in an "export all" run.
QString pairPngName(const QString &baseName, int pairNumber);

// Writes the bitmaps of an open file, in list order (pictures at even positions, each followed
// by its mask), into folder as baseName-1.png, baseName-2.png, ...: one PNG per pair with the
// mask as alpha; a last bitmap without a mask is written as it is, opaque. All or nothing: every
// file is written beside its target first and only then put in place; on any failure the files
// this run put in place are removed again and the error is returned. No bitmaps is an error.
ExportAllResult exportAllAsPng(const QList<QImage> &bitmaps, const QString &folder, const QString &baseName,
                               const ExportProgress &progress = {});

} // namespace pixmora
