#include "platform/PendingOpens.h"

namespace pixmora {

PendingOpens::PendingOpens(std::function<bool()> busy, int retryMs, QObject *parent)
    : QObject(parent)
    , m_busy(std::move(busy))
    , m_retryMs(retryMs)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &PendingOpens::passOnNext);
}

void PendingOpens::add(const QString &file)
{
    m_files.append(file);
    if (!m_timer.isActive())
        m_timer.start(0);
}

void PendingOpens::passOnNext()
{
    if (m_files.isEmpty())
        return;
    if (m_busy()) {
        m_timer.start(m_retryMs);
        return;
    }
    const QString file = m_files.takeFirst();
    // The next one waits for the event loop: the slot may have made the editor busy.
    if (!m_files.isEmpty())
        m_timer.start(0);
    emit openNow(file);
}

} // namespace pixmora
