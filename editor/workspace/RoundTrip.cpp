#include "workspace/RoundTrip.h"

#include "platform/ErrorBox.h"
#include "shell/ImageArea.h"
#include "shell/TForm1.h"

#include <QTimer>

namespace pixmora {

RoundTrip::RoundTrip(TForm1 &form)
    : QObject(&form)
    , m_form(form)
    , m_machine(m_titles, m_starter, [this] { return m_folder.path(); })
{
    setObjectName(QStringLiteral("RoundTrip"));
    connect(form.BitmapPictureDonorIkon, &ImageArea::doubleClicked, this, &RoundTrip::BitmapPictureDonorIkonDblClick);
    connect(form.BitmapPictureDonorMask, &ImageArea::doubleClicked, this, &RoundTrip::BitmapPictureDonorMaskDblClick);
    connect(form.Timer3, &QTimer::timeout, this, &RoundTrip::Timer3Timer);
    connect(form.Timer2, &QTimer::timeout, this, &RoundTrip::Timer2Timer);
    connect(&form, &TForm1::activated, this, [this] { m_machine.forgetEditorWindow(); });
}

RoundTrip::~RoundTrip()
{
    // The paint program outlives us and will save into this folder.
    if (m_machine.state() != RoundTripMachine::State::Idle)
        m_folder.keep();
}

ImageArea *RoundTrip::donorArea(DonorArea area) const
{
    return area == DonorArea::Ikon ? m_form.BitmapPictureDonorIkon : m_form.BitmapPictureDonorMask;
}

void RoundTrip::BitmapPictureDonorIkonDblClick()
{
    startRoundTrip(DonorArea::Ikon);
}

void RoundTrip::BitmapPictureDonorMaskDblClick()
{
    startRoundTrip(DonorArea::Mask);
}

void RoundTrip::startRoundTrip(DonorArea area)
{
    // The timers are the state the user sees; a tick still queued cannot start a second trip.
    if (m_form.Timer2->isActive() || m_form.Timer3->isActive())
        return;
    const RoundTripMachine::StartResult result =
        m_machine.start(area, donorArea(area)->image(), m_form.GraphicEditorPath);
    runTimers();
    if (result.kind == RoundTripMachine::StartResult::Failed)
        ErrorBox::show(&m_form, result.error);
}

void RoundTrip::Timer3Timer()
{
    finishTick(m_machine.waitForWindowTick());
}

void RoundTrip::Timer2Timer()
{
    finishTick(m_machine.waitForEndTick());
}

void RoundTrip::finishTick(const RoundTripMachine::TickResult &result)
{
    runTimers();
    if (result.kind == RoundTripMachine::TickResult::Finished)
        donorArea(result.area)->setImage(result.picture);
    else if (result.kind == RoundTripMachine::TickResult::Failed)
        ErrorBox::show(&m_form, result.error);
}

void RoundTrip::runTimers()
{
    const RoundTripMachine::Timer wanted = m_machine.timerToRun();
    auto set = [](QTimer *timer, bool run) {
        if (run && !timer->isActive())
            timer->start();
        else if (!run && timer->isActive())
            timer->stop();
    };
    set(m_form.Timer3, wanted == RoundTripMachine::Timer::WaitForWindow);
    set(m_form.Timer2, wanted == RoundTripMachine::Timer::WaitForEnd);
}

} // namespace pixmora
