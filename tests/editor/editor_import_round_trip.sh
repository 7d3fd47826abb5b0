#!/usr/bin/env bash
# A timed lyrics file from a karaoke MIDI, without tapping: the real program under Xvfb,
# driven with xdotool. An audio file with a karaoke MIDI of the same name beside it: the player
# shows the MIDI's lyrics, Edit/New opens the editor with them imported, Save & Exit, then the
# lyrics tool reads the file back with the MIDI's times and the player shows the song's name.
# Usage: editor_import_round_trip.sh PROGRAM LYRICS_TOOL KARAOKE_MIDI
set -euo pipefail

program=$1
lyrics_tool=$2
karaoke=$3

# shellcheck source=xvfb_session.sh
source "$(dirname "$0")/xvfb_session.sh"
run_under_xvfb "$@"
start_session editor_import_round_trip

silent_wav "$work/song.wav" 4
cp "$karaoke" "$work/song.kar"

start_program "$program" "$work/song.wav"

focus_window '^Syllabeat - Sun Song$'  # the MIDI's lyrics, before any lyrics file is made
xdotool key alt+n                       # Edit/New...
focus_window '^Create Lyrics$'
xdotool key alt+e                       # Save & Exit
wait_for_saved_lyrics

json=$("$lyrics_tool" json "$work/song.sbt") || fail "the lyrics tool cannot read the file"
# The tool names the audio file as the tag builds it (song.WAV); the player finds song.wav all the same.
expected='{"audio":"'"$work"'/song.WAV","author":"The Band","cyear":"","endedBeforeSongname":false,"records":[{"text":"Hel","time":500},{"text":"lo\r\n","time":1000},{"text":"world\r\n","time":1500}],"songname":"Sun Song","tag":"WAV","writer":""}'
[ "$json" = "$expected" ] || fail "the file read back as $json"

focus_window '^Syllabeat'
xdotool key alt+p                       # Play
timeout 10 xdotool search --sync --onlyvisible --name '^Syllabeat - Sun Song$' >/dev/null \
  || fail "the player does not show the imported song"
echo "editor_import_round_trip: imported, saved and read back: $json"
