#pragma once

#include <QLockFile>
#include <QString>

namespace pixmora {

// Keeps two editors from sharing one program folder and its working files: a lock file in the
// folder, held for the whole run. A lock left behind by an instance that died is taken over, also
// one that died before it could write its process id into the file.
class InstanceGuard
{
public:
    explicit InstanceGuard(const QString &lockFilePath);

    // True when this process now holds the lock; false when another running instance holds it.
    bool tryAcquire();

private:
    QLockFile m_lock;
    QString m_path;
};

} // namespace pixmora
