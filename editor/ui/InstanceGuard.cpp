#include "ui/InstanceGuard.h"

#include <QDateTime>
#include <QFileInfo>

namespace pixmora {

namespace {

// An instance writes its process id right after creating the lock file; a lock file still empty
// or unreadable after this long was left by one that died in between.
constexpr qint64 unreadableLockAgeSeconds = 10;

} // namespace

InstanceGuard::InstanceGuard(const QString &lockFilePath)
    : m_lock(lockFilePath)
    , m_path(lockFilePath)
{
    // The lock is held for hours: age must never make it stale, only a holder that is gone
    // (QLockFile checks the process id and name written into the file).
    m_lock.setStaleLockTime(0);
}

bool InstanceGuard::tryAcquire()
{
    if (m_lock.tryLock(0))
        return true;
    if (m_lock.error() != QLockFile::LockFailedError)
        return false;
    qint64 pid = 0;
    QString host;
    QString application;
    if (m_lock.getLockInfo(&pid, &host, &application))
        return false; // a live holder; a dead one would have been taken over by tryLock
    const QFileInfo info(m_path);
    if (!info.exists() || info.lastModified().secsTo(QDateTime::currentDateTime()) < unreadableLockAgeSeconds)
        return false;
    m_lock.removeStaleLockFile();
    return m_lock.tryLock(0);
}

} // namespace pixmora
