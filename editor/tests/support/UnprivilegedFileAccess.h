#pragma once

#include <sys/fsuid.h>
#include <unistd.h>

namespace pixmora::test {

// Root reads and writes folders whatever their permission bits say. For the life of this object,
// the thread's file accesses are checked as an unprivileged user's instead: dropping the
// file-system user id also drops the capability to override permissions. Programs started
// meanwhile run as before, since exec gives their file-system id back from the effective one.
// For any other user it changes nothing: permissions hold for them already.
class UnprivilegedFileAccess
{
public:
    UnprivilegedFileAccess()
    {
        if (geteuid() == 0)
            setfsuid(NobodyId);
    }
    ~UnprivilegedFileAccess()
    {
        if (geteuid() == 0)
            setfsuid(0);
    }
    UnprivilegedFileAccess(const UnprivilegedFileAccess &) = delete;
    UnprivilegedFileAccess &operator=(const UnprivilegedFileAccess &) = delete;

    static constexpr uid_t NobodyId = 65534;
};

} // namespace pixmora::test
