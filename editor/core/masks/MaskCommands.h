#pragma once

#include "core/masks/MaskMaker.h"

namespace pixmora {

struct WorkspaceContext;

// The donor mask made from the donor picture: with edge smoothing and the transparency effect,
// or of the Nokia type. An empty donor picture empties the donor mask.
class MaskCommands
{
public:
    explicit MaskCommands(WorkspaceContext &context);

    void makeMask(bool transparencyEffect, int smoothingDepth);
    void makeNokiaMask();

    const MaskMaker &maker() const { return m_maker; }

private:
    void showMask(const QImage &mask);

    WorkspaceContext &m_context;
    MaskMaker m_maker;
};

} // namespace pixmora
