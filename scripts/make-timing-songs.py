#!/usr/bin/python3
"""Makes the timing songs the snap is trained and scored on, as varied as songs people sing.

    scripts/make-timing-songs.py FOLDER [--jobs 3]

Each song is one voice engine over one kind of backing, its family:

  voices    espeak   espeak-ng voices of several languages, spoken
            festival Festival's kal, ked and slt voices, spoken and in its singing mode
            sung     syllables of both stretched into held vowels with vibrato
  backings  alone    no backing at all
            chords   a General MIDI arrangement (piano, guitars, bass, strings, pads) by FluidSynth
            gmdrums  the same with the soundfont's drum kit on the beat and between syllables
            kit      recorded drum kits (hydrogen-drumkits) on the beat and between syllables,
                     over a FluidSynth bass line
            pad      a General MIDI pad or strings held under the voice, 36 to 42 dB quieter:
                     the songs the snap moves times on

About half the families are for training and the rest for scoring, so that every scored family is a voice
and a backing the model has heard, but never together. The voice lies 0 to 9 dB below the
backing. Each song is written as WAV and MP3 with NAME.truth (where each syllable's sound starts,
and its text) and NAME.hits (where each drum hit starts); FOLDER/set.tsv lists them. A song
already made is kept. Needs scripts/deps.sh songs.
"""
import argparse
import concurrent.futures
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

import numpy as np

RATE = 44100

ENGINES = ["espeak", "festival", "sung"]
BACKINGS = ["alone", "chords", "gmdrums", "kit", "pad"]
# Each voice and each backing is in both halves; no family is in both.
TRAINING = {("espeak", "chords"), ("espeak", "kit"), ("festival", "alone"), ("festival", "gmdrums"),
            ("sung", "chords"), ("sung", "kit"), ("festival", "pad"), ("sung", "pad")}
SONGS_PER_FAMILY = 3
SONG_S = 40.0

ESPEAK_VOICES = [
    ("en+f3", ["love", "so", "heart", "sun", "fire", "high", "zone", "very", "just", "home", "night", "away"]),
    ("de+m2", ["sehr", "ich", "fern", "hand", "zeit", "wir", "ja", "so", "nacht", "ohne", "lied", "mein"]),
    ("fr+f2", ["soleil", "vie", "amour", "feu", "jour", "ciel", "sans", "zero", "ma", "nous", "fou", "elle"]),
    ("es+m1", ["sol", "fuego", "amor", "vida", "hoy", "mar", "siempre", "jamas", "luz", "cielo", "si", "noche"]),
    ("it+f4", ["sole", "fiore", "amore", "vita", "cuore", "zitto", "mare", "notte", "luna", "sempre", "va", "io"]),
    ("pt+m3", ["saudade", "sol", "voce", "flor", "amor", "mar", "hoje", "zona", "luz", "ja", "noite", "vida"]),
    ("nl+f1", ["zon", "vuur", "hart", "samen", "jij", "ik", "zee", "liefde", "nacht", "over", "wind", "dag"]),
    ("sv+m4", ["sol", "hjarta", "fly", "vind", "ja", "all", "natt", "sommar", "hav", "ung", "dag", "min"]),
]
FESTIVAL_VOICES = ["kal_diphone", "ked_diphone", "cmu_us_slt_arctic_hts"]
ENGLISH = ["sun", "so", "see", "fire", "free", "home", "high", "zone", "very", "voice", "just", "joy", "love",
           "light", "rain", "walk", "more", "night", "now", "away", "open", "ever", "only", "in", "time", "day",
           "go", "baby", "take", "come"]
NOTES = ["C3", "D3", "E3", "F3", "G3", "A3", "B3", "C4", "D4", "E4", "G4"]

# General MIDI programs a backing's parts are chosen from.
CHORD_PROGRAMS = [0, 1, 4, 24, 25, 26, 27, 48, 49, 50, 88, 89, 90, 91, 52, 16, 19]
BASS_PROGRAMS = [32, 33, 34, 35, 38]
PAD_PROGRAMS = [88, 89, 90, 91, 92, 94, 95, 48, 49, 52]
GM_KICK, GM_SNARES, GM_HATS, GM_TOMS = 36, [38, 40, 37], [42, 44, 46], [41, 43, 45, 47, 48, 50]
SOUNDFONTS = ["/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2"]
DRUMKITS = "/usr/share/hydrogen/data/drumkits"
KITS = ["The Black Pearl 1.0", "ColomboAcousticDrumkit", "Millo-Drums_v.1", "ForzeeStereo"]
KIT_PARTS = {"kick": ("kick", "bassdrum"), "snare": ("snare",), "hat": ("hat", "hh"), "tom": ("tom",)}


