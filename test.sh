#!/usr/bin/env bash
# Installs what is missing, checks the layout of the C++ sources, builds, and runs every test:
#   1. the lyrics core and its tool under AddressSanitizer and UndefinedBehaviorSanitizer,
#      then the audio engine on damaged files under the same sanitizers,
#   2. the lyrics reader's fuzzer for FUZZ_SECONDS (default 60),
#   3. the whole program with its tests (ctest), the smoke test under Xvfb included.
# SYLLABEAT_WERROR=ON turns warnings into errors (CI sets it).
set -euo pipefail
cd "$(dirname "$0")"

scripts/deps.sh test

werror=${SYLLABEAT_WERROR:-OFF}
fuzz_seconds=${FUZZ_SECONDS:-60}
jobs=$(nproc)

echo "== the sources' layout (.clang-format)"
scripts/check-format.sh

echo "== lyrics core under ASan/UBSan"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSYLLABEAT_LYRICS_ONLY=ON \
      -DSYLLABEAT_SANITIZE=ON -DSYLLABEAT_WERROR="$werror" >/dev/null
cmake --build build/asan
ctest --test-dir build/asan --output-on-failure -j "$jobs"

echo "== the audio engine on damaged files under ASan/UBSan"
cmake -S . -B build/asan-media -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSYLLABEAT_MEDIA_ONLY=ON \
      -DSYLLABEAT_SANITIZE=ON -DSYLLABEAT_WERROR="$werror" >/dev/null
cmake --build build/asan-media
ctest --test-dir build/asan-media --output-on-failure -j "$jobs"

echo "== fuzzing the lyrics reader for ${fuzz_seconds} s"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DSYLLABEAT_LYRICS_ONLY=ON -DSYLLABEAT_TESTS=OFF -DSYLLABEAT_FUZZ=ON -DSYLLABEAT_WERROR="$werror" >/dev/null
cmake --build build/fuzz
fuzz/run.sh build/fuzz "$fuzz_seconds"

echo "== the program and its tests"
cmake -S . -B build/main -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSYLLABEAT_BENCH=ON \
      -DSYLLABEAT_WERROR="$werror" >/dev/null
cmake --build build/main
ctest --test-dir build/main --output-on-failure -j "$jobs"
