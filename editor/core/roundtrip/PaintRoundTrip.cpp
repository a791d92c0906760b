/*
 * Drives the round trip's state machine from two one-second timers and turns its results into
 * signals. start() and both ticks hand the work to the machine, then runTimers() makes the timers
 * match the state it is left in. Signals are sent last, so a slot that calls start() again meets
 * timers already up to date.
 */
#include "core/roundtrip/PaintRoundTrip.h"

#include <QTimer>

namespace pixmora {

namespace {

QTimer *secondTimer(QObject *parent)
{
    auto *timer = new QTimer(parent);
    timer->setInterval(1000);
    return timer;
}

} // namespace

// m_machine keeps references to the objects owned by m_titles and m_starter, so both must stay
// declared before it. The lambda puts off making the folder until the machine asks for it.
PaintRoundTrip::PaintRoundTrip(std::unique_ptr<WindowTitleSource> titles, std::unique_ptr<ProcessStarter> starter,
                               QObject *parent)
    : QObject(parent)
    , m_titles(std::move(titles))
    , m_starter(std::move(starter))
    , m_machine(*m_titles, *m_starter, [this] { return m_folder.path(); })
    , m_editorWindowTimer(secondTimer(this))
    , m_editorEndTimer(secondTimer(this))
{
    connect(m_editorWindowTimer, &QTimer::timeout, this, &PaintRoundTrip::onEditorWindowTick);
    connect(m_editorEndTimer, &QTimer::timeout, this, &PaintRoundTrip::onEditorEndTick);
}

PaintRoundTrip::~PaintRoundTrip()
{
    // The paint program outlives us and will save into this folder.
    if (m_machine.state() != RoundTripMachine::State::Idle)
        m_folder.keep();
}

void PaintRoundTrip::start(DonorArea area, const QImage &picture, const QString &editorPath)
{
    // The timers are the state the user sees; a tick still queued cannot start a second trip.
    if (m_editorEndTimer->isActive() || m_editorWindowTimer->isActive())
        return;
    // Busy, WindowOpen and EmptyArea pass without a signal; only Failed reaches the user.
    const RoundTripMachine::StartResult result = m_machine.start(area, picture, editorPath);
    runTimers();
    if (result.kind == RoundTripMachine::StartResult::Failed)
        emit errorOccurred(result.error);
}

void PaintRoundTrip::onEditorWindowTick()
{
    finishTick(m_machine.waitForWindowTick());
}

void PaintRoundTrip::onEditorEndTick()
{
    finishTick(m_machine.waitForEndTick());
}

void PaintRoundTrip::finishTick(const RoundTripMachine::TickResult &result)
{
    runTimers();
    if (result.kind == RoundTripMachine::TickResult::Finished)
        emit pictureReturned(result.area, result.picture);
    else if (result.kind == RoundTripMachine::TickResult::Failed)
        emit errorOccurred(result.error);
}

void PaintRoundTrip::runTimers()
{
    const RoundTripMachine::Timer wanted = m_machine.timerToRun();
    // A running timer is left alone, because calling start() on it would begin its interval again.
    auto set = [](QTimer *timer, bool run) {
        if (run && !timer->isActive())
            timer->start();
        else if (!run && timer->isActive())
            timer->stop();
    };
    set(m_editorWindowTimer, wanted == RoundTripMachine::Timer::WaitForWindow);
    set(m_editorEndTimer, wanted == RoundTripMachine::Timer::WaitForEnd);
}

} // namespace pixmora
