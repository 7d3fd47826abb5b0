#!/usr/bin/env bash
# Runs the lyrics reader's fuzzer on a scratch corpus seeded from the test fixtures.
#   fuzz/run.sh BUILD_DIR SECONDS
# The corpus and any crash artifacts stay in BUILD_DIR. Exits non-zero on a finding; a
# finding becomes a fixture in tests/fixtures/lyrics named after its case.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: fuzz/run.sh BUILD_DIR SECONDS" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
seconds=$2
fuzzer="$build/fuzz/fuzz_lyrics_reader"
if [ ! -x "$fuzzer" ]; then
  echo "fuzz/run.sh: $fuzzer is missing; build with clang and -DSYLLABEAT_FUZZ=ON first" >&2
  exit 2
fi

corpus="$build/fuzz-corpus"
artifacts="$build/fuzz-artifacts"
rm -rf "$artifacts"
mkdir -p "$corpus" "$artifacts"
cp -f "$here/../tests/fixtures/lyrics/"* "$corpus/"
if compgen -G "$here/seeds/*" >/dev/null; then
  cp -f "$here/seeds/"* "$corpus/"
fi
# A file just over the 10000 records the reader stores (empty records, two separators
# each, to stay under -max_len), so the path that drops records is reached.
{ printf 'MP3'; head -c $(( (4 + 2 * 10002) )) /dev/zero | tr '\0' '\021'; } \
  >"$corpus/more_than_10000_records.sbt"

export TMPDIR="$build"
set +e
"$fuzzer" "$corpus" -max_total_time="$seconds" -max_len=24576 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$artifacts/" -print_final_stats=1 >"$build/fuzz.log" 2>&1
status=$?
set -e
tail -n 12 "$build/fuzz.log"
if [ $status -ne 0 ] || compgen -G "$artifacts/*" >/dev/null; then
  echo "fuzz/run.sh: the fuzzer found a problem (exit $status); artifacts in $artifacts, log in $build/fuzz.log" >&2
  exit 1
fi
echo "fuzz/run.sh: no findings in ${seconds} s"
