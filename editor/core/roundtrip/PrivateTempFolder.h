#pragma once

#include <QString>

#include <memory>

class QTemporaryDir;

namespace pixmora {

// A folder only this user can enter (mode 0700), made on first use under the system's temporary
// folder and removed at the end of the run, unless keep() was called: a paint program still
// working on a file there must find its folder when it saves.
class PrivateTempFolder
{
public:
    PrivateTempFolder();
    ~PrivateTempFolder();
    PrivateTempFolder(const PrivateTempFolder &) = delete;
    PrivateTempFolder &operator=(const PrivateTempFolder &) = delete;

    // Empty when the folder could not be made.
    QString path();
    void keep();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

} // namespace pixmora
