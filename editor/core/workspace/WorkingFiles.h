#pragma once

#include <QImage>
#include <QString>

namespace pixmora {

// Writes a BMP in full or not at all: the old file stays when writing fails. A valid resolution
// (pels per metre across and down, 0 allowed) goes into the header instead of the image's own.
// Returns false and the reason in error on failure.
bool writeBmpFile(const QImage &image, const QString &path, QString *error, QSize resolution = QSize());

// Replaces target with a copy of source through a temporary file beside target, so a failed
// copy leaves an existing target as it was. Returns false and the reason in error on failure.
bool replaceFileWithCopy(const QString &source, const QString &target, QString *error);

} // namespace pixmora
