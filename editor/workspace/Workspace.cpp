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
#include "shell/TForm1.h"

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

Workspace::Workspace(TForm1 &form)
    : QObject(&form)
    , m_form(form)
{
    connect(form.ListBox2, &QListWidget::currentRowChanged, this, [this] {
        if (!m_selectingFromCode)
            ListBox2Click();
    });
    // Checking a button runs the handler, whether the user or the code checked it.
    connect(form.DepthRadioButtons, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            RadioButtonAll1Click();
    });
    connect(form.SpeedButton1, &QAbstractButton::clicked, this, &Workspace::SpeedButton1Click);
    connect(form.SpeedButton2, &QAbstractButton::clicked, this, &Workspace::SpeedButton2Click);
    connect(form.SpeedButton3, &QAbstractButton::clicked, this, &Workspace::SpeedButton3Click);
    connect(form.SpeedButton4, &QAbstractButton::clicked, this, &Workspace::SpeedButton4Click);
    connect(form.SpeedButton5, &QAbstractButton::clicked, this, &Workspace::SpeedButton5Click);
    connect(form.Picture2, &QAction::triggered, this, &Workspace::Picture2Click);
    connect(form.Mask2, &QAction::triggered, this, &Workspace::Mask2Click);
    connect(form.Picture1, &QAction::triggered, this, &Workspace::Picture1Click);
    connect(form.Mask1, &QAction::triggered, this, &Workspace::Mask1Click);
    connect(form.SizeButtons, &QButtonGroup::idPressed, this, &Workspace::ButtonPikselSizeChangeMouseDown);
    connect(form.SizeButtons, &QButtonGroup::idReleased, this, [this] { ButtonPikselSizeChangeMouseUp(); });
    connect(form.Timer4, &QTimer::timeout, this, &Workspace::Timer4Timer);
    connect(&form, &TForm1::activated, this, [this] { MaskHasHalftones = 0; });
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
    const int row = m_form.ListBox2->currentRow();
    return m_form.bitmapTable().isValidRow(row + 1) ? row : -1;
}

void Workspace::selectQuietly(int row)
{
    const bool wasQuiet = std::exchange(m_selectingFromCode, true);
    m_form.ListBox2->setCurrentRow(row);
    m_selectingFromCode = wasQuiet;
}

void Workspace::rebuildLine(int row)
{
    if (QListWidgetItem *item = m_form.ListBox2->item(row))
        item->setText(listLine(m_form.bitmapTable().row(row + 1), row + 1));
}

QString Workspace::workingFile(int row) const
{
    return m_form.programFolder().pictureTempFile(row);
}

// ---------------------------------------------------------------- selection and depth

void Workspace::ListBox2Click()
{
    guarded([this] { showSelection(); });
}

void Workspace::showSelection()
{
    const int i = selectedRow();
    if (i < 0)
        return;
    if (const std::optional<int> number = depthButtonFor(m_form.bitmapTable().row(i + 1)))
        DepthButtonNumber = *number;
    if (DepthButtonNumber != 0) {
        QAbstractButton *button = m_form.DepthRadioButtons->button(DepthButtonNumber);
        if (!button->isChecked())
            button->setChecked(true);
    }

    const PairRows pair = pairOf(i);
    m_form.BitmapPictureIkon->setImage(readWorkingFile(workingFile(pair.picture)));
    // A picture without a mask row keeps the mask shown before.
    if (QFile::exists(workingFile(pair.mask)))
        m_form.BitmapPictureMask->setImage(readWorkingFile(workingFile(pair.mask)));

    m_form.GroupBox1->setTitle(depthGroupCaption(i));
    showSize();
    copyArea(m_form.BitmapPictureIkon, m_form.BitmapPictureIkon0);
    copyArea(m_form.BitmapPictureMask, m_form.BitmapPictureMask0);
}

void Workspace::RadioButtonAll1Click()
{
    guarded([this] { storeCheckedDepth(); });
}

void Workspace::storeCheckedDepth()
{
    const int i = selectedRow();
    const int number = m_form.DepthRadioButtons->checkedId();
    if (i < 0 || number < 1)
        return;
    DepthButtonNumber = number;
    BitmapRow &row = m_form.bitmapTable().row(i + 1);
    const BitmapRow before = row;
    const DepthChoice &choice = depthChoice(number);
    row.kind = QString::fromLatin1(choice.kind);
    row.depth = QString::fromLatin1(choice.depth);
    // A change of kind alone shows in the line too.
    if (row.depth != before.depth || row.kind != before.kind)
        rebuildLine(i);
}

void Workspace::CheckBitMasks()
{
    if (hasHalftones(m_form.BitmapPictureDonorMask->image()))
        MaskHasHalftones = 1;
}

void Workspace::AutoswitchingBitMasks()
{
    guarded([this] { switchToMaskRow(); });
}

bool Workspace::switchToMaskRow()
{
    const bool halftones = MaskHasHalftones == 1;
    MaskHasHalftones = 0;
    const int i = selectedRow();
    if (i < 0)
        return false;
    const int mask = pairOf(i).mask;
    if (!m_form.bitmapTable().isValidRow(mask + 1) || mask >= m_form.ListBox2->count())
        return false; // a picture without a mask row: its own depth must stay
    selectQuietly(mask);
    QAbstractButton *button = m_form.DepthRadioButtons->button(halftones ? 3 : 1);
    // The mask row gets the depth also when the button is checked already, so a grey mask is
    // never packed at one bit.
    if (button->isChecked())
        storeCheckedDepth();
    else
        button->setChecked(true);
    return true;
}

void Workspace::AutoswitchingBitIkon()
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

void Workspace::SpeedButton1Click()
{
    copyArea(m_form.BitmapPictureIkon, m_form.BitmapPictureDonorIkon);
}

