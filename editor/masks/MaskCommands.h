#pragma once

#include "core/masks/MaskMaker.h"

#include <QObject>

namespace pixmora {

class TForm1;

// The mask commands of the main window: the donor mask made from the donor picture, with edge
// smoothing and the transparency effect (SpeedButton6) or of the Nokia type (SpeedButton7), and
// the caption of the smoothing slider. The options live in the window's controls and are read
// afresh by each run.
class MaskCommands : public QObject
{
    Q_OBJECT
public:
    explicit MaskCommands(TForm1 &form);

    void MakeMaskClick();
    void EffectTransparency();
    void SmoothingEdgesMask();
    void EffectNokiaMask();
    void TrackBar1Change();

    const MaskMaker &maker() const { return m_maker; }

private:
    void showMask(const QImage &mask);

    TForm1 &m_form;
    MaskMaker m_maker;
};

} // namespace pixmora
