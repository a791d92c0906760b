#include "workspace/Workspace.h"

#include "core/common/BitmapTable.h"
#include "core/pipeline/ListingParser.h"
#include "core/workspace/HandlerError.h"
#include "core/workspace/PixelTransfer.h"
#include "core/workspace/WorkingFiles.h"
#include "core/workspace/WorkspaceRules.h"
#include "platform/ErrorBox.h"
#include "platform/FileDialogs.h"
#include "shell/ImageArea.h"
#include "shell/MainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QToolButton>

#include <utility>

namespace pixmora {

namespace {

QImage readWorkingFile(const QString &path)
{
    QString error;
    QImage image = readBmp(path, &error);
    if (image.isNull())
        throw HandlerError(error);
    return image;
}

void copyArea(const ImageArea *from, ImageArea *to)
{
    if (from->isEmpty())
        to->clear();
    else
        to->setImage(from->image());
}

} // namespace

Workspace::Workspace(MainWindow &form)
    : QObject(&form)
    , m_form(form)
{
    connect(form.bitmapList, &QListWidget::currentRowChanged, this, [this] {
        if (!m_selectingFromCode)
            onBitmapChosen();
    });
    // Checking a button runs the handler, whether the user or the code checked it.
    connect(form.depthButtons, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            onDepthChosen();
    });
    connect(form.pictureToDonorButton, &QAbstractButton::clicked, this, &Workspace::pictureToDonor);
    connect(form.donorToPictureButton, &QAbstractButton::clicked, this, &Workspace::donorToPicture);
    connect(form.maskToDonorButton, &QAbstractButton::clicked, this, &Workspace::maskToDonor);
    connect(form.donorToMaskButton, &QAbstractButton::clicked, this, &Workspace::donorToMask);
    connect(form.swapPictureAndMaskButton, &QAbstractButton::clicked, this, &Workspace::swapPictureAndMask);
    connect(form.openPictureAction, &QAction::triggered, this, &Workspace::openDonorPicture);
    connect(form.openMaskAction, &QAction::triggered, this, &Workspace::openDonorMask);
    connect(form.savePictureAction, &QAction::triggered, this, &Workspace::saveDonorPicture);
    connect(form.saveMaskAction, &QAction::triggered, this, &Workspace::saveDonorMask);
    connect(form.sizeStepButtons, &QButtonGroup::idPressed, this, &Workspace::onSizeButtonPressed);
    connect(form.sizeStepButtons, &QButtonGroup::idReleased, this, [this] { onSizeButtonReleased(); });
    connect(form.sizeRepeatTimer, &QTimer::timeout, this, &Workspace::onSizeRepeat);
    connect(&form, &MainWindow::activated, this, [this] { m_maskHasHalftones = 0; });
}

// ---------------------------------------------------------------- common

void Workspace::guarded(const std::function<void()> &work)
{
    try {
        work();
    } catch (const HandlerError &error) {
        ErrorBox::show(&m_form, error.message());
    }
}

int Workspace::selectedRow() const
{
    const int row = m_form.bitmapList->currentRow();
    return m_form.bitmapTable().isValidRow(row + 1) ? row : -1;
}

void Workspace::selectQuietly(int row)
{
    const bool wasQuiet = std::exchange(m_selectingFromCode, true);
    m_form.bitmapList->setCurrentRow(row);
    m_selectingFromCode = wasQuiet;
}

void Workspace::rebuildLine(int row)
{
    if (QListWidgetItem *item = m_form.bitmapList->item(row))
        item->setText(listLine(m_form.bitmapTable().row(row + 1), row + 1));
}

QString Workspace::workingFile(int row) const
{
    return m_form.programFolder().pictureTempFile(row);
}

// ---------------------------------------------------------------- selection and depth

void Workspace::onBitmapChosen()
{
    guarded([this] { showSelection(); });
}

