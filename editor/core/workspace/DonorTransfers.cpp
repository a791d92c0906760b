/*
 * Moves images between the main slots, the donor slots, the working files and files picked by the
 * user. Transfers into the main slots go through writeBack, which scales the donor to the selected
 * row's size, updates the slot and then the working file. Imports sort files by their first two
 * bytes and fill a donor slot, while saves leave the slots alone. The methods share the pictures,
 * table and selected row in m_context, and m_selection must move to the right row before a
 * write-back reads that row.
 */
#include "core/workspace/DonorTransfers.h"

#include "core/common/FileChooser.h"
#include "core/pictures/AlphaChannel.h"
#include "core/pictures/DonorImport.h"
#include "core/pictures/PictureFiles.h"
#include "core/pipeline/AlphaCompanions.h"
#include "core/pipeline/CommandFiles.h"
#include "core/pipeline/ListingParser.h"
#include "core/workspace/PixelTransfer.h"
#include "core/workspace/Selection.h"
#include "core/workspace/SizeStepper.h"
#include "core/workspace/WorkingFiles.h"
#include "core/workspace/WorkspaceContext.h"

#include <QFile>

#include <utility>

namespace pixmora {

DonorTransfers::DonorTransfers(WorkspaceContext &context, Selection &selection, SizeStepper &size)
    : m_context(context)
    , m_selection(selection)
    , m_size(size)
{ }

// ---------------------------------------------------------------- copies and write-backs

void DonorTransfers::copyToDonor(PictureSlot from, PictureSlot donor)
{
    // There is no null check here, unlike in the write-backs: an empty main slot is handed on as
    // it is.
    m_context.setPicture(donor, m_context.pictures.at(from));
}

void DonorTransfers::pictureToDonor()
{
    copyToDonor(PictureSlot::Picture, PictureSlot::DonorPicture);
}

void DonorTransfers::maskToDonor()
{
    copyToDonor(PictureSlot::Mask, PictureSlot::DonorMask);
}

void DonorTransfers::donorToPicture()
{
    // An empty donor has nothing to give: the working file stays as it is.
    if (m_context.pictures.donorPicture.isNull())
        return;
    // The selection may stand on the mask row of the pair. Moving it first makes selectedRow()
    // below give the picture row, so the picture never lands in the mask's file.
    m_selection.switchToPictureRow();
    const int i = m_context.selectedRow();
    if (i >= 0)
        writeBack(PictureSlot::DonorPicture, PictureSlot::Picture, i);
}

void DonorTransfers::donorToMask()
{
    if (m_context.pictures.donorMask.isNull())
        return;
    // This must come before switchToMaskRow, which uses up the halftone flag to choose between the
    // one-bit and the four-bit depth for the mask row. A donor with a grey such as (128, 128, 128)
    // therefore gets four bits.
    m_selection.checkMaskHalftones(m_context.pictures.donorMask);
    if (!m_selection.switchToMaskRow())
        return;
    // The row is read again because switchToMaskRow has just moved the selection. The size display
    // is refreshed only after a complete write-back.
    if (writeBack(PictureSlot::DonorMask, PictureSlot::Mask, m_context.selectedRow()))
        m_size.showSize();
}

// Returns true only when the slot, the working file and, for a picture, the alpha are all done;
// the unscaled copy is replaced last, so a failed write leaves the earlier one in place. Callers
// rule out a null donor beforehand.
bool DonorTransfers::writeBack(PictureSlot donor, PictureSlot main, int row)
{
    // The table decides the target size, not the donor: a 64 x 64 donor written to a 32 x 16 row
    // is squeezed to 32 x 16. A row with no area ends the request without a message.
    const QSize size = m_context.table.row(row).size;
    if (size.isEmpty())
        return false;
    const int width = size.width();
    const int height = size.height();
    const QImage &donorImage = m_context.pictures.at(donor);
    QImage image;
    if (m_context.pictures.at(main).isNull()) {
        // With no main image there is no format or palette to keep, so the null template gives a
        // 32-bit image.
        image = rescaledLike(QImage(), donorImage, width, height);
    } else {
        // The local copy detaches from the slot when it is drawn into, and it carries the format
        // and palette that the row already uses.
        image = m_context.pictures.at(main);
        drawScaledInto(image, donorImage, width, height);
    }
    m_context.setPicture(main, image);
    if (!m_context.writeWorkingFile(image, row))
        return false;
    // The alpha step relies on setPicture having run, because it takes its size from the main
    // picture. Masks skip it.
    if (donor == PictureSlot::DonorPicture && !writeDonorAlpha(row, width, height))
        return false;
    (main == PictureSlot::Picture ? m_context.pictures.unscaledPicture : m_context.pictures.unscaledMask) = image;
    return true;
}

// A row packed with alpha takes the donor's alpha with its picture, scaled by the same rule. A
// donor without alpha leaves the row's alpha as it was.
bool DonorTransfers::writeDonorAlpha(int row, int width, int height)
{
    const QImage &donorAlpha = m_context.pictures.donorAlpha;
    // Having nothing to do counts as success, so that writeBack goes on to store the unscaled
    // copy.
    if (donorAlpha.isNull() || !packsWithAlpha(m_context.table.row(row)))
        return true;
    const AlphaCompanions companions(m_context.folder);
    const QSize size = m_context.pictures.picture.size();
    QImage alpha = companions.read(row);
    // The stored alpha must match the picture pixel for pixel. One of another size, or a null
    // image from the read, is replaced by a fully opaque one before the donor's alpha is drawn in.
    if (alpha.size() != size)
        alpha = opaqueAlpha(size);
    drawScaledInto(alpha, donorAlpha, width, height);
    QString error;
    if (companions.write(row, alpha, &error))
        return true;
    m_context.view.showError(error);
    return false;
}

// ---------------------------------------------------------------- swap

void DonorTransfers::swapPictureAndMask()
{
    swapPair();
}

void DonorTransfers::swapPair()
{
    const int i = m_context.selectedRow();
    if (i < 0)
        return;
    BitmapTable &table = m_context.table;
    if (table.row(i).size.isEmpty())
        return;
    const PairRows pair = pairOf(i);
    // The mask index must also lie below lineCount, since being a valid table row alone does not
    // mean that the list has such a line.
    if (!table.isValidRow(pair.mask) || pair.mask >= m_context.lineCount)
        return; // a picture without a mask row has nothing to swap with
    Pictures &pictures = m_context.pictures;
    // Both images are needed, as each one is written to the other's working file.
    if (pictures.picture.isNull() || pictures.mask.isNull()) {
        m_context.view.showError(tr("Картинка или маска пары %1 не загружена").arg(pair.picture));
        return;
    }

    // Both images are held before either slot is set; otherwise the first setPicture would
    // overwrite the picture that the second one still needs.
    const QImage picture = pictures.picture;
    const QImage mask = pictures.mask;
    m_context.setPicture(PictureSlot::Picture, mask);
    m_context.setPicture(PictureSlot::Mask, picture);
    // The contents cross over: the old mask goes to the picture row's file and the old picture to
    // the mask row's file.
    if (!m_context.writeWorkingFile(mask, pair.picture) || !m_context.writeWorkingFile(picture, pair.mask))
        return;
    QString error;
    if (!AlphaCompanions(m_context.folder).swap(pair.picture, pair.mask, &error)) {
        m_context.view.showError(error);
        return;
    }

    // The row descriptions follow their images, so size, kind and depth still fit the file at each
    // index. Both list lines are then rebuilt, because listLine depends on the index as well as on
    // the row.
    std::swap(table.row(pair.picture), table.row(pair.mask));
    m_context.view.showListLine(pair.picture, listLine(table.row(pair.picture), pair.picture));
    m_context.view.showListLine(pair.mask, listLine(table.row(pair.mask), pair.mask));
    // The selection ends on the mask row whichever half of the pair was selected before.
    m_selection.selectQuietly(pair.mask);

    m_size.showSize();
    pictures.unscaledPicture = pictures.picture;
    pictures.unscaledMask = pictures.mask;
    // This reads both working files back and shows the depth of the newly selected row, so it has
    // to follow the file writes and the table swap.
    m_selection.showSelection();
}

// ---------------------------------------------------------------- picture import and export

void DonorTransfers::openDonor(PictureSlot donor, FileChooser &chooser, int limit)
{
    // A cancelled dialog gives an empty path, which importDonor ignores.
    importDonor(donor, chooser.openFileName(QString(), openPictureFilter()), limit);
}

void DonorTransfers::importDonor(PictureSlot donor, const QString &path, int limit)
{
    if (path.isEmpty() || !QFile::exists(path))
        return;
    const QString name = shortFileName(path);
    m_context.view.appendPanelLine(tr("\nЗагрузка %1").arg(name));
    // BMP files keep their own reader; every other format Qt reads goes through the picture import.
    QFile file(path);
    // The content decides, not the extension: a BMP named photo.png still goes to loadBmp. A file
    // that cannot be opened counts as not BMP, so importPicture gets to report the failure.
    const bool bmp = file.open(QIODevice::ReadOnly) && file.peek(2) == QByteArrayLiteral("BM");
    file.close();
    const bool loaded = bmp ? loadBmp(path, donor, limit) : importPicture(path, donor, limit);
    if (loaded)
        m_context.view.appendPanelLine(tr("%1 загружен").arg(name));
}

void DonorTransfers::reportFit(bool reduced, int limit)
{
    // Both %1 markers take the same number, so a limit of 100 reads as 100 х 100.
    if (reduced)
        m_context.view.appendPanelLine(tr("Автоуменьшение до %1 х %1").arg(limit));
    else
        m_context.view.appendPanelLine(tr("Размер не изменен"));
}

bool DonorTransfers::loadBmp(const QString &path, PictureSlot donor, int limit)
{
    QString error;
    const QImage loaded = readBmp(path, &error);
    if (loaded.isNull()) {
        m_context.view.showError(error);
        return false;
    }
    // The fit is reported before the slot is set, and a picture that is already small enough
    // passes through unchanged.
    const DonorLoad fitted = fitIntoDonor(loaded, limit);
    reportFit(fitted.reduced, limit);
    m_context.setPicture(donor, fitted.image);
    return true;
}

bool DonorTransfers::importPicture(const QString &path, PictureSlot donor, int limit)
{
    DonorImport imported;
    QString error;
    // Nothing is stored until the import succeeds, so a failed one leaves the donor slots as they
    // were.
    if (!importDonorPicture(path, limit, &imported, &error)) {
        m_context.view.showError(error);
        return false;
    }
    reportFit(imported.reduced, limit);
    if (donor == PictureSlot::DonorMask) {
        // A mask is read for its colours: transparency has no meaning there.
        m_context.setPicture(donor, imported.picture);
        return true;
    }
    m_context.setPicture(PictureSlot::DonorPicture, imported.picture);
    // The alpha is assigned even when it is null, so alpha from an earlier import does not stay
    // with a new picture. The donor mask is different: it is replaced only when the import brings
    // one.
    m_context.pictures.donorAlpha = imported.alpha;
    if (!imported.mask.isNull()) {
        m_context.setPicture(PictureSlot::DonorMask, imported.mask);
        m_context.view.appendPanelLine(tr("Маска взята из альфа-канала"));
    }
    return true;
}

void DonorTransfers::saveDonor(PictureSlot donor, FileChooser &chooser)
{
    const QString chosen = chooser.saveFileName(QString(), savePictureFilter());
    if (chosen.isEmpty())
        return;
    const PictureTarget picked = pictureSaveTarget(chosen);
    // PNG is written straight to its target. Everything else is saved as BMP by way of a temporary
    // file.
    if (picked.format == QByteArrayLiteral("png")) {
        savePng(donor, picked.path);
        return;
    }
    WorkspaceView &view = m_context.view;
    const QString target = bmpSaveTarget(chosen);
    const QString name = shortFileName(target);
    view.appendPanelLine(tr("\nСохраняю %1").arg(name));

    const QString temporary = m_context.folder.file(QStringLiteral("PictureSaverTemp.bmp"));
    // The guard is set up before the write, so each return below removes the temporary file,
    // including the one after a failed write.
    struct RemoveOnExit
    {
        QString path;
        ~RemoveOnExit() { QFile::remove(path); }
    } removeTemporary{temporary};

    const QImage &image = m_context.pictures.at(donor);
    // A null image skips the write, which leaves the absence of the temporary file to signal that
    // there is nothing to save.
    if (!image.isNull() && !m_context.writeFile(image, temporary))
        return;
    if (!QFile::exists(temporary)) {
        view.appendPanelLine(tr("Ошибка!"));
        view.appendPanelLine(tr("Нет картинки для сохранения"));
        return;
    }
    QString error;
    // The target is touched only once the whole bitmap has been written to the temporary file.
    if (replaceFileWithCopy(temporary, target, &error)) {
        view.appendPanelLine(tr("%1 сохранен").arg(name));
    } else {
        view.appendPanelLine(tr("Ошибка!"));
        view.appendPanelLine(tr("Не удалось записать %1: %2").arg(target, error));
    }
}

void DonorTransfers::savePng(PictureSlot donor, const QString &target)
{
    WorkspaceView &view = m_context.view;
    const QString name = shortFileName(target);
    view.appendPanelLine(tr("\nСохраняю %1").arg(name));
    const QImage &image = m_context.pictures.at(donor);
    // The check comes before any file work, so an empty donor slot leaves an existing target
    // alone.
    if (image.isNull()) {
        view.appendPanelLine(tr("Ошибка!"));
        view.appendPanelLine(tr("Нет картинки для сохранения"));
        return;
    }
    QString error;
    if (writePicture(image, target, QByteArrayLiteral("png"), &error)) {
        view.appendPanelLine(tr("%1 сохранен").arg(name));
    } else {
        view.appendPanelLine(tr("Ошибка!"));
        view.appendPanelLine(error);
    }
}

} // namespace pixmora
