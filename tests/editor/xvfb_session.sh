# shellcheck shell=bash
# Sourced by the round trips that drive the real program under Xvfb with xdotool: the
# display, a scratch folder that goes at exit with the program, a failure that shows what
# was on screen and what the program printed, a silent song, and the steps both take.
#
#   source "$(dirname "$0")/xvfb_session.sh"
#   run_under_xvfb "$@"        # first: without a display the script starts again under Xvfb
#   start_session NAME         # NAME begins every failure message; makes $work
#
# A script that has more to show on failure defines fail_details.

run_under_xvfb() {
  if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
  fi
}

start_session() {
  session_name=$1
  work=$(mktemp -d)
  app_pid=
  trap cleanup EXIT
}

cleanup() {
  if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then kill "$app_pid"; fi
  rm -rf "$work"
}

fail() {
  echo "$session_name: $*" >&2
  echo "  windows shown:" >&2
  for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do echo "    $(xdotool getwindowname "$w")" >&2; done
  if declare -F fail_details >/dev/null; then fail_details; fi
  sed 's/^/  program: /' "$work/app.log" >&2
  exit 1
}

le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) $((($1 >> 16) & 255)) $((($1 >> 24) & 255)); }

# silent_wav FILE SECONDS: silence as 16-bit mono PCM at 22050 Hz; the program plays it on
# its null output.
silent_wav() {
  local data_bytes=$((22050 * 2 * $2))
  {
    printf "RIFF$(le32 $((36 + data_bytes)))WAVEfmt "
    printf "$(le32 16)\\x01\\x00\\x01\\x00$(le32 22050)$(le32 44100)\\x02\\x00\\x10\\x00"
    printf "data$(le32 $data_bytes)"
    head -c "$data_bytes" /dev/zero
  } >"$1"
}

# start_program PROGRAM ARGUMENT...: the program on the null output, its output in app.log.
start_program() {
  SYLLABEAT_AUDIO=null "$@" >"$work/app.log" 2>&1 &
  app_pid=$!
}

# Waits for a visible window whose name matches, and gives it the keyboard.
focus_window() {
  local wid
  wid=$(timeout 15 xdotool search --sync --onlyvisible --name "$1" | head -1) || fail "no window \"$1\""
  xdotool mousemove --window "$wid" 20 20
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  sleep 0.3
}

# After Save & Exit: waits until the editor has written song.sbt and closed.
wait_for_saved_lyrics() {
  for _ in $(seq 50); do
    [ -s "$work/song.sbt" ] && ! xdotool search --onlyvisible --name '^Create Lyrics$' >/dev/null 2>&1 && break
    sleep 0.1
  done
  [ -s "$work/song.sbt" ] || fail "no lyrics file was saved"
}
