#pragma once

#include "SharedFiles.h"

#include <QString>

// Where the built programs and the shared corpus are: CTest's environment, else the build's own.
inline QString testBinDir()
{
    const QString env = qEnvironmentVariable("PIXMORA_BIN_DIR");
    return env.isEmpty() ? QStringLiteral(PIXMORA_BUILD_BIN_DIR) : env;
}

inline QString testSharedDir()
{
    return QString::fromStdString(pixmora::testsupport::sharedDir());
}
