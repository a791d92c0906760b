#pragma once

#include "core/masks/MaskMaker.h"

#include <QObject>

namespace pixmora {

class MainWindow;

// The mask commands of the main window: the donor mask made from the donor picture, with edge
// smoothing and the transparency effect (makeMaskButton) or of the Nokia type (makeNokiaMaskButton), and
// the caption of the smoothing slider. The options live in the window's controls and are read
// afresh by each run.
class MaskCommands : public QObject
{
    Q_OBJECT
public:
    explicit MaskCommands(MainWindow &form);

    void makeMask();
    void effectTransparency();
    void smoothingEdgesMask();
    void effectNokiaMask();
    void showSmoothingDepth();

    const MaskMaker &maker() const { return m_maker; }

private:
    void showMask(const QImage &mask);

    MainWindow &m_form;
    MaskMaker m_maker;
};

} // namespace pixmora
