#!/usr/bin/env bash
# Builds everything and runs every test (window tests on Qt's offscreen platform,
# end-to-end tests under Xvfb). SANITIZE=1 builds into build-san under
# AddressSanitizer and UndefinedBehaviorSanitizer and runs the same tests there;
# the first finding fails its test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
timeout=300
if [ "${SANITIZE:-0}" = 1 ]; then
  cd "${BUILD_DIR:-build-san}"
  # Qt's own allocations that live to the exit are not ours to report.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:detect_stack_use_after_return=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  timeout=900
else
  cd "${BUILD_DIR:-build}"
fi
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout "$timeout" -j"$(nproc)" "$@"
