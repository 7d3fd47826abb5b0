#include "song_set.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>

#include "command.h"

namespace syllabeat::bench {
namespace {

namespace fs = std::filesystem;

enum class Backing { Pad, Pluck };

struct SongPlan {
    std::string name;
    std::string voice;  // espeak-ng voice and variant
    std::vector<std::string> syllables;
    int wordsPerMinute;
    int pitch;
    double lengthS;
    Backing backing;
    bool beat;
};

// Voices, languages, speeds and pitches all differ; half the songs have a beat.
const std::vector<SongPlan> kPlans{
    {"en-f3", "en+f3", {"la", "love", "you", "my", "heart", "so", "night"}, 140, 60, 45, Backing::Pad, false},
    {"en-m3", "en+m3", {"come", "with", "me", "to", "day", "sing", "a"}, 170, 35, 52, Backing::Pluck, true},
    {"de-f2", "de+f2", {"ich", "lie", "be", "dich", "so", "sehr", "nacht"}, 150, 70, 38, Backing::Pad, true},
    {"fr-m1", "fr+m1", {"la", "mour", "tou", "jours", "ma", "vie", "ciel"}, 120, 45, 58, Backing::Pluck, false},
    {"es-f4", "es+f4", {"co", "ra", "zon", "mi", "a", "mor", "sol"}, 190, 80, 32, Backing::Pad, true},
    {"it-m2", "it+m2", {"can", "ta", "re", "mo", "bel", "la", "vo"}, 130, 25, 60, Backing::Pad, false},
    {"pt-f1", "pt+f1", {"sau", "da", "de", "meu", "mar", "luz", "ce"}, 160, 55, 41, Backing::Pluck, true},
    {"nl-m4", "nl+m4", {"ik", "hou", "van", "jou", "zo", "veel", "nacht"}, 210, 40, 35, Backing::Pad, false},
    {"sv-f5", "sv+f5", {"jag", "al", "skar", "dig", "sa", "mor"}, 145, 90, 48, Backing::Pluck, true},
    {"pl-m7", "pl+m7", {"ko", "cham", "cie", "bar", "dzo", "noc"}, 175, 50, 44, Backing::Pad, true},
    {"fi-f3", "fi+f3", {"mi", "na", "ra", "kas", "tan", "si", "nua"}, 125, 65, 55, Backing::Pluck, false},
    {"en-us-klatt", "en-us+klatt", {"hey", "oh", "ba", "by", "don't", "go", "now"}, 155, 50, 30, Backing::Pad, true},
};

// Songs the snap's model learns from: other languages, voices and words than the scored songs,
// so that the scores show how it does on songs it has not heard.
const std::vector<SongPlan> kTrainingPlans{
    {"cs-f2", "cs+f2", {"do", "bre", "ho", "vor", "ka", "mi", "lost"}, 150, 60, 44, Backing::Pad, true},
    {"hu-m5", "hu+m5", {"sze", "ret", "lek", "ho", "va", "mon", "dal"}, 170, 40, 50, Backing::Pluck, false},
    {"ro-f4", "ro+f4", {"mi", "ne", "dor", "ca", "sa", "lu", "na"}, 135, 75, 38, Backing::Pluck, true},
    {"tr-m2", "tr+m2", {"sev", "gi", "li", "ka", "ra", "de", "niz"}, 185, 30, 56, Backing::Pad, false},
    {"id-f1", "id+f1", {"cin", "ta", "ha", "ti", "ku", "ma", "lam"}, 160, 55, 34, Backing::Pad, true},
    {"da-m3", "da+m3", {"jeg", "el", "sker", "dig", "sang", "for", "mig"}, 140, 45, 47, Backing::Pluck, true},
    {"nb-f5", "nb+f5", {"hjer", "te", "lys", "natt", "vin", "ter", "sol"}, 125, 85, 59, Backing::Pad, false},
    {"sk-m1", "sk+m1", {"la", "ska", "ne", "bo", "spev", "ru", "ka"}, 200, 50, 41, Backing::Pluck, true},
    {"hr-f3", "hr+f3", {"pje", "sma", "lju", "bav", "mo", "re", "sun"}, 145, 65, 53, Backing::Pad, true},
    {"ca-m4", "ca+m4", {"can", "tar", "a", "mor", "nit", "cel", "mar"}, 175, 35, 36, Backing::Pluck, false},
    {"sw-m7", "sw+m7", {"na", "ku", "pen", "da", "sa", "mo", "yo"}, 130, 55, 45, Backing::Pad, true},
    {"en-gb-f4",
     "en-gb+f4",
     {"shine", "star", "fly", "high", "dream", "ray", "moon"},
     165,
     70,
     40,
     Backing::Pluck,
     false},
};

struct Syllable {
    std::vector<float> samples;  // at kSongRate
    double leadS = 0.0;          // silence before the sound starts
    double peakLeadS = 0.0;      // until the sound first rises above 2 % of its peak
    double soundS = 0.0;         // from the start of the sound to its end
};

// espeak-ng writes true silence (zero samples) before a syllable, so its sound starts at the
// first sample above -60 dBFS. A quiet consonant can take several milliseconds to rise above 2 %
// of the syllable's peak, which is kept for comparison. Both are measured on espeak-ng's own
// samples; the end of the sound is where it last falls below 2 % of the peak.
Syllable speak(const SongPlan& plan, const std::string& text, const fs::path& folder) {
    const fs::path wav = folder / (plan.name + "-" + text + ".wav");
    run("espeak-ng -v " + quoted(plan.voice) + " -s " + std::to_string(plan.wordsPerMinute) + " -p " +
        std::to_string(plan.pitch) + " -w " + quoted(wav.string()) + " " + quoted(text));
    const std::vector<float> native = decodeMono(wav.string(), 22050);
    float peak = 0.0f;
    for (const float s : native) peak = std::max(peak, std::fabs(s));
    constexpr float kSilence = 0.001f;  // -60 dBFS
    const float threshold = std::max(0.02f * peak, 0.00316f);
    const auto firstSound =
        std::find_if(native.begin(), native.end(), [&](float s) { return std::fabs(s) > kSilence; });
    const auto first = std::find_if(native.begin(), native.end(), [&](float s) { return std::fabs(s) > threshold; });
    const auto last = std::find_if(native.rbegin(), native.rend(), [&](float s) { return std::fabs(s) > threshold; });
    Syllable syllable;
    syllable.samples = decodeMono(wav.string(), kSongRate);
    syllable.leadS = double(firstSound - native.begin()) / 22050.0;
    syllable.peakLeadS = double(first - native.begin()) / 22050.0;
    syllable.soundS = double(native.rend() - last) / 22050.0 - syllable.leadS;
    return syllable;
}

std::vector<float> soxSound(const std::string& synth, const fs::path& file) {
    run("sox -n -r " + std::to_string(kSongRate) + " " + quoted(file.string()) + " " + synth + " remix -");
    return decodeMono(file.string(), kSongRate);
}

void addAt(std::vector<float>& mix, const std::vector<float>& sound, double atS, float gain) {
    const auto first = static_cast<std::size_t>(std::llround(atS * kSongRate));
    for (std::size_t i = 0; i < sound.size() && first + i < mix.size(); ++i) mix[first + i] += gain * sound[i];
}

// Chords that fill the song: a pad swells in, a plucked chord strikes at each change.
void addBacking(std::vector<float>& mix, const SongPlan& plan, const fs::path& folder) {
    const std::vector<std::vector<double>> chords{
        {130.81, 164.81, 196.00}, {110.00, 130.81, 164.81}, {87.31, 110.00, 130.81}, {98.00, 123.47, 146.83}};
    const double chordS = 2.0;
    std::vector<std::vector<float>> sounds;
    for (std::size_t i = 0; i < chords.size(); ++i) {
        std::string synth = "synth " + std::to_string(chordS);
        for (const double f : chords[i])
            synth += (plan.backing == Backing::Pad ? " sine " : " pluck ") + std::to_string(f);
        if (plan.backing == Backing::Pad) synth += " fade h 0.4 " + std::to_string(chordS) + " 0.4";
        sounds.push_back(soxSound(synth, folder / (plan.name + "-chord" + std::to_string(i) + ".wav")));
    }
    for (std::size_t i = 0; double(i) * chordS < plan.lengthS; ++i) {
        addAt(mix, sounds[i % sounds.size()], double(i) * chordS, plan.backing == Backing::Pad ? 0.05f : 0.06f);
    }
}

// A kick on every half second, a hi-hat between, and a snare inside most gaps between two
// syllables, where a careless snap could take it for a syllable.
void addBeat(std::vector<float>& mix, const std::vector<double>& truthS, double lengthS, const fs::path& folder,
             std::mt19937& random) {
    const auto kick = soxSound("synth 0.18 sine 110-45 fade q 0.002 0.18 0.15", folder / "kick.wav");
    const auto hat = soxSound("synth 0.05 noise sinc 7000 fade q 0.001 0.05 0.045", folder / "hat.wav");
    const auto snare = soxSound("synth 0.12 noise sinc 200-6000 fade q 0.001 0.12 0.10", folder / "snare.wav");
    for (double t = 0.5; t < lengthS; t += 0.5) {
        addAt(mix, kick, t, 0.5f);
        addAt(mix, hat, t + 0.25, 0.15f);
    }
    std::uniform_real_distribution<double> where(0.35, 0.65);
    for (std::size_t i = 1; i < truthS.size(); ++i) {
        const double gap = truthS[i] - truthS[i - 1];
        if (gap > 0.3) addAt(mix, snare, truthS[i - 1] + gap * where(random), 0.25f);
    }
}

// The sound ended at cutS with a fade, so the next syllable starts alone.
std::vector<float> cutAt(const std::vector<float>& sound, double cutS) {
    constexpr double kFadeS = 0.008;
    const auto end = std::min(sound.size(), static_cast<std::size_t>(std::max(0.0, cutS) * kSongRate));
    const auto fade = std::min(end, static_cast<std::size_t>(kFadeS * kSongRate));
    std::vector<float> cut(sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>(end));
    for (std::size_t i = 0; i < fade; ++i) cut[end - fade + i] *= float(fade - i) / float(fade);
    return cut;
}

BenchSong makeSong(const SongPlan& plan, std::size_t index, const fs::path& folder, Voicing voicing) {
    const fs::path work = folder / "parts";
    fs::create_directories(work);
    std::map<std::string, Syllable> spoken;
    for (const auto& text : plan.syllables) spoken[text] = speak(plan, text, work);

    std::mt19937 random(static_cast<unsigned>(100 + index));
    std::uniform_int_distribution<std::size_t> pick(0, plan.syllables.size() - 1);
    std::uniform_real_distribution<double> extra(0.0, 0.30), rest(0.6, 1.6);
    std::uniform_int_distribution<int> phrase(5, 9);

    std::vector<float> mix(static_cast<std::size_t>(plan.lengthS * kSongRate), 0.0f);
    BenchSong song{plan.name,
                   (folder / (plan.name + ".wav")).string(),
                   (folder / (plan.name + ".mp3")).string(),
                   plan.beat,
                   plan.lengthS,
                   {},
                   {},
                   {}};
    struct Placed {
        const Syllable* syllable;
        double placedAt;
    };
    std::vector<Placed> placed;
    double soundAt = 1.0 + extra(random);
    int untilRest = phrase(random);
    while (soundAt < plan.lengthS - 1.5) {
        const std::string& text = plan.syllables[pick(random)];
        const Syllable& syllable = spoken.at(text);
        const double placedAt = std::round((soundAt - syllable.leadS) * kSongRate) / kSongRate;
        placed.push_back({&syllable, placedAt});
        song.truthS.push_back(placedAt + syllable.leadS);
        song.peakTruthS.push_back(placedAt + syllable.peakLeadS);
        song.texts.push_back(text);
        soundAt = song.truthS.back() + std::max(0.8 * syllable.soundS, 0.22) + extra(random);
        if (--untilRest == 0) {
            soundAt += rest(random);
            untilRest = phrase(random);
        }
    }
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const Placed& p = placed[i];
        if (voicing == Voicing::Overlapping || i + 1 == placed.size()) {
            addAt(mix, p.syllable->samples, p.placedAt, 1.0f);
        } else {
            addAt(mix, cutAt(p.syllable->samples, song.truthS[i + 1] - p.placedAt), p.placedAt, 1.0f);
        }
    }
    addBacking(mix, plan, work);
    if (plan.beat) addBeat(mix, song.truthS, plan.lengthS, work, random);

