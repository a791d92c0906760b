#include "core/workspace/SizeStepper.h"

#include "core/pipeline/ListingParser.h"
#include "core/pictures/PictureFiles.h"
#include "core/scalable/ScalableIcons.h"
#include "core/workspace/WorkspaceContext.h"

#include <utility>

namespace pixmora {

SizeStepper::SizeStepper(WorkspaceContext &context)
    : m_context(context)
{ }

bool SizeStepper::stepsDrawnSize() const
{
    const ScalableIcons *icons = m_context.document.scalableIcons().get();
    const int i = m_context.document.selectedRow();
    return icons && i >= 0 && icons->isVector(ScalableIcons::iconOfRow(i));
}

void SizeStepper::showSize()
{
    const int i = m_context.document.selectedRow();
    if (i < 0)
        return;
    // A vector icon has no size of its own: the box shows the size it is drawn at.
    const QSize size = stepsDrawnSize() ? m_context.document.drawnSize() : m_context.document.table().row(i).size;
    m_currentWidth = size.width();
    m_currentHeight = size.height();
    m_context.document.showSize(m_currentWidth, m_currentHeight);
}

void SizeStepper::takeStep()
{
    const int i = m_context.document.selectedRow();
    if (i < 0)
        return;
    const SideSizes next = applySizeStep(m_step, {m_currentWidth, m_currentHeight});
    m_currentWidth = next.width;
    m_currentHeight = next.height;
    if (stepsDrawnSize())
        return; // the drawing follows when the button is let go
    QSize &size = m_context.document.table().row(i).size;
    const QSize stepped(m_currentWidth, m_currentHeight);
    if (size != stepped)
        m_context.document.markRowChanged(i);
    size = stepped;
}

void SizeStepper::showStepped()
{
    // A held step on a vector icon is not drawn yet: only the box shows it.
    if (stepsDrawnSize())
        m_context.document.showSize(m_currentWidth, m_currentHeight);
    else
        showSize();
}

bool SizeStepper::press(int tag)
{
    m_held = false;
    if (m_context.document.selectedRow() < 0)
        return false;
    if (!stepsDrawnSize() && m_context.refusesChanges(tr("размер картинки не меняется")))
        return false;
    m_step = tag;
    // Start from the selected row's own size: a write-back may have moved the selection
    // without refreshing the display.
    showSize();
    takeStep();
    showStepped();
    m_held = true;
    return true;
}

bool SizeStepper::repeatStep()
{
    if (m_context.document.selectedRow() < 0)
        return false;
    takeStep();
    showStepped();
    return true;
}

void SizeStepper::release()
{
    // A press that failed has changed nothing, so there is nothing to apply.
    if (!std::exchange(m_held, false))
        return;
    const int i = m_context.document.selectedRow();
    if (i < 0)
        return;
    if (stepsDrawnSize()) {
        m_context.document.setDrawnSize(QSize(m_currentWidth, m_currentHeight));
        return;
    }
    m_context.document.refreshLine(i);
    applySizeChange();
}

void SizeStepper::applySizeChange()
{
    const int i = m_context.document.selectedRow();
    const bool picture = i % 2 == 0;
    Pictures &pictures = m_context.document.pictures();
    const QImage &shown = picture ? pictures.picture : pictures.mask;
    const QImage &unscaled = picture ? pictures.unscaledPicture : pictures.unscaledMask;
    // Always from the unscaled copy, so repeated changes never scale an earlier rescale.
    const QImage image = rescaledLike(shown, unscaled, m_currentWidth, m_currentHeight);
    m_context.document.setPicture(picture ? PictureSlot::Picture : PictureSlot::Mask, image);
    m_context.writeWorkingFile(image, i);
}

} // namespace pixmora
