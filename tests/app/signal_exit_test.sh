#!/usr/bin/env bash
# SIGTERM (a logout, a shutdown) and SIGINT (Ctrl+C) end the real program as its Exit does,
# within a second, whatever it is doing: playing through SDL, not yet played, with the file
# dialog open, with the editor timing a song that is not saved, or with a question open in
# the editor. The program then ends with status 0, and the song's folder holds what it held.
#
#   signal_exit_test.sh PROGRAM DEMO_DIR
set -euo pipefail
program=$1
demo_dir=$2
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
for tool in xdotool import compare cmp; do
  command -v "$tool" >/dev/null || { echo "signal exit test: $tool is missing (scripts/deps.sh test installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
app_pid=
cleanup() {
  if [ -n "$app_pid" ]; then kill -KILL "$app_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "signal exit test, $case_name: $*" >&2
  echo "  windows shown:" >&2
  for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do echo "    $(xdotool getwindowname "$w")" >&2; done
  sed 's/^/  program: /' "$song_dir/../app.log" >&2
  exit 1
}

# Waits for a visible window whose name matches, and gives it the keyboard.
focus_window() {
  local wid
  wid=$(timeout 15 xdotool search --sync --onlyvisible --name "$1" | head -1) || fail "no window \"$1\""
  xdotool mousemove --window "$wid" 20 20
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  sleep 0.3
  echo "$wid"
}

# The audio goes through SDL (its dummy driver, as in every test): the SDL audio thread runs.
wait_for_sdl_audio() {
  for _ in $(seq 100); do
    grep -qs '^SDLAudio' /proc/"$app_pid"/task/*/comm && return
    sleep 0.1
  done
  fail "SDL's audio thread never started: the song does not play through SDL"
}

# --- What each case does before the signal ---------------------------------------------

step_play() {
  local wid
  wid=$(focus_window '^Syllabeat')
  xdotool key alt+p
  wait_for_sdl_audio
  # Playing shows: the position moves between two looks at the window.
  sleep 1
  import -window "$wid" "$work/first.png"
  sleep 0.7
  import -window "$wid" "$work/second.png"
  local changed
  changed=$(compare -metric AE "$work/first.png" "$work/second.png" null: 2>&1 || true)
  [ "${changed%% *}" != "0" ] || fail "nothing on the window moved after Alt+P: not playing"
}

step_browse() {
  local wid
  wid=$(focus_window '^Syllabeat')
  xdotool mousemove --window "$wid" 404 369 click 1    # the "..." beside the file box
  focus_window '^Select SBT file' >/dev/null
}

step_editor() {
  focus_window '^Syllabeat' >/dev/null
  xdotool key alt+n                                     # Edit/New...
  focus_window '^Create Lyrics$' >/dev/null
}

step_ask() {
  xdotool key alt+s                                     # START...
  focus_window '^Start making karaoke of it!$' >/dev/null
}

step_time() {
  step_ask
  xdotool key Return                                    # OK: the song plays
  focus_window '^Create Lyrics$' >/dev/null
  wait_for_sdl_audio
  for _ in 1 2; do
    sleep 0.5
    xdotool key Return                                  # NEXT SYLLABLE: a time, not saved
  done
}

# --- The cases ---------------------------------------------------------------------------

# name | signal | steps before it
cases=(
  "playing|TERM|play"
  "playing_ctrl_c|INT|play"
  "not_played_yet|TERM|"
  "file_dialog_open_while_playing|TERM|play browse"
  "editor_timing_unsaved|TERM|editor time"
  "editor_question_open|INT|editor ask"
)

for entry in "${cases[@]}"; do
  IFS='|' read -r case_name signal steps <<<"$entry"
  song_dir="$work/$case_name/song"
  mkdir -p "$song_dir"
  cp "$demo_dir/demo.sbt" "$song_dir/song.sbt"
  cp "$demo_dir/demo.mp3" "$song_dir/song.mp3"

  # As from a terminal: both signals at their default action, whatever this script inherited.
  env -u SYLLABEAT_AUDIO SDL_AUDIODRIVER=dummy env --default-signal=TERM,INT \
    "$program" "$song_dir/song.sbt" >"$work/$case_name/app.log" 2>&1 &
  app_pid=$!
  focus_window '^Syllabeat' >/dev/null
  for step in $steps; do "step_$step"; done
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended before the signal"

  sent=$(date +%s%N)
  kill -s "$signal" "$app_pid"
  for _ in $(seq 20); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$app_pid" 2>/dev/null; then
    fail "SIG$signal did not end the program within 1 s"
  fi
  ended_ms=$((($(date +%s%N) - sent) / 1000000))
  status=0
  wait "$app_pid" || status=$?
  app_pid=
  [ "$status" -eq 0 ] || fail "the program ended with status $status, not 0 as after Exit (128 + n: killed by signal n)"

  # Nothing was written on the way out: the lyrics file as it was, no file beside it.
  cmp -s "$demo_dir/demo.sbt" "$song_dir/song.sbt" || fail "the lyrics file changed"
  left=$(find "$song_dir" -mindepth 1 -printf '%f\n' | sort | tr '\n' ' ')
  [ "$left" = "song.mp3 song.sbt " ] || fail "the song's folder holds \"$left\""
  echo "signal exit test, $case_name: SIG$signal ended the program in about $ended_ms ms"
done
