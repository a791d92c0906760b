#pragma once

#include <QImage>

namespace pixmora {

// The four picture places of the main window.
enum class PictureSlot { Picture, Mask, DonorPicture, DonorMask };

// The pictures the editor works on. A null image is an empty place. The unscaled copies hold
// the selected pair as it was read, so that repeated size changes never scale an earlier rescale.
struct Pictures
{
    QImage picture;
    QImage mask;
    QImage donorPicture;
    QImage donorMask;
    // The donor picture's alpha channel (8-bit grey, grey = alpha) when it came from a picture
    // with alpha; null otherwise. Only a 32-bit row with alpha takes it.
    QImage donorAlpha;
    QImage unscaledPicture;
    QImage unscaledMask;

    QImage &at(PictureSlot slot);
};

} // namespace pixmora
