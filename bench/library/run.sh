#!/usr/bin/env bash
# The library benchmark at a host's three sizes: 10,000, 100,000 and 250,000 songs.
#   bench/library/run.sh [BUILD_DIR] [WORK_DIR]
# WORK_DIR (default: a new folder under /tmp) holds each library while it is measured
# (about 2 GB of disk at 250,000 songs) and is removed afterwards.
set -euo pipefail
build=${1:-build/main}
work=${2:-$(mktemp -d /tmp/syllabeat-library-bench-XXXXXX)}
trap 'rm -rf "$work"' EXIT
"$build/bench/library/library_bench" "$work" 10000 100000 250000
