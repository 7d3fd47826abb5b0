#!/usr/bin/env bash
# Runs the libFuzzer targets on scratch corpora seeded from the test fixtures:
#   fuzz/run.sh BUILD_DIR SECONDS
# The lyrics reader gets SECONDS, the importers half as long, the MIDI reader a quarter. Corpora and crash artifacts
# stay in BUILD_DIR. Exits non-zero on a finding; a finding becomes a fixture named after
# its case in tests/fixtures.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: fuzz/run.sh BUILD_DIR SECONDS" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
seconds=$2
export TMPDIR="$build"

# run_fuzzer NAME SECONDS SEED_DIR... : runs one target; returns non-zero on a finding.
run_fuzzer() {
  local name=$1 secs=$2
  shift 2
  local fuzzer="$build/fuzz/$name"
  if [ ! -x "$fuzzer" ]; then
    echo "fuzz/run.sh: $fuzzer is missing; build with clang and -DSYLLABEAT_FUZZ=ON first" >&2
    return 2
  fi
  local corpus="$build/fuzz-corpus/$name" artifacts="$build/fuzz-artifacts/$name"
  rm -rf "$artifacts"
  mkdir -p "$corpus" "$artifacts"
  local seeds
  for seeds in "$@"; do
    if compgen -G "$seeds/*" >/dev/null; then
      find "$seeds" -maxdepth 1 -type f -exec cp -f {} "$corpus/" \;
    fi
  done
  local status
  set +e
  "$fuzzer" "$corpus" -max_total_time="$secs" -max_len=24576 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 >"$build/$name.log" 2>&1
  status=$?
  set -e
  tail -n 6 "$build/$name.log"
  if [ $status -ne 0 ] || compgen -G "$artifacts/*" >/dev/null; then
    echo "fuzz/run.sh: $name found a problem (exit $status); artifacts in $artifacts, log in $build/$name.log" >&2
    return 1
  fi
  echo "fuzz/run.sh: $name: no findings in ${secs} s"
}

# A file just over the 10000 records the reader stores (empty records, two separators
# each, to stay under -max_len), so the path that drops records is reached.
mkdir -p "$build/fuzz-seeds"
{ printf 'MP3'; head -c $(( (4 + 2 * 10002) )) /dev/zero | tr '\0' '\021'; } \
  >"$build/fuzz-seeds/more_than_10000_records.sbt"

run_fuzzer fuzz_lyrics_reader "$seconds" "$here/../tests/fixtures/lyrics" "$build/fuzz-seeds"
if [ -x "$build/fuzz/fuzz_interchange" ]; then
  run_fuzzer fuzz_interchange $(( (seconds + 1) / 2 )) "$here/../tests/fixtures/interchange" "$here/../tests/fixtures/lyrics" \
    "$here/../tests/fixtures/midi"
fi
if [ -x "$build/fuzz/fuzz_midi_reader" ]; then
  run_fuzzer fuzz_midi_reader $(( (seconds + 3) / 4 )) "$here/../tests/fixtures/midi" "$here/../tests/fixtures/interchange"
fi