def run(args, **kw):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kw)


def read_audio(path):
    """Any file sox reads, as mono float samples at RATE."""
    with tempfile.NamedTemporaryFile(suffix=".wav") as tmp:
        run(["sox", path, "-r", str(RATE), "-c", "1", "-b", "16", "-e", "signed-integer", tmp.name])
        with wave.open(tmp.name) as w:
            data = np.frombuffer(w.readframes(w.getnframes()), dtype=np.int16)
    return data.astype(np.float64) / 32768.0


def write_wav(path, samples):
    pcm = np.clip(np.round(samples * 32767.0), -32768, 32767).astype(np.int16)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def sound_start(samples):
    """Where a syllable becomes audible, and where it ends: the first and last millisecond above
    the file's noise floor by a margin and no more than 40 dB below its loudest (a breath quieter
    than that is lost under any backing). Festival leaves faint noise around its words, espeak-ng
    true silence."""
    frame = RATE // 1000
    n = len(samples) // frame
    rms = np.sqrt(np.mean(samples[: n * frame].reshape(n, frame) ** 2, axis=1) + 1e-20)
    # The quietest frames are the noise between words (none at all before espeak-ng's).
    floor = np.percentile(rms, 2)
    threshold = max(rms.max() * 10 ** (-40 / 20), min(4 * floor, rms.max() * 10 ** (-30 / 20)))
    above = np.nonzero(rms > threshold)[0]
    if len(above) == 0:
        return None, None
    first, last = above[0], above[-1]
    # Inside the first loud millisecond, the first sample above the threshold.
    within = np.nonzero(np.abs(samples[first * frame:(first + 1) * frame]) > threshold)[0]
    start = first * frame + (within[0] if len(within) else 0)
    return start / RATE, (last + 1) * frame / RATE


def vibrato(samples, rng):
    """A held vowel's vibrato: the sound read through a delay that swings 5-6.5 times a second,
    about a quarter of a tone up and down, fading in over the first 300 ms as singers do."""
    rate_hz = rng.uniform(5.0, 6.5)
    depth_s = rng.uniform(0.0004, 0.0008)
    t = np.arange(len(samples)) / RATE
    fade = np.clip(t / 0.3, 0.0, 1.0)
    delay = depth_s * fade * (1 - np.cos(2 * np.pi * rate_hz * t)) * RATE
    pos = np.arange(len(samples)) - delay
    return np.interp(pos, np.arange(len(samples)), samples, left=0.0)


def festival_say(voice, text, out, stretch, work):
    script = os.path.join(work, "say.txt")
    with open(script, "w") as f:
        f.write(text + "\n")
    run(["text2wave", "-eval", f"(voice_{voice})", "-eval", f"(Parameter.set 'Duration_Stretch {stretch})",
         script, "-o", out])


def festival_sing(voice, text, note, beats, out, work):
    xml = os.path.join(work, "sing.xml")
    with open(xml, "w") as f:
        f.write('<?xml version="1.0"?>\n<!DOCTYPE SINGING PUBLIC "-//SINGING//DTD SINGING mark up//EN" '
                '"Singing.v0_1.dtd" []>\n<SINGING BPM="90">\n'
                f'<PITCH NOTE="{note}"><DURATION BEATS="{beats:.2f}">{text}</DURATION></PITCH>\n</SINGING>\n')
    run(["text2wave", "-mode", "singing", "-eval", f"(voice_{voice})", xml, "-o", out])


def syllable(plan, text, rng, work):
    """One syllable's samples (peak 0.5), where its sound starts and ends in them."""
    raw = os.path.join(work, "raw.wav")
    engine = plan["engine"]
    how = plan["how"]
    if how == "espeak":
        run(["espeak-ng", "-v", plan["voice"], "-s", str(plan["wpm"]), "-p", str(rng.randint(30, 80)),
             "-w", raw, text])
    elif how == "festival":
        festival_say(plan["voice"], text, raw, plan["stretch"], work)
    else:  # festival singing
        festival_sing(plan["voice"], text, rng.choice(NOTES), rng.uniform(0.8, 1.6), raw, work)
    samples = read_audio(raw)
    if engine == "sung" and how != "sing":
        stretched = os.path.join(work, "stretched.wav")
        run(["sox", raw, stretched, "tempo", "-s", f"{rng.uniform(0.4, 0.6):.2f}"])
        samples = read_audio(stretched)
    if engine == "sung":
        samples = vibrato(samples, rng)
    peak = np.abs(samples).max()
    if peak <= 0:
        return None
    samples = samples * (0.5 / peak)
    start, end = sound_start(samples)
    if start is None:
        return None
    return samples, start, end


