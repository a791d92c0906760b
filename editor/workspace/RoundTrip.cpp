#include "workspace/RoundTrip.h"

#include "platform/ErrorBox.h"
#include "shell/ImageArea.h"
#include "shell/MainWindow.h"

#include <QTimer>

namespace pixmora {

RoundTrip::RoundTrip(MainWindow &form)
    : QObject(&form)
    , m_form(form)
    , m_machine(m_titles, m_starter, [this] { return m_folder.path(); })
{
    setObjectName(QStringLiteral("RoundTrip"));
    connect(form.donorPictureArea, &ImageArea::doubleClicked, this, &RoundTrip::onDonorPictureDoubleClicked);
    connect(form.donorMaskArea, &ImageArea::doubleClicked, this, &RoundTrip::onDonorMaskDoubleClicked);
    connect(form.editorWindowTimer, &QTimer::timeout, this, &RoundTrip::onEditorWindowTick);
    connect(form.editorEndTimer, &QTimer::timeout, this, &RoundTrip::onEditorEndTick);
    connect(&form, &MainWindow::activated, this, [this] { m_machine.forgetEditorWindow(); });
}

RoundTrip::~RoundTrip()
{
    // The paint program outlives us and will save into this folder.
    if (m_machine.state() != RoundTripMachine::State::Idle)
        m_folder.keep();
}

ImageArea *RoundTrip::donorArea(DonorArea area) const
{
    return area == DonorArea::Ikon ? m_form.donorPictureArea : m_form.donorMaskArea;
}

void RoundTrip::onDonorPictureDoubleClicked()
{
    startRoundTrip(DonorArea::Ikon);
}

void RoundTrip::onDonorMaskDoubleClicked()
{
    startRoundTrip(DonorArea::Mask);
}

void RoundTrip::startRoundTrip(DonorArea area)
{
    // The timers are the state the user sees; a tick still queued cannot start a second trip.
    if (m_form.editorEndTimer->isActive() || m_form.editorWindowTimer->isActive())
        return;
    const RoundTripMachine::StartResult result =
        m_machine.start(area, donorArea(area)->image(), m_form.graphicEditorPath);
    runTimers();
    if (result.kind == RoundTripMachine::StartResult::Failed)
        ErrorBox::show(&m_form, result.error);
}

void RoundTrip::onEditorWindowTick()
{
    finishTick(m_machine.waitForWindowTick());
}

void RoundTrip::onEditorEndTick()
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
    set(m_form.editorWindowTimer, wanted == RoundTripMachine::Timer::WaitForWindow);
    set(m_form.editorEndTimer, wanted == RoundTripMachine::Timer::WaitForEnd);
}

} // namespace pixmora
