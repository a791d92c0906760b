/*
 * Makes a donor mask of either kind from the donor picture and passes it to the workspace context
 * for the DonorMask slot. A null mask skips the smoothing but is passed on too.
 */
#include "core/masks/MaskCommands.h"

#include "core/workspace/WorkspaceContext.h"

namespace pixmora {

MaskCommands::MaskCommands(WorkspaceContext &context)
    : m_context(context)
{ }

void MaskCommands::makeMask(bool transparencyEffect, int smoothingDepth)
{
    QImage mask = m_maker.deriveMask(m_context.pictures.donorPicture, transparencyEffect);
    if (!mask.isNull())
        m_maker.smoothEdges(mask, smoothingDepth);
    showMask(mask);
}

void MaskCommands::makeNokiaMask()
{
    showMask(m_maker.makeNokiaMask(m_context.pictures.donorPicture));
}

void MaskCommands::showMask(const QImage &mask)
{
    m_context.setPicture(PictureSlot::DonorMask, mask);
}

} // namespace pixmora
