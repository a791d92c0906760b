#include "masks/MaskCommands.h"

#include "shell/ImageArea.h"
#include "shell/TForm1.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QToolButton>

namespace pixmora {

MaskCommands::MaskCommands(TForm1 &form)
    : QObject(&form)
    , m_form(form)
{
    connect(form.SpeedButton6, &QToolButton::clicked, this, &MaskCommands::MakeMaskClick);
    connect(form.SpeedButton7, &QToolButton::clicked, this, &MaskCommands::EffectNokiaMask);
    connect(form.TrackBar1, &QSlider::valueChanged, this, &MaskCommands::TrackBar1Change);
    connect(&form, &TForm1::activated, this, &MaskCommands::TrackBar1Change);
    // The check box needs no handler: each run reads it.
    TrackBar1Change();
}

void MaskCommands::MakeMaskClick()
{
    EffectTransparency();
    SmoothingEdgesMask();
}

void MaskCommands::EffectTransparency()
{
    showMask(m_maker.deriveMask(m_form.BitmapPictureDonorIkon->image(),
                                m_form.EffectTransparency0->isChecked()));
}

void MaskCommands::SmoothingEdgesMask()
{
    QImage mask = m_form.BitmapPictureDonorMask->image();
    if (mask.isNull())
        return;
    m_maker.smoothEdges(mask, m_form.TrackBar1->value());
    showMask(mask);
}

void MaskCommands::EffectNokiaMask()
{
    showMask(m_maker.makeNokiaMask(m_form.BitmapPictureDonorIkon->image()));
}

void MaskCommands::TrackBar1Change()
{
    m_form.Label1->setText(smoothingDepthText(m_form.TrackBar1->value()));
}

void MaskCommands::showMask(const QImage &mask)
{
    if (mask.isNull())
        m_form.BitmapPictureDonorMask->clear();
    else
        m_form.BitmapPictureDonorMask->setImage(mask);
}

} // namespace pixmora
