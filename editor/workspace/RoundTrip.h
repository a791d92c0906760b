#pragma once

#include "core/roundtrip/PrivateTempFolder.h"
#include "core/roundtrip/RoundTripMachine.h"
#include "platform/EditorProcess.h"
#include "platform/WindowTitles.h"

#include <QObject>

namespace pixmora {

class ImageArea;
class TForm1;

// A double-click on a donor area sends its picture to the chosen paint program and takes the
// edited picture back once the program's window holding the area's name has gone. Timer3 waits
// for that window, Timer2 for its end; one round trip at a time for both areas.
class RoundTrip : public QObject
{
    Q_OBJECT
public:
    explicit RoundTrip(TForm1 &form);
    ~RoundTrip() override;

    void BitmapPictureDonorIkonDblClick();
    void BitmapPictureDonorMaskDblClick();
    void Timer3Timer();
    void Timer2Timer();

    const RoundTripMachine &machine() const { return m_machine; }

private:
    void startRoundTrip(DonorArea area);
    void finishTick(const RoundTripMachine::TickResult &result);
    void runTimers();
    ImageArea *donorArea(DonorArea area) const;

    TForm1 &m_form;
    X11WindowTitles m_titles;
    DetachedProcessStarter m_starter;
    PrivateTempFolder m_folder;
    RoundTripMachine m_machine;
};

} // namespace pixmora
