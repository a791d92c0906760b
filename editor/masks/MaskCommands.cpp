/*
 * Runs the mask commands from the window's buttons and slider, with m_maker doing the image work.
 * The donor mask area is both the output and the store between steps: a command shows its mask
 * there, and smoothing reads it back from there.
 */
#include "masks/MaskCommands.h"

#include "shell/ImageArea.h"
#include "shell/MainWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QToolButton>

namespace pixmora {

MaskCommands::MaskCommands(MainWindow &form)
    : QObject(&form)
    , m_form(form)
{
    connect(form.makeMaskButton, &QToolButton::clicked, this, &MaskCommands::makeMask);
    connect(form.makeNokiaMaskButton, &QToolButton::clicked, this, &MaskCommands::effectNokiaMask);
    connect(form.smoothingSlider, &QSlider::valueChanged, this, &MaskCommands::showSmoothingDepth);
    connect(&form, &MainWindow::activated, this, &MaskCommands::showSmoothingDepth);
    // The check box needs no handler: each run reads it.
    showSmoothingDepth();
}

void MaskCommands::makeMask()
{
    // The order matters: smoothing works on the mask this call has just shown, and run first it
    // would smooth the previous one.
    effectTransparency();
    smoothingEdgesMask();
}

void MaskCommands::effectTransparency()
{
    showMask(m_maker.deriveMask(m_form.donorPictureArea->image(),
                                m_form.effectTransparencyCheck->isChecked()));
}

void MaskCommands::smoothingEdgesMask()
{
    QImage mask = m_form.donorMaskArea->image();
    if (mask.isNull())
        return;
    // Smoothing changes the local copy, so the result must be shown again to reach the area.
    m_maker.smoothEdges(mask, m_form.smoothingSlider->value());
    showMask(mask);
}

void MaskCommands::effectNokiaMask()
{
    showMask(m_maker.makeNokiaMask(m_form.donorPictureArea->image()));
}

void MaskCommands::showSmoothingDepth()
{
    m_form.smoothingDepthLabel->setText(smoothingDepthText(m_form.smoothingSlider->value()));
}

void MaskCommands::showMask(const QImage &mask)
{
    // A null result empties the area, so an outdated mask does not stay on show.
    if (mask.isNull())
        m_form.donorMaskArea->clear();
    else
        m_form.donorMaskArea->setImage(mask);
}

} // namespace pixmora
