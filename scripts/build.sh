#!/usr/bin/env bash
# Configures and builds everything into ${BUILD_DIR:-build}; with SANITIZE=1 a
# Debug build under AddressSanitizer and UndefinedBehaviorSanitizer into
# ${BUILD_DIR:-build-san}.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
if [ "${SANITIZE:-0}" = 1 ]; then
  dir=${BUILD_DIR:-build-san}
  config=(-DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Debug} -DPENWRIGHT_SANITIZE=ON)
else
  dir=${BUILD_DIR:-build}
  config=(-DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo})
fi
# The sanitizer build is configured every time, so that a build folder made
# by hand gets the sanitizers too.
if [ "${SANITIZE:-0}" = 1 ] || [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja "${config[@]}" >/dev/null
fi
cmake --build "$dir" -- -j"${JOBS:-$(nproc)}"
