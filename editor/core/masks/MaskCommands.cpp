#include "core/masks/MaskCommands.h"

#include "core/workspace/WorkspaceContext.h"

namespace pixmora {

MaskCommands::MaskCommands(WorkspaceContext &context)
    : m_context(context)
{ }

void MaskCommands::makeMask()
{
    QImage mask = m_maker.deriveMask(m_context.document.pictures().donorPicture, m_context.options.effectTransparency);
    if (!mask.isNull())
        m_maker.smoothEdges(mask, m_context.options.smoothingDepth);
    showMask(mask);
}

void MaskCommands::makeNokiaMask()
{
    showMask(m_maker.makeNokiaMask(m_context.document.pictures().donorPicture));
}

void MaskCommands::showMask(const QImage &mask)
{
    m_context.document.setPicture(PictureSlot::DonorMask, mask);
}

} // namespace pixmora
