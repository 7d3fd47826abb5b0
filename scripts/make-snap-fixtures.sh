#!/usr/bin/env bash
# Regenerates the small sounds the snap's tests build their songs from, in tests/fixtures/analysis/:
# three recorded drum hits (hydrogen-drumkits' Black Pearl kit) and a syllable Festival sings.
# 22050 Hz mono 16-bit WAV, a few kilobytes each.
#
#   scripts/make-snap-fixtures.sh        (needs: scripts/deps.sh songs)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out="$here/tests/fixtures/analysis"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

"$here/scripts/deps.sh" songs

# Without dither, so that the same script makes the same bytes every time.
sox() { command sox -D "$@"; }
kit="/usr/share/hydrogen/data/drumkits/The Black Pearl 1.0"
to_fixture() { sox "$1" -r 22050 -c 1 -b 16 "$2" "${@:3}"; }

to_fixture "$kit/PearlSnare-Hard.wav" "$out/snare.wav" trim 0 0.25 fade t 0 0.25 0.05
to_fixture "$kit/PearlKick-Hard.wav" "$out/kick.wav" trim 0 0.25 fade t 0 0.25 0.05
to_fixture "$kit/SabianHatClosed-Med.wav" "$out/hat.wav" trim 0 0.12 fade t 0 0.12 0.03

cat >"$work/la.xml" <<'XML'
<?xml version="1.0"?>
<!DOCTYPE SINGING PUBLIC "-//SINGING//DTD SINGING mark up//EN" "Singing.v0_1.dtd" []>
<SINGING BPM="90">
<PITCH NOTE="A3"><DURATION BEATS="1">la</DURATION></PITCH>
</SINGING>
XML
text2wave -mode singing -eval "(voice_kal_diphone)" "$work/la.xml" -o "$work/la.wav"
to_fixture "$work/la.wav" "$out/sung-la.wav" gain -n -3
