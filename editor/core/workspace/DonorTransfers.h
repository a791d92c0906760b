#pragma once

#include "core/document/Pictures.h"

#include <QObject>

namespace pixmora {

class Selection;
class SizeStepper;
struct WorkspaceContext;

// Moves pictures between the main and the donor places: copies to the donor, write-backs that
// scale the donor into the selected bitmap's size, the swap of picture and mask, and the donor
// places loaded from and saved to picture files. Errors are reported and end the request.
class DonorTransfers : public QObject
{
    Q_OBJECT
public:
    DonorTransfers(WorkspaceContext &context, Selection &selection, SizeStepper &size);

public slots:
    void pictureToDonor();
    void maskToDonor();
    void donorToPicture();
    void donorToMask();
    void swapPictureAndMask();

    // A donor picture keeps at most the options' largest side, a donor mask the area's side.
    void openDonorPicture();
    void openDonorMask();
    void saveDonorPicture();
    void saveDonorMask();
    // The same imports for a name already known (a file dropped on the area).
    void importDonorPicture(const QString &path);
    void importDonorMask(const QString &path);

public:

    // The filters of the picture dialogs: every format Qt reads in, PNG or BMP out.
    static QString openPictureFilter()
    {
        return QStringLiteral("Pictures (*.png *.bmp *.gif *.jpg *.jpeg *.ppm *.pgm *.pbm)"
                              "|*.png;*.bmp;*.gif;*.jpg;*.jpeg;*.ppm;*.pgm;*.pbm"
                              "|Bitmaps (*.bmp)|*.bmp|PNG (*.png)|*.png|All files (*)|*");
    }
    static QString savePictureFilter() { return QStringLiteral("Bitmaps (*.bmp)|*.bmp|PNG (*.png)|*.png"); }

private:
    void openDonor(PictureSlot donor, int limit);
    void importDonor(PictureSlot donor, const QString &path, int limit);
    void saveDonor(PictureSlot donor);
    void copyToDonor(PictureSlot from, PictureSlot donor);
    bool writeBack(PictureSlot donor, PictureSlot main, int row);
    bool writeDonorAlpha(int row, int width, int height);
    void swapPair();
    bool loadBmp(const QString &path, PictureSlot donor, int limit);
    bool importPicture(const QString &path, PictureSlot donor, int limit);
    void reportFit(bool reduced, int limit);
    void savePng(PictureSlot donor, const QString &target);

    WorkspaceContext &m_context;
    Selection &m_selection;
    SizeStepper &m_size;
};

} // namespace pixmora
