#pragma once

#include <QImage>
#include <QString>

namespace pixmora {

// A picture file read for the donor picture area. A file with alpha also fills the donor mask
// and keeps its alpha for a 32-bit row with alpha: all come from the same picture and are fitted
// by the same rule, so they stay one size.
struct DonorImport
{
    QImage picture;
    QImage mask; // null when the file has no alpha channel
    bool reduced = false;
    QImage alpha; // 8-bit grey, grey = alpha; null when the file has no alpha channel
};

// Reads path in any format Qt reads and fits it into limit (the donor picture area's setting).
// On failure returns false with the reason in error and leaves result untouched.
bool importDonorPicture(const QString &path, int limit, DonorImport *result, QString *error);

} // namespace pixmora
