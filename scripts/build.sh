#!/usr/bin/env bash
# Configures and builds into a build folder: build/ by default, build-asan/ with --sanitize
# (the presets "default" and "sanitize" of CMakePresets.json). PIXMORA_WERROR=ON turns warnings
# into errors, as CI does.
set -euo pipefail
cd "$(dirname "$0")/.."

preset=default
if [ "${1:-}" = "--sanitize" ]; then preset=sanitize; fi
extra=(-DPIXMORA_WERROR="${PIXMORA_WERROR:-OFF}")

bash scripts/setup.sh
# A compiler cache keyed on paths relative to the checkout's parent, so that a second clone or
# work tree of the project reuses the objects the first one built.
if command -v ccache >/dev/null; then
  extra+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd .. && pwd)}" CCACHE_NOHASHDIR=1
fi
cmake --preset "$preset" "${extra[@]}" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
