#!/bin/sh
# Builds Tarnweald twice, plain and with AddressSanitizer + UndefinedBehaviorSanitizer, and runs
# every test in both builds.
set -eu
cd "$(dirname "$0")"
jobs=$(nproc)
for variant in plain sanitize; do
  dir="build-ci-$variant"
  sanitize=OFF
  [ "$variant" = sanitize ] && sanitize=ON
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWEALD_SANITIZE="$sanitize"
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure --timeout 300 -j "$jobs")
done
