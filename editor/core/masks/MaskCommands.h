#pragma once

#include "core/masks/MaskMaker.h"

#include <QObject>

namespace pixmora {

struct WorkspaceContext;

// The donor mask made from the donor picture: with edge smoothing and the transparency effect,
// or of the Nokia type. An empty donor picture empties the donor mask.
// The options give the transparency effect and the smoothing depth.
class MaskCommands : public QObject
{
    Q_OBJECT
public:
    explicit MaskCommands(WorkspaceContext &context);

public slots:
    void makeMask();
    void makeNokiaMask();

public:
    const MaskMaker &maker() const { return m_maker; }

private:
    void showMask(const QImage &mask);

    WorkspaceContext &m_context;
    MaskMaker m_maker;
};

} // namespace pixmora
