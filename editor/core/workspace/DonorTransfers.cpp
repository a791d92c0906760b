#include "core/workspace/DonorTransfers.h"

#include "core/common/UserDialogs.h"
#include "core/pictures/AlphaChannel.h"
#include "core/pictures/DonorImport.h"
#include "core/pictures/PictureFiles.h"
#include "core/pipeline/AlphaCompanions.h"
#include "core/pipeline/CommandFiles.h"
#include "core/pipeline/FileOps.h"
#include "core/pipeline/ListingParser.h"
#include "core/workspace/Selection.h"
#include "core/workspace/SizeStepper.h"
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
    m_context.document.setPicture(donor, m_context.document.pictures().at(from));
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
    if (m_context.refusesChanges(tr("картинка не заменяется")))
        return;
    // An empty donor has nothing to give: the working file stays as it is.
    if (m_context.document.pictures().donorPicture.isNull())
        return;
    m_selection.switchToPictureRow();
    const int i = m_context.document.selectedRow();
    if (i >= 0)
        writeBack(PictureSlot::DonorPicture, PictureSlot::Picture, i);
}

void DonorTransfers::donorToMask()
{
    if (m_context.refusesChanges(tr("маска не заменяется")))
        return;
    if (m_context.document.pictures().donorMask.isNull())
        return;
    m_selection.checkMaskHalftones(m_context.document.pictures().donorMask);
    if (!m_selection.switchToMaskRow())
        return;
    if (writeBack(PictureSlot::DonorMask, PictureSlot::Mask, m_context.document.selectedRow()))
        m_size.showSize();
}

bool DonorTransfers::writeBack(PictureSlot donor, PictureSlot main, int row)
{
    const QSize size = m_context.document.table().row(row).size;
    if (size.isEmpty())
        return false;
    const int width = size.width();
    const int height = size.height();
    const QImage &donorImage = m_context.document.pictures().at(donor);
    QImage image;
    if (m_context.document.pictures().at(main).isNull()) {
        image = rescaledLike(QImage(), donorImage, width, height);
    } else {
        image = m_context.document.pictures().at(main);
        drawScaledInto(image, donorImage, width, height);
    }
    m_context.document.setPicture(main, image);
    if (!m_context.writeWorkingFile(image, row))
        return false;
    if (donor == PictureSlot::DonorPicture && !writeDonorAlpha(row, width, height))
        return false;
    (main == PictureSlot::Picture ? m_context.document.pictures().unscaledPicture : m_context.document.pictures().unscaledMask) = image;
    return true;
}

// A row packed with alpha takes the donor's alpha with its picture, scaled by the same rule. A
// donor without alpha leaves the row's alpha as it was.
bool DonorTransfers::writeDonorAlpha(int row, int width, int height)
{
    const QImage &donorAlpha = m_context.document.pictures().donorAlpha;
    if (donorAlpha.isNull() || !packsWithAlpha(m_context.document.table().row(row)))
        return true;
    const AlphaCompanions companions(m_context.document.folder());
    const QSize size = m_context.document.pictures().picture.size();
    QImage alpha = companions.read(row);
    if (alpha.size() != size)
        alpha = opaqueAlpha(size);
    drawScaledInto(alpha, donorAlpha, width, height);
    QString error;
    if (companions.write(row, alpha, &error))
        return true;
    m_context.fail(error);
    return false;
}

// ---------------------------------------------------------------- swap

void DonorTransfers::swapPictureAndMask()
{
    if (m_context.refusesChanges(tr("картинка и маска не меняются местами")))
        return;
    swapPair();
}

void DonorTransfers::swapPair()
{
    const int i = m_context.document.selectedRow();
    if (i < 0)
        return;
    BitmapTable &table = m_context.document.table();
    if (table.row(i).size.isEmpty())
        return;
    const PairRows pair = pairOf(i);
    if (!table.isValidRow(pair.mask) || pair.mask >= m_context.document.lineCount())
        return; // a picture without a mask row has nothing to swap with
    Pictures &pictures = m_context.document.pictures();
    if (pictures.picture.isNull() || pictures.mask.isNull()) {
        m_context.fail(tr("Картинка или маска пары %1 не загружена").arg(pair.picture));
        return;
    }

    const QImage picture = pictures.picture;
    const QImage mask = pictures.mask;
    m_context.document.setPicture(PictureSlot::Picture, mask);
    m_context.document.setPicture(PictureSlot::Mask, picture);
    if (!m_context.writeWorkingFile(mask, pair.picture) || !m_context.writeWorkingFile(picture, pair.mask))
        return;
    QString error;
    if (!AlphaCompanions(m_context.document.folder()).swap(pair.picture, pair.mask, &error)) {
        m_context.fail(error);
        return;
    }

    table.swapRows(pair.picture, pair.mask);
    m_context.document.refreshLine(pair.picture);
    m_context.document.refreshLine(pair.mask);
    m_selection.selectQuietly(pair.mask);

    m_size.showSize();
    pictures.unscaledPicture = pictures.picture;
    pictures.unscaledMask = pictures.mask;
    m_selection.showSelection();
}

// ---------------------------------------------------------------- picture import and export

void DonorTransfers::openDonorPicture()
{
    openDonor(PictureSlot::DonorPicture, m_context.options.maxDonorSize);
}

