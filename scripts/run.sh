#!/usr/bin/env bash
# Builds the three programs and starts the editor on a sample icon file (or on the file given).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build.sh
file=${1:-samples/sample.aif}
exec build/bin/Pixmora "$file"
