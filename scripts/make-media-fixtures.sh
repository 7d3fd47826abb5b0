#!/usr/bin/env bash
# Regenerates the small audio fixtures of the media tests in tests/fixtures/media/.
# Every fixture is a few seconds of the same material (a spoken phrase over a rising
# tone, so that a misplaced sample shows), written in one of the formats the engine plays,
# plus the broken files the error tests open.
#
#   scripts/make-media-fixtures.sh        (needs: scripts/deps.sh assets)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out="$here/tests/fixtures/media"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

"$here/scripts/deps.sh" assets

# Without dither, so that the same script makes the same bytes every time.
sox() { command sox -D "$@"; }

# The material: 3 s, 44.1 kHz stereo.
espeak-ng -v en -s 150 -w "$work/voice.wav" "one two three, sing along with me"
sox "$work/voice.wav" -r 44100 -c 2 "$work/voice44.wav" pad 0.2 0 trim 0 3 gain -n -3
sox -n -r 44100 -c 2 "$work/tone.wav" synth 3 sine 220-1760 gain -18
sox -m "$work/voice44.wav" "$work/tone.wav" -b 16 "$work/master.wav" trim 0 3

q=(-hide_banner -loglevel error -y)

# MP3: constant and variable bit rate (LAME writes its start offset into the Info/Xing tag).
lame --quiet -b 128 "$work/master.wav" "$out/cbr.mp3"
lame --quiet -V 4 "$work/master.wav" "$out/vbr.mp3"

# WAV: 16-bit PCM, 32-bit float (mono), Microsoft ADPCM, IMA ADPCM.
cp "$work/master.wav" "$out/pcm16.wav"
sox "$work/master.wav" -c 1 -e floating-point -b 32 "$out/float32.wav"
ffmpeg "${q[@]}" -i "$work/master.wav" -c:a adpcm_ms "$out/adpcm_ms.wav"
ffmpeg "${q[@]}" -i "$work/master.wav" -c:a adpcm_ima_wav "$out/adpcm_ima.wav"

# WMA version 1 and 2.
ffmpeg "${q[@]}" -i "$work/master.wav" -c:a wmav1 -b:a 128k "$out/wmav1.wma"
ffmpeg "${q[@]}" -i "$work/master.wav" -c:a wmav2 -b:a 128k "$out/wmav2.wma"

# 40 s of WMA at a low rate: ASF rounds each packet's duration to the millisecond, and a
# length summed from them falls seconds short on a whole song.
sox -n -r 22050 -c 1 "$work/forty.wav" synth 40 sine 220-880 gain -12
ffmpeg "${q[@]}" -i "$work/forty.wav" -c:a wmav2 -b:a 24k "$out/forty_seconds.wma"

# AIFF and AIFC, mono at 22.05 kHz for a resampled, upmixed case.
ffmpeg "${q[@]}" -i "$work/master.wav" -fflags +bitexact -c:a pcm_s16be "$out/pcm16.aif"  # sox stamps the time
sox "$work/master.wav" -r 22050 -c 1 "$out/mono22k.aifc"

# AU: 16-bit PCM (mono, 22.05 kHz), mu-law and A-law at 8 kHz mono (the telephone formats).
sox "$work/master.wav" -r 22050 -c 1 "$out/pcm16.au"
sox "$work/master.wav" -r 8000 -c 1 -e mu-law "$out/ulaw.au"
sox "$work/master.wav" -r 8000 -c 1 -e a-law "$out/alaw.au"

# MIDI: type 1 from ABC, type 0 and a karaoke file written byte by byte.
cat >"$work/song.abc" <<'ABC'
X:1
T:Fixture
M:4/4
L:1/8
Q:1/4=150
K:C
%%MIDI program 1
CDEF GABc | cBAG FEDC | C2E2 G2c2 | c4 C4 |
ABC
abc2midi "$work/song.abc" -o "$out/type1.mid" >/dev/null
python3 - "$out" "$here/tests/fixtures" <<'PY'
import sys
out, shared = sys.argv[1], sys.argv[2]
sys.dont_write_bytecode = True  # no __pycache__ among the fixtures
sys.path.insert(0, shared)
from midi_bytes import header, tempo, text, track

def bpm(beats):
    return tempo(round(60e6 / beats))

def smf(fmt, tracks, division=480):
    return header(fmt, len(tracks), division) + b''.join(tracks)

# Events at absolute ticks: a program change, then each note held for `length` ticks.
def melody(channel=0, notes=(60, 62, 64, 65, 67, 69, 71, 72), length=240):
    ev = [(0, bytes([0xc0 | channel, 0]))]
    for i, n in enumerate(notes):
        ev.append((i * length, bytes([0x90 | channel, n, 96])))
        ev.append(((i + 1) * length, bytes([0x80 | channel, n, 0])))
    return ev

# Type 0: one track; the tempo falls from 120 to 90 bpm half way, so that seconds and
# ticks need the tempo map.
notes = melody()
ev = [(0, bpm(120))] + notes[:9] + [(notes[8][0], bpm(90))] + notes[9:]
open(f'{out}/type0.mid', 'wb').write(smf(0, [track(ev)]))

# Karaoke: type 1, syllables as text events with "/" (new line) and "\" (new verse).
words = [(0, text('@KMIDI KARAOKE FILE')), (0, text('@TFixture'))]
for i, syl in enumerate(['\\One ', 'two ', 'three ', 'four ', '/five ', 'six ', 'se', 'ven ']):
    words.append((i * 240, text(syl)))
kar = smf(1, [track([(0, bpm(100))]), track(words), track(melody())])
open(f'{out}/karaoke.kar', 'wb').write(kar)
PY

# Broken and foreign files.
: >"$out/empty.mp3"
printf 'These are words, not sound.\n' >"$out/words.mp3"
head -c 30 "$out/pcm16.wav" >"$out/header_cut.wav"
head -c 60000 "$out/pcm16.wav" >"$out/data_cut.wav"
# A WAV file named as MP3: recognised by its content.
sox "$work/master.wav" -r 22050 -c 1 -t wav "$out/wav_named.mp3"

ls -l "$out"
