#pragma once

#include "core/workspace/WorkspaceRules.h"

#include <QImage>
#include <QString>

namespace pixmora {

// The four picture places of the main window.
enum class PictureSlot { Picture, Mask, DonorPicture, DonorMask };

// The pictures the workspace works on. A null image is an empty place. The unscaled copies hold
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

// What the workspace commands tell the window to show. The editor controller implements it and
// passes each call on as a signal.
class WorkspaceView
{
public:
    virtual ~WorkspaceView() = default;
    virtual void showPicture(PictureSlot slot, const QImage &image) = 0;
    virtual void showListLine(int row, const QString &text) = 0;
    virtual void showSelectedRow(int row) = 0; // selecting it there must not choose it again
    virtual void showDepth(Depth depth) = 0;   // checking it there must not choose it again
    virtual void showDepthCaption(const QString &caption) = 0;
    virtual void showSize(int width, int height) = 0;
    virtual void appendPanelLine(const QString &text) = 0;
    virtual void showError(const QString &text) = 0;
};

} // namespace pixmora