void Workspace::showSelection()
{
    const int i = selectedRow();
    if (i < 0)
        return;
    if (const std::optional<int> number = depthButtonFor(m_form.bitmapTable().row(i + 1)))
        m_depthButtonNumber = *number;
    if (m_depthButtonNumber != 0) {
        QAbstractButton *button = m_form.depthButtons->button(m_depthButtonNumber);
        if (!button->isChecked())
            button->setChecked(true);
    }

    const PairRows pair = pairOf(i);
    m_form.pictureArea->setImage(readWorkingFile(workingFile(pair.picture)));
    // A picture without a mask row keeps the mask shown before.
    if (QFile::exists(workingFile(pair.mask)))
        m_form.maskArea->setImage(readWorkingFile(workingFile(pair.mask)));

    m_form.depthBox->setTitle(depthGroupCaption(i));
    showSize();
    copyArea(m_form.pictureArea, m_form.unscaledPictureArea);
    copyArea(m_form.maskArea, m_form.unscaledMaskArea);
}

void Workspace::onDepthChosen()
{
    guarded([this] { storeCheckedDepth(); });
}

void Workspace::storeCheckedDepth()
{
    const int i = selectedRow();
    const int number = m_form.depthButtons->checkedId();
    if (i < 0 || number < 1)
        return;
    m_depthButtonNumber = number;
    BitmapRow &row = m_form.bitmapTable().row(i + 1);
    const BitmapRow before = row;
    const DepthChoice &choice = depthChoice(number);
    row.kind = QString::fromLatin1(choice.kind);
    row.depth = QString::fromLatin1(choice.depth);
    // A change of kind alone shows in the line too.
    if (row.depth != before.depth || row.kind != before.kind)
        rebuildLine(i);
}

void Workspace::checkBitMasks()
{
    if (hasHalftones(m_form.donorMaskArea->image()))
        m_maskHasHalftones = 1;
}

void Workspace::autoswitchingBitMasks()
{
    guarded([this] { switchToMaskRow(); });
}

bool Workspace::switchToMaskRow()
{
    const bool halftones = m_maskHasHalftones == 1;
    m_maskHasHalftones = 0;
    const int i = selectedRow();
    if (i < 0)
        return false;
    const int mask = pairOf(i).mask;
    if (!m_form.bitmapTable().isValidRow(mask + 1) || mask >= m_form.bitmapList->count())
        return false; // a picture without a mask row: its own depth must stay
    selectQuietly(mask);
    QAbstractButton *button = m_form.depthButtons->button(halftones ? 3 : 1);
    // The mask row gets the depth also when the button is checked already, so a grey mask is
    // never packed at one bit.
    if (button->isChecked())
        storeCheckedDepth();
    else
        button->setChecked(true);
    return true;
}

void Workspace::autoswitchingBitIcon()
{
    switchToPictureRow();
}

void Workspace::switchToPictureRow()
{
    const int i = selectedRow();
    if (i >= 0)
        selectQuietly(pairOf(i).picture);
}

// ---------------------------------------------------------------- transfers

void Workspace::pictureToDonor()
{
    copyArea(m_form.pictureArea, m_form.donorPictureArea);
}

void Workspace::maskToDonor()
{
    copyArea(m_form.maskArea, m_form.donorMaskArea);
}

void Workspace::donorToPicture()
{
    guarded([this] {
        // An empty donor has nothing to give: the working file stays as it is.
        if (m_form.donorPictureArea->isEmpty())
            return;
        switchToPictureRow();
        const int i = selectedRow();
        if (i >= 0)
            writeBack(m_form.donorPictureArea, m_form.pictureArea, m_form.unscaledPictureArea, i);
    });
}

void Workspace::donorToMask()
{
    guarded([this] {
        if (m_form.donorMaskArea->isEmpty())
            return;
        checkBitMasks();
        if (!switchToMaskRow())
            return;
        if (writeBack(m_form.donorMaskArea, m_form.maskArea, m_form.unscaledMaskArea,
                      selectedRow()))
            showSize();
    });
}

