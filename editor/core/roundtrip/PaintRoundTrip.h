#pragma once

#include "core/roundtrip/PrivateTempFolder.h"
#include "core/roundtrip/RoundTripMachine.h"

#include <QObject>

#include <memory>

class QTimer;

namespace pixmora {

// A donor picture sent to the chosen paint program and taken back once the program's window
// holding the area's name has gone. The window timer waits for that window, the end timer for
// its end; one round trip at a time for both areas.
class PaintRoundTrip : public QObject
{
    Q_OBJECT
public:
    PaintRoundTrip(std::unique_ptr<WindowTitleSource> titles, std::unique_ptr<ProcessStarter> starter,
                   QObject *parent = nullptr);
    ~PaintRoundTrip() override;

    void start(DonorArea area, const QImage &picture, const QString &editorPath);
    void onEditorWindowTick();
    void onEditorEndTick();
    // The main window was activated.
    void forgetEditorWindow() { m_machine.forgetEditorWindow(); }

    const RoundTripMachine &machine() const { return m_machine; }
    QTimer *editorWindowTimer() const { return m_editorWindowTimer; }
    QTimer *editorEndTimer() const { return m_editorEndTimer; }

signals:
    void pictureReturned(pixmora::DonorArea area, const QImage &picture);
    void errorOccurred(const QString &text);

private:
    void finishTick(const RoundTripMachine::TickResult &result);
    void runTimers();

    std::unique_ptr<WindowTitleSource> m_titles;
    std::unique_ptr<ProcessStarter> m_starter;
    PrivateTempFolder m_folder;
    RoundTripMachine m_machine;
    QTimer *m_editorWindowTimer;
    QTimer *m_editorEndTimer;
};

} // namespace pixmora