def smf(tracks, ticks=480, tempo_us=500000):
    """A Standard MIDI File of type 1 from tracks of (tick, bytes) events."""
    def vlq(n):
        out = [n & 0x7F]
        n >>= 7
        while n:
            out.append(0x80 | (n & 0x7F))
            n >>= 7
        return bytes(reversed(out))

    chunks = [b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks) + 1, ticks)]
    tempo = b"\x00\xff\x51\x03" + tempo_us.to_bytes(3, "big") + b"\x00\xff\x2f\x00"
    chunks.append(b"MTrk" + struct.pack(">I", len(tempo)) + tempo)
    for events in tracks:
        body, last = b"", 0
        for tick, data in sorted(events, key=lambda e: (e[0], e[1][0] & 0xF0 == 0x90)):
            body += vlq(tick - last) + data
            last = tick
        body += b"\x00\xff\x2f\x00"
        chunks.append(b"MTrk" + struct.pack(">I", len(body)) + body)
    return b"".join(chunks)


def arrangement(rng, length_s, beat_s, drums, hits_wanted, pad=False):
    """The backing's MIDI tracks and where its drum notes fall (seconds). pad: one held chord a bar
    on a pad or strings, nothing else."""
    ticks = 480
    to_tick = lambda s: int(round(s / beat_s * ticks))
    roots = [rng.choice([48, 50, 52, 53, 55, 57]) for _ in range(4)]
    tracks, hits = [], []
    parts = [(0, rng.choice(PAD_PROGRAMS), "chord")] if pad else [
        (0, rng.choice(CHORD_PROGRAMS), "chord"), (1, rng.choice(CHORD_PROGRAMS), "arp"),
        (2, rng.choice(BASS_PROGRAMS), "bass")]
    for channel, program, voicing in parts:
        ev = [(0, bytes([0xC0 | channel, program])), (0, bytes([0xB0 | channel, 7, rng.randint(70, 100)]))]
        bar = 0
        while bar * 4 * beat_s < length_s:
            root = roots[bar % 4]
            chord = [root, root + rng.choice([3, 4]), root + 7]
            start = bar * 4 * beat_s
            if voicing == "chord":
                for n in chord:
                    ev += [(to_tick(start), bytes([0x90 | channel, n, 70])),
                           (to_tick(start + 4 * beat_s) - 1, bytes([0x80 | channel, n, 0]))]
            elif voicing == "arp":
                for k in range(8):
                    n = chord[k % 3] + 12
                    at = start + k * beat_s / 2
                    ev += [(to_tick(at), bytes([0x90 | channel, n, 60])),
                           (to_tick(at + beat_s / 2) - 1, bytes([0x80 | channel, n, 0]))]
            else:
                for k in range(4):
                    at = start + k * beat_s
                    ev += [(to_tick(at), bytes([0x90 | channel, root - 12, 90])),
                           (to_tick(at + beat_s * 0.9), bytes([0x80 | channel, root - 12, 0]))]
            bar += 1
        tracks.append(ev)
    if drums:
        ev = []
        for at, note, vel in drum_pattern(rng, length_s, beat_s, hits_wanted, gm=True):
            ev += [(to_tick(at), bytes([0x99, note, vel])), (to_tick(at) + 60, bytes([0x89, note, 0]))]
            hits.append(to_tick(at) * beat_s / ticks)
        tracks.append(ev)
    return smf(tracks, ticks, int(round(beat_s * 1e6))), hits


