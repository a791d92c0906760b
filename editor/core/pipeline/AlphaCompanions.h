#pragma once

#include "core/common/BitmapTable.h"
#include "core/common/ProgramFolder.h"

#include <QImage>
#include <QString>

namespace pixmora {

// The alpha channels of the rows packed with alpha, each in its companion file beside the row's
// working picture. An alpha channel here is an 8-bit grey image, grey = alpha (255 opaque).
class AlphaCompanions
{
public:
    explicit AlphaCompanions(const ProgramFolder &folder);

    QString path(int row) const;
    // The row's alpha channel; null when the row has no companion or it cannot be read.
    QImage read(int row) const;
    bool write(int row, const QImage &alpha, QString *error) const;
    // The two rows exchange their companions, also when only one of them has one.
    bool swap(int first, int second, QString *error) const;

    // Before a pack: every row packed with alpha gets a companion of its picture's size. A row
    // without one (switched to 32 bits with alpha) gets an opaque one; one of another size (the
    // row's size changed) is stretched to the picture's size as the picture was.
    bool prepareForPack(const BitmapTable &table, QString *error) const;

private:
    bool prepareRow(int row, QString *error) const;

    ProgramFolder m_folder;
};

} // namespace pixmora
