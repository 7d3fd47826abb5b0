#!/usr/bin/env bash
# A timing pass corrected as a user corrects it, on the real program under Xvfb: a new song,
# four syllables typed, START, three presses of Enter, Backspace to take the third back, two
# more presses, Done, Save & Exit; then Edit/New again on the saved song, two syllables nudged
# in the list (Ctrl+Right and Ctrl+Shift+Left), Save & Exit. The first file's times come
# from the presses; the second file must be the first one byte for byte but for the two
# nudged times, +10 ms and -100 ms.
#
#   editor_take_back_nudge_round_trip.sh SYLLABEAT SYLLABEAT_LYRICS
set -euo pipefail

program=$1
lyrics_tool=$2

# shellcheck source=xvfb_session.sh
source "$(dirname "$0")/xvfb_session.sh"
run_under_xvfb "$@"
start_session editor_take_back_nudge_round_trip
fail_details() {
  for f in first.sbt song.sbt; do
    if [ -s "$work/$f" ]; then echo "  $f: $(od -c "$work/$f" | head -8)" >&2; fi
  done
}

silent_wav "$work/song.wav" 12
start_program "$program" "$work/song.wav"

# The times of a lyrics file as the lyrics tool reads them, one a line.
times_of() {
  local json
  json=$("$lyrics_tool" json "$1") || fail "the lyrics tool cannot read $1"
  grep -oE '"time":[0-9]+' <<<"$json" | cut -d: -f2
}

focus_window '^Syllabeat'
xdotool key alt+n                       # Edit/New...
focus_window '^Create Lyrics$'
xdotool key Tab Tab                     # from the file box, which holds the song, to the header
xdotool type --delay 30 "Take Back"; xdotool key Tab
xdotool type --delay 30 "The Band";  xdotool key Tab
xdotool type --delay 30 "2026";      xdotool key Tab
xdotool type --delay 30 "Me";        xdotool key Tab
# The syllable box: one Space two Space three Space four Enter.
for s in one two three; do xdotool type --delay 30 "$s"; xdotool key space; done
xdotool type --delay 30 "four"; xdotool key Return

xdotool key alt+s                       # START...
focus_window '^Start making karaoke of it!$'
xdotool key Return                      # OK
focus_window '^Create Lyrics$'
press() { sleep 0.6; xdotool key Return; }  # NEXT SYLLABLE, the default button now
press; press; press
sleep 0.6
xdotool key BackSpace                   # the third press taken back
press; press
sleep 0.3
xdotool key alt+d                       # Done
sleep 0.3
xdotool key alt+e                       # Save & Exit
wait_for_saved_lyrics
cp "$work/song.sbt" "$work/first.sbt"

mapfile -t first < <(times_of "$work/first.sbt")
[ ${#first[@]} -eq 4 ] || fail "four times expected after the pass: ${first[*]}"
# expect_gap I LOW HIGH WHAT: the time of syllable I lies LOW to HIGH ms after the one before.
expect_gap() {
  local gap=$((first[$1] - first[$1 - 1]))
  if [ $gap -lt "$2" ] || [ $gap -gt "$3" ]; then fail "$4: ${first[*]}"; fi
}
# Presses 0.6 s apart: the second after the first; the third syllable's press came after the
# taken-back one and Backspace, 1.8 s after the second's (1.2 s had Backspace done nothing);
# the fourth 0.6 s after it.
expect_gap 1 400 1500 "the second press"
expect_gap 2 1500 3500 "the re-pressed third syllable"
expect_gap 3 400 1500 "the fourth press"

focus_window '^Syllabeat'
xdotool key alt+n                       # Edit/New... on the saved song
focus_window '^Create Lyrics$'
# From the file box through the header, the syllable box and Add to the list, whose first
# entry is then current; Down selects the second.
for _ in $(seq 8); do xdotool key Tab; done
xdotool key Down ctrl+Right             # "two" 10 ms later
xdotool key Down ctrl+shift+Left        # "three" 100 ms earlier
sleep 0.3
xdotool key alt+e                       # Save & Exit
wait_for_saved_lyrics

mapfile -t second < <(times_of "$work/song.sbt")
expected=("${first[0]}" $((first[1] + 10)) $((first[2] - 100)) "${first[3]}")
[ "${second[*]}" = "${expected[*]}" ] || fail "nudged times ${second[*]}, expected ${expected[*]}"

# Byte for byte, field by field: only the two nudged time fields differ, and those hold the
# new times. Records follow the four header fields as text and time pairs.
mapfile -d $'\x11' -t before <"$work/first.sbt"
mapfile -d $'\x11' -t after <"$work/song.sbt"
[ ${#before[@]} -eq ${#after[@]} ] || fail "the second file has ${#after[@]} fields, the first ${#before[@]}"
for i in "${!before[@]}"; do
  case $i in
    7) want=$((first[1] + 10)) ;;
    9) want=$((first[2] - 100)) ;;
    *) [ "${before[i]}" = "${after[i]}" ] || fail "field $i changed: '${before[i]}' -> '${after[i]}'"; continue ;;
  esac
  [ "$(tr -d ' ' <<<"${after[i]}")" = "$want" ] || fail "field $i holds '${after[i]}', expected $want"
  [ "${after[i]//[0-9]/}" = "${before[i]//[0-9]/}" ] || fail "field $i's spacing changed: '${after[i]}'"
done
echo "editor_take_back_nudge_round_trip: pass ${first[*]}, nudged ${second[*]}"
