#!/usr/bin/env bash
# Builds and runs every benchmark: bash scripts/bench.sh [benchmark options]
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build.sh
export PIXMORA_BIN_DIR=$PWD/build/bin
for bench in build/bin/bench_*; do
  echo "== $(basename "$bench")"
  "$bench" "$@"
done
