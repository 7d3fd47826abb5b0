#!/usr/bin/env bash
# Makes the bundled demo song and its lyrics file:
#   assets/demo/demo.mp3  "Twinkle, Twinkle, Little Star" (melody: "Ah! vous dirai-je, maman",
#                         France, 1761; words: Jane Taylor, 1806; both in the public domain),
#                         rendered from ABC with abc2midi and FluidSynth's General MIDI piano
#   assets/demo/demo.sbt  the lyrics, one syllable per melody note
#
# The syllable times come from the score itself: at a fixed tempo every note starts at a
# known beat, so the time of each syllable is exact by construction. The script then checks
# what is heard: it decodes the MP3 the way the player does (FFmpeg, encoder delay removed)
# and requires the sound to get louder at each syllable's time (a new piano attack).
#
#   scripts/make-demo-song.sh [OUTPUT_DIR]     default: assets/demo
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-"$here/assets/demo"}
"$here/scripts/deps.sh" assets

soundfont=/usr/share/sounds/sf2/TimGM6mb.sf2
[ -f "$soundfont" ] || { echo "make-demo-song.sh: $soundfont is missing" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

tempo_bpm=100
beat_ms=$((60000 / tempo_bpm))   # 600 ms a quarter note
lead_in_beats=4                  # one bar of the tonic chord before the melody

# The melody, one line per note: syllable text (| stands for a line end), pitch, beats.
melody=$(cat <<'NOTES'
Twin	C	1
kle 	C	1
twin	G	1
kle 	G	1
lit	A	1
tle 	A	1
star,|	G	2
How 	F	1
I 	F	1
won	E	1
der 	E	1
what 	D	1
you 	D	1
are!|	C	2
Up 	G	1
a	G	1
bove 	F	1
the 	F	1
world 	E	1
so 	E	1
high,|	D	2
Like 	G	1
a 	G	1
dia	F	1
mond 	F	1
in 	E	1
the 	E	1
sky.|	D	2
Twin	C	1
kle 	C	1
twin	G	1
kle 	G	1
lit	A	1
tle 	A	1
star,|	G	2
How 	F	1
I 	F	1
won	E	1
der 	E	1
what 	D	1
you 	D	1
are!	C	2
NOTES
)

# Each syllable's time: the lead-in bar, then the beats of the notes before it. The lyrics
# file and the check of the audio below both read these.
printf '%s\n' "$melody" | awk -F'\t' -v lead="$lead_in_beats" -v beat="$beat_ms" '
  BEGIN { at = lead } { print at * beat; at += $3 }' > "$work/times.txt"

# The score: the melody in bars of four beats over a bass line, a chord bar first.
melody_abc=$(printf '%s\n' "$melody" | awk -F'\t' '
  { n = $2; if ($3 != 1) n = n $3; notes = notes " " n; beats += $3
    if (beats % 4 == 0) notes = notes " |" }
  END { print notes }')
cat > "$work/demo.abc" <<ABC
X:1
T:Twinkle, Twinkle, Little Star
M:4/4
L:1/4
Q:1/4=${tempo_bpm}
K:C
V:1
%%MIDI program 0
[CEG]4 |${melody_abc}]
V:2 clef=bass
%%MIDI program 0
C,4 | C,2 E,2 | F,2 C,2 | F,2 C,2 | G,,2 C,2 | C,2 F,2 | C,2 G,,2 | C,2 F,2 | C,2 G,,2 |\
C,2 E,2 | F,2 C,2 | F,2 C,2 | G,,2 C,2 |]
ABC

abc2midi "$work/demo.abc" -o "$work/demo.mid" -quiet >/dev/null
fluidsynth -ni -q -g 0.7 -r 44100 -F "$work/render.wav" "$soundfont" "$work/demo.mid" >/dev/null
# Mono, a short tail, normalised; then a small MP3.
length=$(soxi -D "$work/render.wav")
sox "$work/render.wav" -c 1 "$work/mono.wav" norm -1 fade t 0 "$length" 1.5
mkdir -p "$out"
lame --quiet -m m -b 64 --resample 44.1 "$work/mono.wav" "$out/demo.mp3"

# The lyrics file: tag, four header fields, then text and time per syllable, every field
# ended by the character 17; times as " 2400 ".
sep=$'\x11'
{
  printf 'MP3%s%s' "Twinkle, Twinkle, Little Star" "$sep"
  printf '%s%s' "Words 1806, melody 1761; public domain" "$sep"
  printf '%s%s' "Jane Taylor (words), traditional (melody)" "$sep"
  printf '%s%s' "Syllabeat demo" "$sep"
  printf '%s\n' "$melody" | paste - "$work/times.txt" | awk -F'\t' -v sep="$sep" '
    { text = $1; gsub(/\|/, "\r\n", text)
      printf "%s%s %d %s", text, sep, $4, sep }'
} > "$out/demo.sbt"

# Check what is heard: in 5 ms frames of the decoded sound's treble (where a piano's attack
# stands out from the notes still sounding), the steepest rise in loudness within 100 ms of
# each syllable's time lies within 15 ms of it.
ffmpeg -loglevel error -y -i "$out/demo.mp3" -ac 1 -ar 44100 "$work/heard.wav"
sox "$work/heard.wav" -t dat - highpass 2000 | awk -v frame_ms=5 -v times="$work/times.txt" '
  /^;/ { next }
  { t = $1 * 1000; f = int(t / frame_ms); sum[f] += $2 * $2; n[f]++; if (f > last) last = f }
  END {
    for (f = 0; f <= last; f++) e[f] = (n[f] ? sqrt(sum[f] / n[f]) : 0)
    bad = 0; count = 0
    while ((getline ms < times) > 0) {
      count++; best = -1; at = -1
      for (f = int((ms - 100) / frame_ms); f <= int((ms + 100) / frame_ms); f++) {
        rise = (e[f] + 1e-6) / (e[f - 2] + 1e-6)
        if (rise > best) { best = rise; at = f * frame_ms }
      }
      off = at - ms; if (off < 0) off = -off
      if (off > 15) { printf "make-demo-song.sh: the attack near %d ms is at %d ms\n", ms, at > "/dev/stderr"; bad++ }
    }
    printf "%d %d\n", count, bad > "'"$work/check.txt"'"
    exit bad > 0
  }' || { echo "make-demo-song.sh: the syllable times do not match the audio" >&2; exit 1; }
read -r count _ < "$work/check.txt"
echo "Wrote $out/demo.mp3 ($(du -k "$out/demo.mp3" | cut -f1) KiB) and $out/demo.sbt ($count syllables, each heard within 15 ms of its time)"
