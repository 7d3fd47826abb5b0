#!/usr/bin/env bash
# A lyrics file made from nothing, as a user would make it, on the real program under Xvfb:
# Edit/New on a song, the header and a few syllables typed, START, Enter pressed a few times
# while the song plays, Done, Save & Exit; then the player plays the song with its new
# lyrics, and the lyrics tool reads the file.
#
#   editor_round_trip.sh SYLLABEAT SYLLABEAT_LYRICS
set -euo pipefail

program=$1
lyrics_tool=$2

# shellcheck source=xvfb_session.sh
source "$(dirname "$0")/xvfb_session.sh"
run_under_xvfb "$@"
start_session editor_round_trip
fail_details() {
  if [ -s "$work/song.sbt" ]; then echo "  song.sbt: $(od -c "$work/song.sbt" | head -5)" >&2; fi
}

# The song: twelve seconds of silence, long enough to press through.
silent_wav "$work/song.wav" 12

type_text() { xdotool type --delay 30 "$1"; }

start_program "$program" "$work/song.wav"

focus_window '^Syllabeat'
xdotool key alt+n                       # Edit/New...
focus_window '^Create Lyrics$'

# The focus starts in the file box, which holds the player's song; Tab to the header.
xdotool key Tab Tab
type_text "Round Trip"; xdotool key Tab
type_text "The Band";   xdotool key Tab
type_text "2026";       xdotool key Tab
type_text "Me";         xdotool key Tab
# The syllable box: Hel - lo Space world Enter.
type_text "Hel"; xdotool key minus
type_text "lo";  xdotool key space
type_text "world"; xdotool key Return

xdotool key alt+s                       # START...
focus_window '^Start making karaoke of it!$'
xdotool key Return                      # OK
focus_window '^Create Lyrics$'
for _ in 1 2 3; do
  sleep 0.6
  xdotool key Return                    # NEXT SYLLABLE, the default button now
done
sleep 0.3
xdotool key alt+d                       # Done: while the pass runs, D is its access key
sleep 0.3
xdotool key alt+e                       # Save & Exit
wait_for_saved_lyrics

# The player plays the song with its new lyrics: its caption shows the song's name.
focus_window '^Syllabeat'
xdotool key alt+p                       # Play
timeout 10 xdotool search --sync --onlyvisible --name '^Syllabeat - Round Trip$' >/dev/null \
  || fail "the player does not show the new song"

# The lyrics tool reads what the editor wrote.
json=$("$lyrics_tool" json "$work/song.sbt") || fail "the lyrics tool cannot read the file"
expect_in_json() { grep -qF -- "$1" <<<"$json" || fail "the file lacks $1: $json"; }
expect_in_json '"tag":"WAV"'
expect_in_json '"songname":"Round Trip"'
expect_in_json '"author":"The Band"'
expect_in_json '"cyear":"2026"'
expect_in_json '"writer":"Me"'
expect_in_json '"records":[{"text":"Hel","time":'
expect_in_json '{"text":"lo ","time":'
expect_in_json '{"text":"world\r\n","time":'
mapfile -t times < <(grep -oE '"time":[0-9]+' <<<"$json" | cut -d: -f2)
[ ${#times[@]} -eq 3 ] || fail "three whole-millisecond times expected: $json"
# The presses were 0.6 s apart, in the twelve seconds of the song.
[ "${times[0]}" -gt 0 ] && [ "${times[2]}" -lt 12000 ] || fail "times outside the song: ${times[*]}"
for i in 1 2; do
  gap=$((times[i] - times[i - 1]))
  [ $gap -ge 400 ] && [ $gap -le 2000 ] || fail "presses 0.6 s apart gave the times ${times[*]}"
done
echo "editor_round_trip: saved and read back: $json"