void DonorTransfers::openDonorMask()
{
    openDonor(PictureSlot::DonorMask, DonorAreaSide);
}

void DonorTransfers::saveDonorPicture()
{
    saveDonor(PictureSlot::DonorPicture);
}

void DonorTransfers::saveDonorMask()
{
    saveDonor(PictureSlot::DonorMask);
}

void DonorTransfers::importDonorPicture(const QString &path)
{
    importDonor(PictureSlot::DonorPicture, path, m_context.options.maxDonorSize);
}

void DonorTransfers::importDonorMask(const QString &path)
{
    importDonor(PictureSlot::DonorMask, path, DonorAreaSide);
}

void DonorTransfers::openDonor(PictureSlot donor, int limit)
{
    importDonor(donor, m_context.dialogs->openFileName(QString(), openPictureFilter(), QString()), limit);
}

void DonorTransfers::importDonor(PictureSlot donor, const QString &path, int limit)
{
    if (path.isEmpty() || !QFile::exists(path))
        return;
    const QString name = nameWithoutFolder(path);
    m_context.reporter.note(tr("\nЗагрузка %1").arg(name));
    // BMP files keep their own reader; every other format Qt reads goes through the picture import.
    QFile file(path);
    const bool bmp = file.open(QIODevice::ReadOnly) && file.peek(2) == QByteArrayLiteral("BM");
    file.close();
    const bool loaded = bmp ? loadBmp(path, donor, limit) : importPicture(path, donor, limit);
    if (loaded)
        m_context.reporter.note(tr("%1 загружен").arg(name));
}

void DonorTransfers::reportFit(bool reduced, int limit)
{
    if (reduced)
        m_context.reporter.note(tr("Автоуменьшение до %1 х %1").arg(limit));
    else
        m_context.reporter.note(tr("Размер не изменен"));
}

bool DonorTransfers::loadBmp(const QString &path, PictureSlot donor, int limit)
{
    QString error;
    const QImage loaded = readPicture(path, &error, QByteArrayLiteral("bmp"));
    if (loaded.isNull()) {
        m_context.fail(error);
        return false;
    }
    const FittedPicture fitted = fitIntoDonorArea(loaded, limit);
    reportFit(fitted.reduced, limit);
    m_context.document.setPicture(donor, fitted.image);
    return true;
}

bool DonorTransfers::importPicture(const QString &path, PictureSlot donor, int limit)
{
    DonorImport imported;
    QString error;
    if (!pixmora::importDonorPicture(path, limit, &imported, &error)) {
        m_context.fail(error);
        return false;
    }
    reportFit(imported.reduced, limit);
    if (donor == PictureSlot::DonorMask) {
        // A mask is read for its colours: transparency has no meaning there.
        m_context.document.setPicture(donor, imported.picture);
        return true;
    }
    m_context.document.setPicture(PictureSlot::DonorPicture, imported.picture);
    m_context.document.pictures().donorAlpha = imported.alpha;
    if (!imported.mask.isNull()) {
        m_context.document.setPicture(PictureSlot::DonorMask, imported.mask);
        m_context.reporter.note(tr("Маска взята из альфа-канала"));
    }
    return true;
}

void DonorTransfers::saveDonor(PictureSlot donor)
{
    const QString chosen = m_context.dialogs->saveFileName(QString(), savePictureFilter(), QString());
    if (chosen.isEmpty())
        return;
    const PictureTarget picked = pictureSaveTarget(chosen);
    if (picked.format == QByteArrayLiteral("png")) {
        savePng(donor, picked.path);
        return;
    }
    const QString &target = picked.path;
    const QString name = nameWithoutFolder(target);
    m_context.reporter.note(tr("\nСохраняю %1").arg(name));

    const QString temporary = m_context.document.folder().file(QStringLiteral("PictureSaverTemp.bmp"));
    struct RemoveOnExit
    {
        QString path;
        ~RemoveOnExit() { QFile::remove(path); }
    } removeTemporary{temporary};

    const QImage &image = m_context.document.pictures().at(donor);
    if (!image.isNull() && !m_context.writeFile(image, temporary))
        return;
    if (!QFile::exists(temporary)) {
        m_context.reporter.note(tr("Ошибка!"));
        m_context.reporter.note(tr("Нет картинки для сохранения"));
        return;
    }
    QString error;
    if (copyReplacing(temporary, target, &error)) {
        m_context.reporter.note(tr("%1 сохранен").arg(name));
    } else {
        m_context.reporter.note(tr("Ошибка!"));
        m_context.reporter.note(tr("Не удалось записать %1: %2").arg(target, error));
    }
}

void DonorTransfers::savePng(PictureSlot donor, const QString &target)
{
    const QString name = nameWithoutFolder(target);
    m_context.reporter.note(tr("\nСохраняю %1").arg(name));
    const QImage &image = m_context.document.pictures().at(donor);
    if (image.isNull()) {
        m_context.reporter.note(tr("Ошибка!"));
        m_context.reporter.note(tr("Нет картинки для сохранения"));
        return;
    }
    QString error;
    if (writePicture(image, target, QByteArrayLiteral("png"), &error)) {
        m_context.reporter.note(tr("%1 сохранен").arg(name));
    } else {
        m_context.reporter.note(tr("Ошибка!"));
        m_context.reporter.note(error);
    }
}

} // namespace pixmora
