#include "core/workspace/Selection.h"

#include "core/pipeline/ListingParser.h"
#include "core/pictures/PairImages.h"
#include "core/pictures/PictureFiles.h"
#include "core/scalable/ScalableIcons.h"
#include "core/workspace/SizeStepper.h"
#include "core/workspace/WorkspaceContext.h"

#include <QFile>

namespace pixmora {

Selection::Selection(WorkspaceContext &context, SizeStepper &size)
    : m_context(context)
    , m_size(size)
{
    connect(&context.document, &IconDocument::linesReplaced, this, [this] { m_depthButtonNumber = 0; });
    // Vector icons are drawn anew at the size the size box settles on.
    connect(&context.document, &IconDocument::drawnSizeChanged, this, &Selection::showSelection);
}

int Selection::checkedDepth() const
{
    return m_context.document.shownDepth();
}

void Selection::choose(int line)
{
    m_context.document.selectLine(line);
    showSelection();
}

void Selection::selectQuietly(int line)
{
    m_context.document.selectLine(line);
    // The caption and the checked depth describe the highlighted row, as after a choice.
    const int i = m_context.document.selectedRow();
    if (i < 0)
        return;
    m_context.document.showDepthCaption(depthGroupCaption(i));
    if (const std::optional<Depth> depth = depthButtonFor(m_context.document.table().row(i))) {
        m_depthButtonNumber = static_cast<int>(*depth);
        check(*depth);
    }
}

void Selection::showSelection()
{
    const int i = m_context.document.selectedRow();
    if (i < 0)
        return;
    if (const std::optional<Depth> depth = depthButtonFor(m_context.document.table().row(i)))
        m_depthButtonNumber = static_cast<int>(*depth);
    if (m_depthButtonNumber != 0)
        check(static_cast<Depth>(m_depthButtonNumber));

    const PairRows pair = pairOf(i);
    if (m_context.document.scalableIcons()) {
        showIcon(ScalableIcons::iconOfRow(i));
    } else {
        if (!showWorkingFile(PictureSlot::Picture, pair.picture))
            return;
        // A picture without a mask row keeps the mask shown before.
        if (QFile::exists(m_context.document.workingFile(pair.mask)) && !showWorkingFile(PictureSlot::Mask, pair.mask))
            return;
    }

    m_context.document.showDepthCaption(depthGroupCaption(i));
    m_size.showSize();
    m_context.document.pictures().unscaledPicture = m_context.document.pictures().picture;
    m_context.document.pictures().unscaledMask = m_context.document.pictures().mask;
}

bool Selection::showWorkingFile(PictureSlot slot, int row)
{
    QString error;
    const QImage image = readPicture(m_context.document.workingFile(row), &error, QByteArrayLiteral("bmp"));
    if (image.isNull()) {
        m_context.fail(error);
        return false;
    }
    m_context.document.setPicture(slot, image);
    return true;
}

// An icon of a scalable icon file: drawn, not read from a working file. One that cannot be shown
// leaves both areas empty and says why in the panel, as a list line says it is unreadable.
void Selection::showIcon(int icon)
{
    QString error;
    const PicturePair pair = m_context.document.scalableIcons()->pair(icon, m_context.document.drawnSize(), &error);
    m_context.document.setPicture(PictureSlot::Picture, pair.picture);
    m_context.document.setPicture(PictureSlot::Mask, pair.mask);
    if (pair.picture.isNull())
        m_context.reporter.note(tr("Иконка %1: %2").arg(QString::number(icon + 1), error));
}

// Checking a button that is not checked yet stores its depth, whoever checked it.
void Selection::check(Depth depth)
{
    if (checkedDepth() == static_cast<int>(depth))
        return;
    m_context.document.showDepth(depth);
    storeCheckedDepth();
}

void Selection::chooseDepth(Depth depth)
{
    if (m_context.refusesChanges(tr("глубина не меняется"))) {
        // The button the user checked goes back to the row's own depth.
        if (m_depthButtonNumber != 0)
            m_context.document.showDepth(static_cast<Depth>(m_depthButtonNumber));
        return;
    }
    check(depth);
}

void Selection::storeCheckedDepth()
{
    const int i = m_context.document.selectedRow();
    const int number = checkedDepth();
    // A read-only file only shows its depths.
    if (i < 0 || number < 1 || m_context.document.isOpenReadOnly())
        return;
    m_depthButtonNumber = number;
    BitmapInfo &row = m_context.document.table().row(i);
    const BitmapInfo before = row;
    const DepthChoice &choice = depthChoice(number);
    row.kind = choice.kind;
    row.bitsPerPixel = choice.bitsPerPixel;
    // A change of kind alone shows in the line too.
    if (row != before) {
        // The row is packed anew from its working file, which bmconv unpacked without a
        // resolution: it must carry the one that gives the row's twips back.
        const QSize resolution = m_context.document.table().resolution(i);
        QString error;
        if (resolution.isValid() && !stampResolution(m_context.document.workingFile(i), resolution, &error))
            m_context.fail(error);
        m_context.document.markRowChanged(i);
        m_context.document.refreshLine(i);
    }
}

void Selection::checkMaskHalftones(const QImage &donorMask)
{
    if (hasHalftones(donorMask))
        m_maskHasHalftones = true;
}

bool Selection::switchToMaskRow()
{
    const bool halftones = m_maskHasHalftones;
    m_maskHasHalftones = false;
    const int i = m_context.document.selectedRow();
    if (i < 0)
        return false;
    const int mask = pairOf(i).mask;
    if (!m_context.document.table().isValidRow(mask) || mask >= m_context.document.lineCount())
        return false; // a picture without a mask row: its own depth must stay
    selectQuietly(mask);
    const Depth depth = halftones ? Depth::Monochrome4 : Depth::Monochrome1;
    // The mask row gets the depth also when the button is checked already, so a grey mask is
    // never packed at one bit.
    if (checkedDepth() == static_cast<int>(depth))
        storeCheckedDepth();
    else
        check(depth);
    return true;
}

void Selection::switchToPictureRow()
{
    const int i = m_context.document.selectedRow();
    if (i >= 0)
        selectQuietly(pairOf(i).picture);
}

} // namespace pixmora