    float peak = 0.0f;
    for (const float s : mix) peak = std::max(peak, std::fabs(s));
    if (peak > 0.95f) {
        for (float& s : mix) s *= 0.95f / peak;
    }
    encodeMono(mix, kSongRate, song.wavPath);
    encodeMono(mix, kSongRate, song.mp3Path);
    std::ofstream truth(folder / (plan.name + ".truth"));
    truth.precision(10);
    for (std::size_t i = 0; i < song.truthS.size(); ++i) {
        truth << song.truthS[i] << ' ' << song.peakTruthS[i] << ' ' << song.texts[i] << '\n';
    }
    return song;
}

std::optional<BenchSong> madeBefore(const SongPlan& plan, const fs::path& folder) {
    BenchSong song{plan.name,
                   (folder / (plan.name + ".wav")).string(),
                   (folder / (plan.name + ".mp3")).string(),
                   plan.beat,
                   plan.lengthS,
                   {},
                   {},
                   {}};
    std::ifstream truth(folder / (plan.name + ".truth"));
    if (!truth || !fs::exists(song.wavPath) || !fs::exists(song.mp3Path)) return std::nullopt;
    // A line holds both starts and the text; a folder from before the second start was kept
    // fails here and is made again.
    for (std::string line; std::getline(truth, line);) {
        std::istringstream fields(line);
        double t = 0.0, peakT = 0.0;
        std::string text;
        if (!(fields >> t >> peakT >> text)) return std::nullopt;
        song.truthS.push_back(t);
        song.peakTruthS.push_back(peakT);
        song.texts.push_back(text);
    }
    if (song.truthS.empty()) return std::nullopt;
    return song;
}

}  // namespace

const char* voicingName(Voicing voicing) { return voicing == Voicing::Monophonic ? "mono" : "overlap"; }

std::vector<BenchSong> makeSongSet(const std::string& folder, Voicing voicing, SongGroup group) {
    fs::create_directories(folder);
    const std::vector<SongPlan>& plans = group == SongGroup::Scored ? kPlans : kTrainingPlans;
    // The training songs draw their times from other seeds too.
    const std::size_t seedBase = group == SongGroup::Scored ? 0 : 1000;
    std::vector<BenchSong> songs;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        if (auto song = madeBefore(plans[i], folder)) {
            songs.push_back(std::move(*song));
        } else {
            songs.push_back(makeSong(plans[i], seedBase + i, folder, voicing));
        }
    }
    return songs;
}

}  // namespace syllabeat::bench