def drum_pattern(rng, length_s, beat_s, between, gm):
    """A rock beat (kick on 1 and 3, snare on 2 and 4, hats on the eighths) and the extra hits
    between syllables: (time s, part, velocity 1-127). Parts are GM notes when gm, else names."""
    pick = lambda names, part: rng.choice(names) if gm else part
    hits = []
    t, k = 0.0, 0
    while t < length_s:
        if k % 8 in (0, 4):
            hits.append((t, GM_KICK if gm else "kick", rng.randint(90, 120)))
        if k % 8 in (2, 6):
            hits.append((t, pick(GM_SNARES, "snare"), rng.randint(90, 120)))
        hits.append((t, pick(GM_HATS, "hat"), rng.randint(50, 90)))
        t += beat_s / 2
        k += 1
    for at in between:
        part = rng.choice([pick(GM_SNARES, "snare"), pick(GM_TOMS, "tom"), pick(GM_HATS, "hat")])
        hits.append((at, part, rng.randint(70, 120)))
    return sorted(hits, key=lambda h: h[0])


def kit_samples(kit):
    folder = os.path.join(DRUMKITS, kit)
    names = sorted(os.listdir(folder))
    found = {}
    for part, words in KIT_PARTS.items():
        files = [n for n in names if any(w in n.lower() for w in words) and n.lower().endswith((".wav", ".flac"))]
        found[part] = [os.path.join(folder, n) for n in files[:4]]
    return found


def rms(x):
    return float(np.sqrt(np.mean(x ** 2) + 1e-20))


