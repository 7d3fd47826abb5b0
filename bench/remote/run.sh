#!/usr/bin/env bash
# The guests' server under load: a library of 100,000 songs made by bench/library's generator,
# then the player's highlight measured under Xvfb without and with 50 phones searching for
# 10 s, and during 2,000 malformed requests. Traffic goes to 127.0.0.1 only.
#   bench/remote/run.sh [BUILD_DIR] [SECONDS] [WORK_DIR]
set -euo pipefail
build=${1:-build/main}
seconds=${2:-10}
work=${3:-$(mktemp -d /tmp/syllabeat-remote-bench-XXXXXX)}
here=$(cd "$(dirname "$0")" && pwd)
trap 'rm -rf "$work"' EXIT
SYLLABEAT_BENCH_KEEP=1 "$build/bench/library/library_bench" "$work" 100000 >/dev/null
library=$work/library-100000
SYLLABEAT_AUDIO=null xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build/bench/remote/remote_load_harness" "$library/library.sqlite3" "$library/queries.txt" \
  "$here/guest_load.py" "$seconds"