void Workspace::SpeedButton3Click()
{
    copyArea(m_form.BitmapPictureMask, m_form.BitmapPictureDonorMask);
}

void Workspace::SpeedButton2Click()
{
    guarded([this] {
        // An empty donor has nothing to give: the working file stays as it is.
        if (m_form.BitmapPictureDonorIkon->isEmpty())
            return;
        switchToPictureRow();
        const int i = selectedRow();
        if (i >= 0)
            writeBack(m_form.BitmapPictureDonorIkon, m_form.BitmapPictureIkon, m_form.BitmapPictureIkon0, i);
    });
}

void Workspace::SpeedButton4Click()
{
    guarded([this] {
        if (m_form.BitmapPictureDonorMask->isEmpty())
            return;
        CheckBitMasks();
        if (!switchToMaskRow())
            return;
        if (writeBack(m_form.BitmapPictureDonorMask, m_form.BitmapPictureMask, m_form.BitmapPictureMask0,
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

void Workspace::SpeedButton5Click()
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
    if (!table.isValidRow(pair.mask + 1) || pair.mask >= m_form.ListBox2->count())
        return; // a picture without a mask row has nothing to swap with
    if (m_form.BitmapPictureIkon->isEmpty() || m_form.BitmapPictureMask->isEmpty())
        throw HandlerError(QStringLiteral("Картинка или маска пары %1 не загружена").arg(pair.picture));

    const QImage picture = m_form.BitmapPictureIkon->image();
    const QImage mask = m_form.BitmapPictureMask->image();
    m_form.BitmapPictureIkon->setImage(mask);
    m_form.BitmapPictureMask->setImage(picture);
    writeBmpFile(mask, workingFile(pair.picture));
    writeBmpFile(picture, workingFile(pair.mask));

    std::swap(table.row(pair.picture + 1), table.row(pair.mask + 1));
    rebuildLine(pair.picture);
    rebuildLine(pair.mask);
    selectQuietly(pair.mask);

    showSize();
    copyArea(m_form.BitmapPictureIkon, m_form.BitmapPictureIkon0);
    copyArea(m_form.BitmapPictureMask, m_form.BitmapPictureMask0);
    showSelection();
}

// ---------------------------------------------------------------- BMP import and export

void Workspace::Picture2Click()
{
    guarded([this] { loadDonor(m_form.BitmapPictureDonorIkon, m_form.MaxDonorSize); });
}

void Workspace::Mask2Click()
{
    guarded([this] { loadDonor(m_form.BitmapPictureDonorMask, DonorAreaSide); });
}

void Workspace::loadDonor(ImageArea *donor, int limit)
{
    const QString path = m_form.fileDialogs().openFileName(&m_form, QString(), TForm1::pictureFilter());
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

void Workspace::Picture1Click()
{
    guarded([this] { saveDonor(m_form.BitmapPictureDonorIkon); });
}

void Workspace::Mask1Click()
{
    guarded([this] { saveDonor(m_form.BitmapPictureDonorMask); });
}

void Workspace::saveDonor(const ImageArea *donor)
{
    const QString chosen = m_form.fileDialogs().saveFileName(&m_form, QString(), TForm1::pictureFilter());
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

void Workspace::WorkWithSizeImage()
{
    guarded([this] { showSize(); });
}

void Workspace::showSize()
{
    const int i = selectedRow();
    if (i < 0)
        return;
    const BitmapRow &row = m_form.bitmapTable().row(i + 1);
    CurrentWidth = decimalValue(row.width);
    CurrentHeight = decimalValue(row.height);
    m_form.LabelPikselSizeX->setText(sizeLabelText(CurrentWidth));
    m_form.LabelPikselSizeY->setText(sizeLabelText(CurrentHeight));
}

void Workspace::ConditionSizeImage()
{
    const int i = selectedRow();
    if (i < 0)
        return;
    const SideSizes next = applySizeStep(SizeButtonTag, {CurrentWidth, CurrentHeight});
    CurrentWidth = next.width;
    CurrentHeight = next.height;
    BitmapRow &row = m_form.bitmapTable().row(i + 1);
    row.width = QString::number(CurrentWidth);
    row.height = QString::number(CurrentHeight);
}

void Workspace::ButtonPikselSizeChangeMouseDown(int tag)
{
    guarded([this, tag] {
        if (selectedRow() < 0)
            return;
        SizeButtonTag = tag;
        // Start from the selected row's own size: a write-back may have moved the selection
        // without refreshing the display.
        showSize();
        ConditionSizeImage();
        showSize();
        m_sizeHeld = true;
        m_form.Timer4->start();
    });
}

void Workspace::Timer4Timer()
{
    guarded([this] {
        if (selectedRow() < 0) {
            m_form.Timer4->stop();
            return;
        }
        try {
            ConditionSizeImage();
            showSize();
        } catch (const HandlerError &) {
            m_form.Timer4->stop(); // one error box, not one every tick
            m_sizeHeld = false;
            throw;
        }
    });
}

void Workspace::ButtonPikselSizeChangeMouseUp()
{
    guarded([this] {
        m_form.Timer4->stop();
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
    ImageArea *main = picture ? m_form.BitmapPictureIkon : m_form.BitmapPictureMask;
    const ImageArea *hiddenCopy = picture ? m_form.BitmapPictureIkon0 : m_form.BitmapPictureMask0;
    // Always from the hidden copy, so repeated changes never scale an earlier rescale.
    const QImage image = rescaledLike(main->image(), hiddenCopy->image(), CurrentWidth, CurrentHeight);
    main->setImage(image);
    writeBmpFile(image, workingFile(i));
}

} // namespace pixmora
