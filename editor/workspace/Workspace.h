#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace pixmora {

class ImageArea;
class TForm1;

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
    explicit Workspace(TForm1 &form);

    // Selection and depth.
    void ListBox2Click();
    void RadioButtonAll1Click();
    void CheckBitMasks();
    void AutoswitchingBitMasks();
    void AutoswitchingBitIkon();

    // Transfers between the main and the donor areas.
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();

    // Donor areas from and to BMP files.
    void Picture2Click();
    void Mask2Click();
    void Picture1Click();
    void Mask1Click();

    // Size display and size change.
    void WorkWithSizeImage();
    void ConditionSizeImage();
    void ButtonPikselSizeChangeMouseDown(int tag);
    void Timer4Timer();
    void ButtonPikselSizeChangeMouseUp();

    int depthButtonNumber() const { return DepthButtonNumber; }
    int maskHasHalftones() const { return MaskHasHalftones; }
    int currentWidth() const { return CurrentWidth; }
    int currentHeight() const { return CurrentHeight; }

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

    TForm1 &m_form;
    bool m_selectingFromCode = false;
    bool m_sizeHeld = false; // a size button press took its first step

    int DepthButtonNumber = 0;
    int MaskHasHalftones = 0;
    int CurrentWidth = 0;
    int CurrentHeight = 0;
    int SizeButtonTag = 0;
};

} // namespace pixmora
