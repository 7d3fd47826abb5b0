#!/usr/bin/env bash
# A timing pass on the real program driven only by keys that go to whatever window holds the
# X input focus, with the pointer parked outside every window: START confirmed by Enter, the
# presses by Enter, one taken back with Backspace, Done by Alt+D, Save & Exit by Alt+E, and
# then Play by Alt+P in the player. Run by x_desktop.sh, bare and under openbox: after each
# dialog the program itself must give the keyboard back.
#
#   editor_focus_smoke.sh SYLLABEAT SYLLABEAT_LYRICS
set -euo pipefail

program=$1
lyrics_tool=$2

# shellcheck source=xvfb_session.sh
source "$(dirname "$0")/xvfb_session.sh"
run_under_xvfb "$@"
start_session editor_focus_smoke
fail_details() {
  echo "  X focus on: $(xdotool getwindowfocus getwindowname 2>/dev/null || echo '<none>')" >&2
}

park_pointer() { xdotool mousemove 1279 1023; }
# Waits until the window holding the X input focus has a name matching $1.
wait_for_focus() {
  for _ in $(seq 100); do
    xdotool getwindowfocus getwindowname 2>/dev/null | grep -qE -- "$1" && return 0
    sleep 0.1
  done
  fail "the keyboard is not with \"$1\""
}

silent_wav "$work/song.wav" 12
start_program "$program" "$work/song.wav"

# The one window given the keyboard by hand: the player, as a session would at login.
focus_window '^Syllabeat'
park_pointer
xdotool key alt+n                       # Edit/New...
wait_for_focus '^Create Lyrics$'
xdotool key Tab Tab
xdotool type --delay 30 "Focus"; xdotool key Tab Tab Tab Tab
xdotool type --delay 30 "one two three four "

xdotool key alt+s                       # START...
wait_for_focus '^Start making karaoke of it!$'
xdotool key Return                      # OK
wait_for_focus '^Create Lyrics$'
for _ in 1 2 3; do
  sleep 0.5
  xdotool key Return                    # NEXT SYLLABLE
done
sleep 0.3
xdotool key BackSpace                   # the third press taken back
sleep 0.5
xdotool key Return                      # the third syllable again
sleep 0.5
xdotool key Return                      # the fourth
sleep 0.3
xdotool key alt+d                       # Done
sleep 0.3
xdotool key alt+e                       # Save & Exit
wait_for_saved_lyrics

wait_for_focus '^Syllabeat'
xdotool key alt+p                       # Play
timeout 10 xdotool search --sync --onlyvisible --name '^Syllabeat - Focus$' >/dev/null \
  || fail "Alt+P did not play the song with its new lyrics"

json=$("$lyrics_tool" json "$work/song.sbt") || fail "the lyrics tool cannot read the file"
mapfile -t times < <(grep -oE '"time":[0-9]+' <<<"$json" | cut -d: -f2)
[ ${#times[@]} -eq 4 ] || fail "four timed syllables expected: $json"
for i in 1 2 3; do
  [ "${times[i - 1]}" -lt "${times[i]}" ] || fail "times out of order: $json"
done
echo "editor_focus_smoke: timed and saved by keys alone: $json"
