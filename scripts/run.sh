#!/usr/bin/env bash
# Builds the editor and starts it, optionally on a file.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/build.sh"
exec "$here/${BUILD_DIR:-build}/penwright" "$@"
