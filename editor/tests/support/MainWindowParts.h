#pragma once

#include "ui/ImageArea.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>

namespace pixmora::test {

// The main window's controls, found by their object names, as a user would find them.
struct MainWindowParts
{
    MainWindowParts() = default;
    explicit MainWindowParts(MainWindow &w)
    {
        auto find = [&w](auto *&part, const char *name) {
            using Part = std::remove_reference_t<decltype(*part)>;
            part = w.findChild<Part *>(QString::fromLatin1(name));
        };
#define PIXMORA_PART(name) find(name, #name)
        PIXMORA_PART(bitmapList);
        PIXMORA_PART(depthBox);
        PIXMORA_PART(depthButtons);
        PIXMORA_PART(monochrome1Button);
        PIXMORA_PART(monochrome4Button);
        PIXMORA_PART(colour12Button);
        PIXMORA_PART(colour24Button);
        PIXMORA_PART(colour32Button);
        PIXMORA_PART(colour32AlphaButton);
        PIXMORA_PART(pictureArea);
        PIXMORA_PART(maskArea);
        PIXMORA_PART(donorPictureArea);
        PIXMORA_PART(donorMaskArea);
        PIXMORA_PART(pictureToDonorButton);
        PIXMORA_PART(donorToPictureButton);
        PIXMORA_PART(maskToDonorButton);
        PIXMORA_PART(donorToMaskButton);
        PIXMORA_PART(swapPictureAndMaskButton);
        PIXMORA_PART(makeMaskButton);
        PIXMORA_PART(makeNokiaMaskButton);
        PIXMORA_PART(sizeBox);
        PIXMORA_PART(widthLabel);
        PIXMORA_PART(heightLabel);
        PIXMORA_PART(sizeStepButtons);
        PIXMORA_PART(widenButton);
        PIXMORA_PART(narrowButton);
        PIXMORA_PART(heightenButton);
        PIXMORA_PART(lowerButton);
        PIXMORA_PART(effectTransparencyCheck);
        PIXMORA_PART(smoothingDepthLabel);
        PIXMORA_PART(smoothingSlider);
        PIXMORA_PART(infoPanel);
        PIXMORA_PART(openIconFileButton);
        PIXMORA_PART(saveIconFileButton);
        PIXMORA_PART(openPictureButton);
        PIXMORA_PART(savePictureButton);
        PIXMORA_PART(openMaskButton);
        PIXMORA_PART(saveMaskButton);
        PIXMORA_PART(openMbmFileButton);
        PIXMORA_PART(saveMbmFileButton);
        PIXMORA_PART(openMifFileButton);
        PIXMORA_PART(settingsButton);
        PIXMORA_PART(mainMenu);
        PIXMORA_PART(openIconFileAction);
        PIXMORA_PART(openPictureAction);
        PIXMORA_PART(openMaskAction);
        PIXMORA_PART(openMbmFileAction);
        PIXMORA_PART(saveIconFileAction);
        PIXMORA_PART(savePictureAction);
        PIXMORA_PART(saveMaskAction);
        PIXMORA_PART(saveMbmFileAction);
        PIXMORA_PART(openMifFileAction);
        PIXMORA_PART(exportIconAsSvgAction);
        PIXMORA_PART(previewAction);
        PIXMORA_PART(settingsAction);
        PIXMORA_PART(exitAction);
        PIXMORA_PART(aboutAction);
#undef PIXMORA_PART
    }

    QListWidget *bitmapList = nullptr;
    QGroupBox *depthBox = nullptr;
    QButtonGroup *depthButtons = nullptr; // ids: the Depth values
    QRadioButton *monochrome1Button = nullptr, *monochrome4Button = nullptr, *colour12Button = nullptr,
                 *colour24Button = nullptr, *colour32Button = nullptr, *colour32AlphaButton = nullptr;
    ImageArea *pictureArea = nullptr, *maskArea = nullptr, *donorPictureArea = nullptr, *donorMaskArea = nullptr;
    QToolButton *pictureToDonorButton = nullptr, *donorToPictureButton = nullptr, *maskToDonorButton = nullptr,
                *donorToMaskButton = nullptr, *swapPictureAndMaskButton = nullptr, *makeMaskButton = nullptr,
                *makeNokiaMaskButton = nullptr;
    QGroupBox *sizeBox = nullptr;
    QLabel *widthLabel = nullptr, *heightLabel = nullptr;
    QButtonGroup *sizeStepButtons = nullptr; // ids: the step tags
    QToolButton *widenButton = nullptr, *narrowButton = nullptr, *heightenButton = nullptr, *lowerButton = nullptr;
    QCheckBox *effectTransparencyCheck = nullptr;
    QLabel *smoothingDepthLabel = nullptr;
    QSlider *smoothingSlider = nullptr;
    QPlainTextEdit *infoPanel = nullptr;
    QToolButton *openIconFileButton = nullptr, *saveIconFileButton = nullptr, *openPictureButton = nullptr,
                *savePictureButton = nullptr, *openMaskButton = nullptr, *saveMaskButton = nullptr,
                *openMbmFileButton = nullptr, *saveMbmFileButton = nullptr, *openMifFileButton = nullptr,
                *settingsButton = nullptr;
    QMenu *mainMenu = nullptr;
    QAction *openIconFileAction = nullptr, *openPictureAction = nullptr, *openMaskAction = nullptr,
            *openMbmFileAction = nullptr, *saveIconFileAction = nullptr, *savePictureAction = nullptr,
            *saveMaskAction = nullptr, *saveMbmFileAction = nullptr, *openMifFileAction = nullptr,
            *exportIconAsSvgAction = nullptr, *previewAction = nullptr, *settingsAction = nullptr,
            *exitAction = nullptr, *aboutAction = nullptr;
};

} // namespace pixmora::test
