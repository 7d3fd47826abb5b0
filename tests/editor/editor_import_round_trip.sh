#!/usr/bin/env bash
# A timed lyrics file from a karaoke MIDI, without tapping: the real program under Xvfb,
# driven with xdotool. An audio file with a karaoke MIDI of the same name beside it; Edit/New
# asks to import its lyrics, Yes (Enter, the default button), Save & Exit, then the lyrics
# tool reads the file back with the MIDI's times and the player shows the song's name.
# Usage: editor_import_round_trip.sh PROGRAM LYRICS_TOOL KARAOKE_MIDI
set -euo pipefail

program=$1
lyrics_tool=$2
karaoke=$3

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

work=$(mktemp -d)
app_pid=
cleanup() {
  if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then kill "$app_pid"; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "editor_import_round_trip: $*" >&2
  echo "  windows shown:" >&2
  for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do echo "    $(xdotool getwindowname "$w")" >&2; done
  sed 's/^/  program: /' "$work/app.log" >&2
  exit 1
}

le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) $((($1 >> 16) & 255)) $((($1 >> 24) & 255)); }
data_bytes=$((22050 * 2 * 4))
{
  printf "RIFF$(le32 $((36 + data_bytes)))WAVEfmt "
  printf "$(le32 16)\\x01\\x00\\x01\\x00$(le32 22050)$(le32 44100)\\x02\\x00\\x10\\x00"
  printf "data$(le32 $data_bytes)"
  head -c "$data_bytes" /dev/zero
} >"$work/song.wav"
cp "$karaoke" "$work/song.kar"

focus_window() {
  local wid
  wid=$(timeout 15 xdotool search --sync --onlyvisible --name "$1" | head -1) || fail "no window \"$1\""
  xdotool mousemove --window "$wid" 20 20
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  sleep 0.3
}

SYLLABEAT_AUDIO=null "$program" "$work/song.wav" >"$work/app.log" 2>&1 &
app_pid=$!

focus_window '^Syllabeat'
xdotool key alt+n                       # Edit/New...
focus_window '^Import lyrics$'
xdotool key Return                      # Yes
focus_window '^Create Lyrics$'
xdotool key alt+e                       # Save & Exit
for _ in $(seq 50); do
  [ -s "$work/song.sbt" ] && ! xdotool search --onlyvisible --name '^Create Lyrics$' >/dev/null 2>&1 && break
  sleep 0.1
done
[ -s "$work/song.sbt" ] || fail "no lyrics file was saved"

json=$("$lyrics_tool" json "$work/song.sbt") || fail "the lyrics tool cannot read the file"
# The tool names the audio file as the tag builds it (song.WAV); the player finds song.wav all the same.
expected='{"audio":"'"$work"'/song.WAV","author":"The Band","cyear":"","endedBeforeSongname":false,"records":[{"text":"Hel","time":500},{"text":"lo\r\n","time":1000},{"text":"world\r\n","time":1500}],"songname":"Sun Song","tag":"WAV","writer":""}'
[ "$json" = "$expected" ] || fail "the file read back as $json"

focus_window '^Syllabeat'
xdotool key alt+p                       # Play
timeout 10 xdotool search --sync --onlyvisible --name '^Syllabeat - Sun Song$' >/dev/null \
  || fail "the player does not show the imported song"
echo "editor_import_round_trip: imported, saved and read back: $json"
