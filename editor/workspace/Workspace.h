#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace pixmora {

class ImageArea;
class MainWindow;

// Selecting, showing and changing the bitmaps of the open file: the depth buttons, the transfers
// between the main and donor areas, the swap of picture and mask, BMP import and export of the
// donor areas, and the size display with its size buttons.
//
// The public handlers are the entry points of the controls: an error inside one ends it and is
// shown in the standard error box; the program goes on.
class Workspace : public QObject
{
    Q_OBJECT
public:
    explicit Workspace(MainWindow &form);

    // Selection and depth.
    void onBitmapChosen();
    void onDepthChosen();
    void checkBitMasks();
    void autoswitchingBitMasks();
    void autoswitchingBitIcon();

    // Transfers between the main and the donor areas.
    void pictureToDonor();
    void donorToPicture();
    void maskToDonor();
    void donorToMask();
    void swapPictureAndMask();

    // Donor areas from and to BMP files.
    void openDonorPicture();
    void openDonorMask();
    void saveDonorPicture();
    void saveDonorMask();

    // Size display and size change.
    void workWithSizeImage();
    void conditionSizeImage();
    void onSizeButtonPressed(int tag);
    void onSizeRepeat();
    void onSizeButtonReleased();

    int depthButtonNumber() const { return m_depthButtonNumber; }
    int maskHasHalftones() const { return m_maskHasHalftones; }
    int currentWidth() const { return m_currentWidth; }
    int currentHeight() const { return m_currentHeight; }

private:
    void guarded(const std::function<void()> &work);
    int selectedRow() const;
    void selectQuietly(int row);
    void rebuildLine(int row);
    QString workingFile(int row) const;

    void showSelection();
    void storeCheckedDepth();
    bool switchToMaskRow(); // false when the pair has no mask row
    void switchToPictureRow();
    void showSize();
    bool writeBack(ImageArea *donor, ImageArea *main, ImageArea *hiddenCopy, int row);
    void swapPair();
    void loadDonor(ImageArea *donor, int limit);
    void saveDonor(const ImageArea *donor);
    void applySizeChange();

    MainWindow &m_form;
    bool m_selectingFromCode = false;
    bool m_sizeHeld = false; // a size button press took its first step

    int m_depthButtonNumber = 0;
    int m_maskHasHalftones = 0;
    int m_currentWidth = 0;
    int m_currentHeight = 0;
    int m_sizeStep = 0;
};

} // namespace pixmora