bool Workspace::writeBack(ImageArea *donor, ImageArea *main, ImageArea *hiddenCopy, int row)
{
    const BitmapRow &texts = m_form.bitmapTable().row(row + 1);
    if (texts.width.isEmpty() || texts.height.isEmpty())
        return false;
    const int width = decimalValue(texts.width);
    const int height = decimalValue(texts.height);
    QImage image;
    if (main->isEmpty()) {
        image = rescaledLike(QImage(), donor->image(), width, height);
    } else {
        image = main->image();
        drawScaledInto(image, donor->image(), width, height);
    }
    main->setImage(image);
    writeBmpFile(image, workingFile(row));
    hiddenCopy->setImage(image);
    return true;
}

void Workspace::swapPictureAndMask()
{
    guarded([this] { swapPair(); });
}

void Workspace::swapPair()
{
    const int i = selectedRow();
    if (i < 0)
        return;
    BitmapTable &table = m_form.bitmapTable();
    if (table.row(i + 1).width.isEmpty() || table.row(i + 1).height.isEmpty())
        return;
    const PairRows pair = pairOf(i);
    if (!table.isValidRow(pair.mask + 1) || pair.mask >= m_form.bitmapList->count())
        return; // a picture without a mask row has nothing to swap with
    if (m_form.pictureArea->isEmpty() || m_form.maskArea->isEmpty())
        throw HandlerError(QStringLiteral("Картинка или маска пары %1 не загружена").arg(pair.picture));

    const QImage picture = m_form.pictureArea->image();
    const QImage mask = m_form.maskArea->image();
    m_form.pictureArea->setImage(mask);
    m_form.maskArea->setImage(picture);
    writeBmpFile(mask, workingFile(pair.picture));
    writeBmpFile(picture, workingFile(pair.mask));

    std::swap(table.row(pair.picture + 1), table.row(pair.mask + 1));
    rebuildLine(pair.picture);
    rebuildLine(pair.mask);
    selectQuietly(pair.mask);

    showSize();
    copyArea(m_form.pictureArea, m_form.unscaledPictureArea);
    copyArea(m_form.maskArea, m_form.unscaledMaskArea);
    showSelection();
}

// ---------------------------------------------------------------- BMP import and export

void Workspace::openDonorPicture()
{
    guarded([this] { loadDonor(m_form.donorPictureArea, m_form.maxDonorSize); });
}

void Workspace::openDonorMask()
{
    guarded([this] { loadDonor(m_form.donorMaskArea, DonorAreaSide); });
}

void Workspace::loadDonor(ImageArea *donor, int limit)
{
    const QString path = m_form.fileDialogs().openFileName(&m_form, QString(), MainWindow::pictureFilter());
    if (path.isEmpty() || !QFile::exists(path))
        return;
    const QString name = shortFileName(path);
    m_form.appendPanelLine(QStringLiteral("\nЗагрузка ") + name);
    QString error;
    const QImage loaded = readBmp(path, &error);
    if (loaded.isNull())
        throw HandlerError(error);
    const DonorLoad fitted = fitIntoDonor(loaded, limit);
    if (fitted.reduced)
        m_form.appendPanelLine(QStringLiteral("Автоуменьшение до %1 х %1").arg(limit));
    else
        m_form.appendPanelLine(QStringLiteral("Размер не изменен"));
    donor->setImage(fitted.image);
    m_form.appendPanelLine(name + QStringLiteral(" загружен"));
}

void Workspace::saveDonorPicture()
{
    guarded([this] { saveDonor(m_form.donorPictureArea); });
}

void Workspace::saveDonorMask()
{
    guarded([this] { saveDonor(m_form.donorMaskArea); });
}

