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
  # What the measuring window tests found; ctest keeps the output of a test that passes.
  grep -E '^(game (in a window|full screen)|  video:|minimal |cpu and memory:|window surface, |renderer, )' "$dir/Testing/Temporary/LastTest.log" || true
done

# The two files a player can hand the game, fuzzed for a while from the shipped stages.
CC=clang CXX=clang++ cmake -S . -B build-ci-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTARNWEALD_FUZZ=ON -DTARNWEALD_TESTS=OFF -DTARNWEALD_BENCHMARKS=OFF -DTARNWEALD_MATERIAL=OFF
cmake --build build-ci-fuzz -j "$jobs" --target stage_file_fuzz save_file_fuzz
corpus=$(mktemp -d)
save_corpus=$(mktemp -d)
cp Material/Data/Stage*.txt "$corpus"/ 2>/dev/null || true
./build-ci-fuzz/fuzz/stage_file_fuzz -max_total_time=60 -print_final_stats=1 "$corpus"
./build-ci-fuzz/fuzz/save_file_fuzz -max_total_time=15 -print_final_stats=1 "$save_corpus"
rm -rf "$corpus" "$save_corpus"
