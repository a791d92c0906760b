#pragma once

#include <QString>

// Where the built programs and the shared corpus are: CTest's environment, else the build's own.
inline QString testBinDir()
{
    const QString env = qEnvironmentVariable("PIXMORA_BIN_DIR");
    return env.isEmpty() ? QStringLiteral(PIXMORA_BUILD_BIN_DIR) : env;
}

inline QString testSharedDir()
{
    const QString env = qEnvironmentVariable("PIXMORA_SHARED_DIR");
    return env.isEmpty() ? QStringLiteral(PIXMORA_BUILD_SHARED_DIR) : env;
}
