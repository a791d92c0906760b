#pragma once
// Small picture operations the thumbnailer and the batch tool share.
#include <QImage>
#include <QString>

namespace pixmora::imaging {

// Nearest neighbour by a whole factor: every source pixel becomes a factor x factor square.
// ARGB32 in and out; a null image when it cannot be had.
QImage enlarged(const QImage &picture, int factor);

// Writes a PNG through a temporary file that replaces `path` only once complete.
bool writePng(const QImage &image, const QString &path, QString &error);

} // namespace pixmora::imaging
