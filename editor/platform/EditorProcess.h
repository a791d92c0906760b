#pragma once

#include "core/roundtrip/RoundTripMachine.h"

namespace pixmora {

// Starts the paint program detached (no shell): it is not a child we must wait for and it keeps
// running when the editor ends. It is followed by its process id.
class DetachedProcessStarter final : public ProcessStarter
{
public:
    Started start(const QString &program, const QStringList &arguments, const QString &workingFolder) override;
    bool isRunning(qint64 pid) override;
};

} // namespace pixmora
