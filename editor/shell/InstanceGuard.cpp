#include "shell/InstanceGuard.h"

namespace pixmora {

InstanceGuard::InstanceGuard(const QString &lockFilePath)
    : m_lock(lockFilePath)
{
    // The lock is held for hours: age must never make it stale, only a holder that is gone
    // (QLockFile checks the process id and name written into the file).
    m_lock.setStaleLockTime(0);
}

bool InstanceGuard::tryAcquire()
{
    return m_lock.tryLock(0);
}

} // namespace pixmora