def make_song(job):
    name, engine, backing, index, folder = job
    wav_path = os.path.join(folder, name + ".wav")
    mp3_path = os.path.join(folder, name + ".mp3")
    truth_path = os.path.join(folder, name + ".truth")
    if all(os.path.exists(p) for p in (wav_path, mp3_path, truth_path)):
        with open(os.path.join(folder, name + ".level")) as f:
            return f.read().strip()
    seed = sum(map(ord, name)) * 7919 + index
    rng = random.Random(seed)
    work = tempfile.mkdtemp(prefix=name + "-", dir=folder)

    # Who sings: a voice, a way of singing, a speed.
    if engine == "espeak":
        voice, words = ESPEAK_VOICES[(index * 3 + len(backing)) % len(ESPEAK_VOICES)]
        plan = {"engine": engine, "how": "espeak", "voice": voice, "wpm": rng.randint(120, 200)}
    elif engine == "festival":
        voice = FESTIVAL_VOICES[(index + len(backing)) % len(FESTIVAL_VOICES)]
        words = ENGLISH
        how = "sing" if index % 2 == 1 else "festival"
        plan = {"engine": engine, "how": how, "voice": voice, "stretch": round(rng.uniform(0.9, 1.4), 2)}
    else:
        if index % 2 == 0:
            voice, words = ESPEAK_VOICES[(index + len(backing)) % len(ESPEAK_VOICES)]
            plan = {"engine": engine, "how": "espeak", "voice": voice, "wpm": rng.randint(130, 180)}
        else:
            voice, words = FESTIVAL_VOICES[(index + len(backing)) % len(FESTIVAL_VOICES)], ENGLISH
            plan = {"engine": engine, "how": "festival", "voice": voice, "stretch": 1.0}
    words = rng.sample(words, min(len(words), 10))
    made = {}
    for w in words:
        s = syllable(plan, w, rng, work)
        if s is not None:
            made[w] = s
    words = list(made)

    # Where the syllables go: one voice, each syllable cut where the next one starts.
    voice_track = np.zeros(int(SONG_S * RATE))
    truth, texts = [], []
    at = 1.0 + rng.uniform(0.0, 0.3)
    until_rest = rng.randint(5, 9)
    placed = []
    while at < SONG_S - 2.0:
        w = rng.choice(words)
        samples, start, end = made[w]
        placed.append((at - start, samples))
        truth.append(at)
        texts.append(w)
        held = end - start
        at += max(0.8 * held, 0.22) + rng.uniform(0.0, 0.3)
        until_rest -= 1
        if until_rest == 0:
            at += rng.uniform(0.6, 1.6)
            until_rest = rng.randint(5, 9)
    for i, (offset_s, samples) in enumerate(placed):
        first = int(round(offset_s * RATE))
        piece = samples
        if i + 1 < len(placed):
            cut = int(round((truth[i + 1] - offset_s) * RATE))
            piece = samples[:max(0, cut)].copy()
            fade = min(len(piece), int(0.008 * RATE))
            if fade:
                piece[-fade:] *= np.linspace(1.0, 0.0, fade)
        lo = max(0, first)
        piece = piece[lo - first:]
        n = min(len(piece), len(voice_track) - lo)
        voice_track[lo:lo + n] += piece[:n]

    # The backing, its drum hits, and where the extra hits between syllables go.
    hits = []
    backing_track = np.zeros_like(voice_track)
    beat_s = 60.0 / rng.uniform(80, 132)
    between = []
    for i in range(1, len(truth)):
        gap = truth[i] - truth[i - 1]
        if gap > 0.25 and rng.random() < 0.7:
            between.append(truth[i - 1] + gap * rng.uniform(0.3, 0.7))
        if rng.random() < 0.3:
            # A hit just before a syllable, where a snap that looks only behind takes it.
            between.append(truth[i] - rng.uniform(0.02, 0.08))
    if backing in ("chords", "gmdrums", "kit", "pad"):
        midi, gm_hits = arrangement(rng, SONG_S, beat_s, backing == "gmdrums", between, pad=backing == "pad")
        mid_path = os.path.join(work, "backing.mid")
        with open(mid_path, "wb") as f:
            f.write(midi)
        rendered = os.path.join(work, "backing.wav")
        run(["fluidsynth", "-ni", "-q", "-g", "0.8", "-r", str(RATE), "-F", rendered, rng.choice(SOUNDFONTS),
             mid_path])
        music = read_audio(rendered)
        n = min(len(music), len(backing_track))
        backing_track[:n] += music[:n]
        hits += gm_hits
        if backing == "kit":
            # Recorded drums lead; the FluidSynth parts sit behind them.
            backing_track *= 0.35
            parts = kit_samples(KITS[index % len(KITS)])
            for other in KITS:
                for part in parts:
                    if not parts[part]:
                        parts[part] = kit_samples(other)[part]
            loaded = {}
            for at_s, part, vel in drum_pattern(rng, SONG_S, beat_s, between, gm=False):
                path = rng.choice(parts[part])
                if path not in loaded:
                    x = read_audio(path)
                    s, _ = sound_start(x)
                    loaded[path] = x[int((s or 0.0) * RATE):]
                x = loaded[path] * (vel / 127.0)
                first = int(round(at_s * RATE))
                n = min(len(x), len(backing_track) - first)
                if n > 0:
                    backing_track[first:first + n] += x[:n]
                    hits.append(at_s)

    level_db = 0
    if backing == "pad":
        level_db = rng.choice([36, 39, 42])
    elif backing != "alone":
        level_db = -rng.choice([0, 3, 6, 9])
    if backing != "alone":
        voiced = np.abs(voice_track) > 1e-4
        backing_track *= rms(voice_track[voiced]) / rms(backing_track[voiced]) / 10 ** (level_db / 20)
    mix = voice_track + backing_track
    peak = np.abs(mix).max()
    mix *= 0.9 / peak
    write_wav(wav_path, mix)
    run(["lame", "--quiet", "-b", "128", wav_path, mp3_path])
    with open(os.path.join(folder, name + ".hits"), "w") as f:
        f.writelines(f"{t:.6f}\n" for t in sorted(hits))
    with open(truth_path + ".part", "w") as f:
        f.writelines(f"{t:.6f} {w}\n" for t, w in zip(truth, texts))
    os.replace(truth_path + ".part", truth_path)
    with open(os.path.join(folder, name + ".level"), "w") as f:
        f.write(f"{level_db}\n")
    subprocess.run(["rm", "-rf", work], check=True)
    return str(level_db)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("folder")
    p.add_argument("--jobs", type=int, default=3)
    a = p.parse_args()
    os.makedirs(a.folder, exist_ok=True)
    jobs = []
    for engine in ENGINES:
        for backing in BACKINGS:
            for i in range(SONGS_PER_FAMILY):
                jobs.append((f"{engine}-{backing}-{i + 1}", engine, backing, i, a.folder))
    with concurrent.futures.ProcessPoolExecutor(max_workers=a.jobs) as pool:
        levels = list(pool.map(make_song, jobs))
    with open(os.path.join(a.folder, "set.tsv"), "w") as f:
        f.write("song\tvoice\tbacking\trole\tlevel_db\n")
        for (name, engine, backing, _, _), level in zip(jobs, levels):
            role = "train" if (engine, backing) in TRAINING else "score"
            f.write(f"{name}\t{engine}\t{backing}\t{role}\t{level}\n")
    print(f"{len(jobs)} songs in {a.folder}", file=sys.stderr)


if __name__ == "__main__":
    main()
