#pragma once

#include "core/workspace/WorkspaceView.h"

namespace pixmora {

class FileChooser;
class Selection;
class SizeStepper;
struct WorkspaceContext;

// Moves pictures between the main and the donor places: copies to the donor, write-backs that
// scale the donor into the selected bitmap's size, the swap of picture and mask, and the donor
// places loaded from and saved to BMP files. Errors are shown and end the request.
class DonorTransfers
{
public:
    DonorTransfers(WorkspaceContext &context, Selection &selection, SizeStepper &size);

    void pictureToDonor();
    void maskToDonor();
    void donorToPicture();
    void donorToMask();
    void swapPictureAndMask();

    // limit: the largest side a loaded picture keeps.
    void openDonor(PictureSlot donor, FileChooser &chooser, int limit);
    // The same import for a name already known (a file dropped on the area).
    void importDonor(PictureSlot donor, const QString &path, int limit);
    void saveDonor(PictureSlot donor, FileChooser &chooser);

    // The filter of the picture dialogs.
    static QString pictureFilter() { return QStringLiteral("Bitmaps (*.bmp)|*.bmp"); }

private:
    void copyToDonor(PictureSlot from, PictureSlot donor);
    bool writeBack(PictureSlot donor, PictureSlot main, int row);
    void swapPair();

    WorkspaceContext &m_context;
    Selection &m_selection;
    SizeStepper &m_size;
};

} // namespace pixmora
