#pragma once

#include "core/roundtrip/PrivateTempFolder.h"
#include "core/roundtrip/RoundTripMachine.h"
#include "platform/EditorProcess.h"
#include "platform/WindowTitles.h"

#include <QObject>

namespace pixmora {

class ImageArea;
class MainWindow;

// A double-click on a donor area sends its picture to the chosen paint program and takes the
// edited picture back once the program's window holding the area's name has gone. editorWindowTimer waits
// for that window, editorEndTimer for its end; one round trip at a time for both areas.
class RoundTrip : public QObject
{
    Q_OBJECT
public:
    explicit RoundTrip(MainWindow &form);
    ~RoundTrip() override;

    void onDonorPictureDoubleClicked();
    void onDonorMaskDoubleClicked();
    void onEditorWindowTick();
    void onEditorEndTick();

    const RoundTripMachine &machine() const { return m_machine; }

private:
    void startRoundTrip(DonorArea area);
    void finishTick(const RoundTripMachine::TickResult &result);
    void runTimers();
    ImageArea *donorArea(DonorArea area) const;

    MainWindow &m_form;
    X11WindowTitles m_titles;
    DetachedProcessStarter m_starter;
    PrivateTempFolder m_folder;
    RoundTripMachine m_machine;
};

} // namespace pixmora
