#!/usr/bin/env bash
# What an MP3+CDG song costs, on one Xvfb at 1920x1080, against mpv on the same pair:
#   (a) Syllabeat in full screen playing the pair (player_cdg_harness: the real engine on the
#       null output, the whole process's CPU, the median of RUNS runs of SECONDS),
#   (b) mpv --fs playing the same pair (audio to its null output), with the software scaler
#       (--vo=x11) and with OpenGL on llvmpipe (--vo=gpu); skipped when mpv is not installed,
#   (c) the floor: the MP3 alone decoded in real time by ffmpeg, and by mpv without video,
#   (d) start-up to the first shown window for a song of every kind the player opens: .sbt,
#       .cdg, .zip, and the .sbt song converted to .lrc, .txt (UltraStar) and .json, and a
#       karaoke MIDI (the median of 7 warm runs, after 2 that warm the caches).
# The song: 210 s of 192 kbit/s stereo MP3 and graphics laid out as a disc lays them out
# (player_make_cdg_song). The X server's CPU over each measured program's run is shown beside it.
#
#   bench/player/cdg_run.sh BUILD_DIR [SECONDS] [RUNS]
set -euo pipefail
build=${1:?usage: cdg_run.sh BUILD_DIR [SECONDS] [RUNS]}
seconds=${2:-20}
runs=${3:-3}
bin="$build/bench/player"
for tool in Xvfb ffmpeg; do command -v "$tool" >/dev/null || { echo "cdg_run.sh: $tool is missing" >&2; exit 1; }; done
[ -x "$bin/player_make_cdg_song" ] || { echo "cdg_run.sh: $bin/player_make_cdg_song is missing (build the tests)" >&2; exit 1; }

work=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

song="$work/song"
mkdir -p "$song" "$work/sbt"
ffmpeg -hide_banner -loglevel error -f lavfi -i "sine=frequency=220:duration=210:sample_rate=44100" \
  -f lavfi -i "anoisesrc=duration=210:color=pink:amplitude=0.05:sample_rate=44100" \
  -filter_complex "[0][1]amix=inputs=2,aformat=channel_layouts=stereo" -c:a libmp3lame -b:a 192k "$song/song.mp3"
"$bin/player_make_cdg_song" "$song"
sbt=$("$bin/player_make_bench_song" "$work/sbt" 180 450 latin)
for kind in lrc txt json; do
  "$build/src/lyricstool/syllabeat-lyrics" convert "$sbt" "${sbt%.sbt}.$kind" >/dev/null
done
cp "$(dirname "$0")/../../tests/fixtures/interchange/kar_type1_slash_backslash.kar" "$work/sbt/song.kar"

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
export XDG_RUNTIME_DIR="$work"

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
percent() { awk -v t="$1" -v s="$2" -v hz="$hz" 'BEGIN { printf "%.2f", 100 * t / hz / s }'; }
median() { tr ' ' '\n' | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The median CPU % of RUNS runs of a command: each started afresh, measured from 1 s after its
# start for SECONDS, then ended. Prints "median|runs|X server median".
external() {
  local cpu=() x=()
  for _ in $(seq 1 "$runs"); do
    "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep 1
    local t0 x0
    t0=$(ticks "$pid"); x0=$(ticks "$xvfb")
    sleep "$seconds"
    cpu+=("$(percent $(($(ticks "$pid") - t0)) "$seconds")")
    x+=("$(percent $(($(ticks "$xvfb") - x0)) "$seconds")")
    kill "$pid"; wait "$pid" 2>/dev/null || true
  done
  echo "$(echo "${cpu[*]}" | median)|${cpu[*]}|$(echo "${x[*]}" | median)"
}

echo "== an MP3+CDG song, 1920x1080, $runs runs of $seconds s each"
x0=$(ticks "$xvfb"); start=$(date +%s%N)
syllabeat=$("$bin/player_cdg_harness" "$song/song.cdg" "$seconds" "$runs" full 2>/dev/null)
xs=$(percent $(($(ticks "$xvfb") - x0)) "$(awk -v n=$(($(date +%s%N) - start)) 'BEGIN { print n / 1e9 }')")
echo "$syllabeat"
ours=$(echo "$syllabeat" | sed -n 's/.*CPU median \([0-9.]*\) %.*/\1/p')

rows=()
rows+=("(a) Syllabeat, full screen|$ours|$(echo "$syllabeat" | sed -n 's/.*(runs \([^)]*\)).*/\1/p')|$xs (whole run)")
mpvX=
if command -v mpv >/dev/null; then
  mpv=(mpv --no-config --really-quiet --fs --ao=null)
  r=$(external "${mpv[@]}" --vo=x11 "$song/song.cdg" --audio-file="$song/song.mp3")
  mpvX=${r%%|*}
  rows+=("(b) mpv --fs --vo=x11|$r")
  rows+=("(b) mpv --fs --vo=gpu (llvmpipe)|$(external "${mpv[@]}" --vo=gpu --gpu-context=x11egl "$song/song.cdg" --audio-file="$song/song.mp3")")
else
  rows+=("(b) mpv|mpv not installed: skipped||")
fi
floor=$(external ffmpeg -nostdin -hide_banner -loglevel error -re -i "$song/song.mp3" -f null -)
rows+=("(c) floor: ffmpeg -re -i song.mp3 -f null -|$floor")
if command -v mpv >/dev/null; then
  rows+=("(c) floor: mpv --no-video --ao=null song.mp3|$(external mpv --no-config --really-quiet --no-video --ao=null "$song/song.mp3")")
fi

printf '%-46s %9s  %-22s %s\n' "what plays" "CPU %" "runs" "X server CPU %"
for row in "${rows[@]}"; do
  IFS='|' read -r what cpu each x <<<"$row"
  printf '%-46s %9s  %-22s %s\n' "$what" "$cpu" "$each" "$x"
done
floorCpu=${floor%%|*}
awk -v ours="$ours" -v floor="$floorCpu" -v mpv="$mpvX" 'BEGIN {
  printf "goal: at most 1.5 points above the floor: %.2f - %.2f = %.2f points: %s\n", ours, floor, ours - floor,
         (ours - floor <= 1.5) ? "met" : "MISSED"
  if (mpv != "") printf "goal: at most a fifth of mpv (--vo=x11): %.2f <= %.2f: %s\n", ours, mpv / 5,
                        (ours <= mpv / 5) ? "met" : "MISSED"
}'

echo "== start-up to the first shown window"
for kind in sbt cdg zip lrc txt json kar; do
  case $kind in
    sbt) file=$sbt ;;
    cdg | zip) file="$song/song.$kind" ;;
    kar) file="$work/sbt/song.kar" ;;
    *) file="${sbt%.sbt}.$kind" ;;
  esac
  times=()
  for run in $(seq 1 9); do
    start=$(date +%s%N)
    shown=$(SYLLABEAT_AUDIO=null "$bin/player_startup_probe" "$file" 2>/dev/null)
    [ "$run" -gt 2 ] && times+=($(((shown - start) / 1000)))
  done
  m=$(echo "${times[*]}" | median)
  echo "start-up, .$kind (µs, warm runs): ${times[*]}; median $(awk -v m="$m" 'BEGIN { printf "%.1f", m / 1000 }') ms"
done