void Workspace::saveDonor(const ImageArea *donor)
{
    const QString chosen = m_form.fileDialogs().saveFileName(&m_form, QString(), MainWindow::pictureFilter());
    if (chosen.isEmpty())
        return;
    const QString target = bmpSaveTarget(chosen);
    const QString name = shortFileName(target);
    m_form.appendPanelLine(QStringLiteral("\nСохраняю ") + name);

    const QString temporary = m_form.programFolder().file(QStringLiteral("PictureSaverTemp.bmp"));
    struct RemoveOnExit
    {
        QString path;
        ~RemoveOnExit() { QFile::remove(path); }
    } removeTemporary{temporary};

    if (!donor->isEmpty())
        writeBmpFile(donor->image(), temporary);
    if (!QFile::exists(temporary)) {
        m_form.appendPanelLine(QStringLiteral("Ошибка!"));
        m_form.appendPanelLine(QStringLiteral("Нет картинки для сохранения"));
        return;
    }
    QString error;
    if (replaceFileWithCopy(temporary, target, &error)) {
        m_form.appendPanelLine(name + QStringLiteral(" сохранен"));
    } else {
        m_form.appendPanelLine(QStringLiteral("Ошибка!"));
        m_form.appendPanelLine(QStringLiteral("Не удалось записать ") + target + QStringLiteral(": ") + error);
    }
}

// ---------------------------------------------------------------- size

void Workspace::workWithSizeImage()
{
    guarded([this] { showSize(); });
}

void Workspace::showSize()
{
    const int i = selectedRow();
    if (i < 0)
        return;
    const BitmapRow &row = m_form.bitmapTable().row(i + 1);
    m_currentWidth = decimalValue(row.width);
    m_currentHeight = decimalValue(row.height);
    m_form.widthLabel->setText(sizeLabelText(m_currentWidth));
    m_form.heightLabel->setText(sizeLabelText(m_currentHeight));
}

void Workspace::conditionSizeImage()
{
    const int i = selectedRow();
    if (i < 0)
        return;
    const SideSizes next = applySizeStep(m_sizeStep, {m_currentWidth, m_currentHeight});
    m_currentWidth = next.width;
    m_currentHeight = next.height;
    BitmapRow &row = m_form.bitmapTable().row(i + 1);
    row.width = QString::number(m_currentWidth);
    row.height = QString::number(m_currentHeight);
}

void Workspace::onSizeButtonPressed(int tag)
{
    guarded([this, tag] {
        if (selectedRow() < 0)
            return;
        m_sizeStep = tag;
        // Start from the selected row's own size: a write-back may have moved the selection
        // without refreshing the display.
        showSize();
        conditionSizeImage();
        showSize();
        m_sizeHeld = true;
        m_form.sizeRepeatTimer->start();
    });
}

void Workspace::onSizeRepeat()
{
    guarded([this] {
        if (selectedRow() < 0) {
            m_form.sizeRepeatTimer->stop();
            return;
        }
        try {
            conditionSizeImage();
            showSize();
        } catch (const HandlerError &) {
            m_form.sizeRepeatTimer->stop(); // one error box, not one every tick
            m_sizeHeld = false;
            throw;
        }
    });
}

void Workspace::onSizeButtonReleased()
{
    guarded([this] {
        m_form.sizeRepeatTimer->stop();
        // A press that failed has changed nothing, so there is nothing to apply.
        if (!std::exchange(m_sizeHeld, false))
            return;
        const int i = selectedRow();
        if (i < 0)
            return;
        rebuildLine(i);
        applySizeChange();
    });
}

void Workspace::applySizeChange()
{
    const int i = selectedRow();
    const bool picture = i % 2 == 0;
    ImageArea *main = picture ? m_form.pictureArea : m_form.maskArea;
    const ImageArea *hiddenCopy = picture ? m_form.unscaledPictureArea : m_form.unscaledMaskArea;
    // Always from the hidden copy, so repeated changes never scale an earlier rescale.
    const QImage image = rescaledLike(main->image(), hiddenCopy->image(), m_currentWidth, m_currentHeight);
    main->setImage(image);
    writeBmpFile(image, workingFile(i));
}

} // namespace pixmora
