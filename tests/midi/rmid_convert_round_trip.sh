#!/usr/bin/env bash
# A karaoke MIDI in a RIFF "RMID" wrapping through `syllabeat-lyrics convert`: to JSON and to
# LRC, compared with reference bytes, and the JSON back to LRC gives the same LRC.
# Usage: rmid_convert_round_trip.sh LYRICS_TOOL FIXTURES_DIR
set -euo pipefail
tool=$1
fixtures=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$fixtures/rmid_karaoke.kar" "$work/song.kar"
cd "$work"
"$tool" convert song.kar song.json >/dev/null
"$tool" convert song.kar song.lrc >/dev/null
"$tool" convert song.json again.lrc >/dev/null
cmp song.json "$fixtures/rmid_karaoke.json"
cmp song.lrc "$fixtures/rmid_karaoke.lrc"
cmp song.lrc again.lrc
echo "RMID karaoke MIDI converts to JSON and LRC and back"
