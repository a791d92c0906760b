#include "core/pipeline/AlphaCompanions.h"

#include "core/pictures/AlphaChannel.h"
#include "core/pictures/PictureFiles.h"
#include "core/pipeline/CommandFiles.h"

#include <QFile>
#include <QImageReader>

namespace pixmora {

AlphaCompanions::AlphaCompanions(const ProgramFolder &folder)
    : m_folder(folder)
{ }

QString AlphaCompanions::path(int row) const
{
    return m_folder.alphaCompanionFile(row);
}

QImage AlphaCompanions::read(int row) const
{
    if (!QFile::exists(path(row)))
        return {};
    QImageReader reader(path(row), "bmp");
    return alphaFromBitmap(reader.read());
}

bool AlphaCompanions::write(int row, const QImage &alpha, QString *error) const
{
    return writePicture(alphaBitmap(alpha), path(row), QByteArrayLiteral("bmp"), error);
}

bool AlphaCompanions::swap(int first, int second, QString *error) const
{
    const QImage firstAlpha = read(first);
    const QImage secondAlpha = read(second);
    // A row left without a companion must not keep its old one.
    const auto place = [this, error](int row, const QImage &alpha) {
        if (!alpha.isNull())
            return write(row, alpha, error);
        QFile::remove(path(row));
        return true;
    };
    return place(first, secondAlpha) && place(second, firstAlpha);
}

bool AlphaCompanions::prepareForPack(const BitmapTable &table, QString *error) const
{
    for (int row = 0; row < table.count(); ++row) {
        if (packsWithAlpha(table.row(row)) && !prepareRow(row, error))
            return false;
    }
    return true;
}

bool AlphaCompanions::prepareRow(int row, QString *error) const
{
    // Without its picture the row cannot be packed anyway; bmconv says so.
    const QSize size = QImageReader(m_folder.pictureTempFile(row), "bmp").size();
    if (!size.isValid())
        return true;
    const QImage alpha = read(row);
    if (alpha.size() == size)
        return true;
    const QImage fitted = alpha.isNull() ? opaqueAlpha(size) : replicatePixels(alpha, size.width(), size.height());
    return write(row, fitted, error);
}

} // namespace pixmora
