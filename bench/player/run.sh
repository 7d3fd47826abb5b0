#!/usr/bin/env bash
# The player's measurements with the real engine (null output) and the real window under Xvfb:
#   1. one pass of the highlight at syllable 10 and 9,990 of a 10,000-syllable song,
#   2. lateness p50/p99 of the highlight at rates 0.5, 1.0 and 2.2, and the whole process's
#      CPU while playing and highlighting (SECONDS_PER_RATE of playing each, default 40),
#   3. the whole process's CPU while the sung colour moves, in the player window and in full
#      screen at 1920x1080 (the median of 5 runs of SECONDS_PER_RATE / 2 seconds, and the UI
#      thread's share), and the UI thread's CPU for one frame of the colour,
#   4. start-up to the first shown window with a 10,000-syllable file on the command line, a
#      Latin (8-bit) one and a Chinese (UTF-8) one (the median of 7 warm runs, after 2 that warm
#      the caches),
#   5. an MP3+CDG song in full screen against mpv on the same pair, and its start-up (cdg_run.sh).
#
#   bench/player/run.sh BUILD_DIR [SECONDS_PER_RATE]
set -euo pipefail
build=${1:?usage: run.sh BUILD_DIR [SECONDS_PER_RATE]}
seconds=${2:-40}
bin="$build/bench/player"
for tool in xvfb-run; do command -v "$tool" >/dev/null || { echo "run.sh: $tool is missing" >&2; exit 1; }; done

echo "== one pass of the highlight"
QT_QPA_PLATFORM=offscreen "$bin/player_pass_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true

echo "== the highlight while playing"
xvfb-run -a -s "-screen 0 1024x768x24" "$bin/player_highlight_harness" "$seconds"

echo "== the sung colour while playing, 1920x1080"
xvfb-run -a -s "-screen 0 1920x1080x24" "$bin/player_colour_harness" "$((seconds / 2))" 5
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x1080x24" "$bin/player_colour_frame_bench"

echo "== start-up to the first shown window, 10,000 syllables"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/startup.sh" <<'INNER'
set -euo pipefail
probe=$1; song=$2
for run in $(seq 1 9); do
  start=$(date +%s%N)
  shown=$(SYLLABEAT_AUDIO=null "$probe" "$song" 2>/dev/null)
  echo $(( (shown - start) / 1000 ))
done
INNER
for script in latin chinese; do
  mkdir -p "$work/$script"
  song=$("$bin/player_make_bench_song" "$work/$script" 0 10000 "$script")
  times=$(xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/startup.sh" "$bin/player_startup_probe" "$song" | tail -n 7 | sort -n)
  median=$(echo "$times" | sed -n 4p)
  echo "start-up, $script (µs, warm runs, sorted): $(echo $times)"
  echo "start-up median, $script: $((median / 1000)).$(( (median % 1000) / 100 )) ms"
done

echo "== an MP3+CDG song in full screen, against mpv"
"$(dirname "$0")/cdg_run.sh" "$build" "$((seconds / 2))" 3
