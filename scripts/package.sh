#!/usr/bin/env bash
# Builds the Debian package pixmora_VERSION_ARCH.deb into the checkout's folder: a release build
# of its own in build-package/, hardened with Debian's build flags, packed by CPack and checked
# by lintian. Install it with: sudo apt install ./pixmora_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DPIXMORA_TESTS=OFF -DPIXMORA_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build build-package --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
rm -rf build-package/package-output
(cd build-package && cpack -G DEB >/dev/null)
deb=$(ls build-package/package-output/pixmora_*.deb)
cp "$deb" .
name=$(basename "$deb")
# lintian warns against running as root but checks all the same.
if ! report=$(lintian --fail-on error,warning "$name" 2>&1); then
  printf '%s\n' "$report" | grep -v 'running with root privileges' >&2
  echo "package.sh: lintian found errors or warnings in $name" >&2
  exit 1
fi
echo "$name"
