#include "analysis/start_features.h"

#include <algorithm>
#include <cmath>

namespace syllabeat::analysis {
namespace {

constexpr double kPressSpreadS = 0.040;  // how far a calibrated press typically lands from the start

char32_t withoutAccent(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c - U'A' + U'a';
    // Latin-1 and Latin Extended-A letters people sing in; enough to tell vowels from consonants.
    static constexpr struct {
        char32_t from, to;
        char32_t plain;
    } kFolds[] = {
        {0xC0, 0xC6, U'a'},   {0xC7, 0xC7, U'c'},   {0xC8, 0xCB, U'e'},   {0xCC, 0xCF, U'i'},   {0xD1, 0xD1, U'n'},
        {0xD2, 0xD6, U'o'},   {0xD8, 0xD8, U'o'},   {0xD9, 0xDC, U'u'},   {0xDD, 0xDD, U'y'},   {0xDF, 0xDF, U's'},
        {0xE0, 0xE6, U'a'},   {0xE7, 0xE7, U'c'},   {0xE8, 0xEB, U'e'},   {0xEC, 0xEF, U'i'},   {0xF1, 0xF1, U'n'},
        {0xF2, 0xF6, U'o'},   {0xF8, 0xF8, U'o'},   {0xF9, 0xFC, U'u'},   {0xFD, 0xFD, U'y'},   {0xFF, 0xFF, U'y'},
        {0x100, 0x105, U'a'}, {0x106, 0x10D, U'c'}, {0x10E, 0x111, U'd'}, {0x112, 0x11B, U'e'}, {0x141, 0x142, U'l'},
        {0x143, 0x148, U'n'}, {0x14C, 0x151, U'o'}, {0x152, 0x153, U'o'}, {0x154, 0x159, U'r'}, {0x15A, 0x161, U's'},
        {0x162, 0x167, U't'}, {0x168, 0x173, U'u'}, {0x178, 0x178, U'y'}, {0x179, 0x17E, U'z'},
    };
    for (const auto& fold : kFolds) {
        if (c >= fold.from && c <= fold.to) return fold.plain;
    }
    return c;
}

bool isLetter(char32_t c) { return (c >= U'a' && c <= U'z') || c >= 0xC0; }

}  // namespace

FirstSound firstSoundOf(std::span<const char32_t> text) {
    for (const char32_t raw : text) {
        const char32_t c = withoutAccent(raw);
        if (!isLetter(c)) continue;
        switch (c) {
        case U'a':
        case U'e':
        case U'i':
        case U'o':
        case U'u':
        case U'y': return FirstSound::Vowel;
        case U'm':
        case U'n': return FirstSound::Nasal;
        case U's':
        case U'z':
        case U'f':
        case U'v':
        case U'h':
        case U'c':
        case U'j':
        case U'x': return FirstSound::Hiss;
        case U'p':
        case U't':
        case U'k':
        case U'b':
        case U'd':
        case U'g':
        case U'q': return FirstSound::Stop;
        case U'l':
        case U'r':
        case U'w': return FirstSound::Liquid;
        default: return FirstSound::Other;
        }
    }
    return FirstSound::Other;
}

StartFeatures startFeatures(const StartEvidence& evidence, std::span<const std::size_t> window, std::size_t index,
                            double pressS, FirstSound firstSound) {
    const std::size_t at = window[index];
    const StartCandidate& c = evidence.candidates[at];
    const double t = c.timeS;
    float strongest = -1.0f;
    for (const std::size_t i : window) strongest = std::max(strongest, evidence.candidates[i].hfcStrength);

    const auto gapLog = [](double gapS) { return static_cast<float>(std::log(std::clamp(gapS, 1e-4, 1.0))); };
    const float before = at > 0 ? gapLog(t - evidence.candidates[at - 1].timeS) : 0.0f;
    const float after = at + 1 < evidence.candidates.size() ? gapLog(evidence.candidates[at + 1].timeS - t) : 0.0f;

    const LevelTrack& v = evidence.voice;
    const LevelTrack& h = evidence.hiss;
    const auto ms = [t](double offsetMs) { return t + offsetMs / 1000.0; };
    const float vPre = v.meanDb(ms(-40), ms(-5));
    const float vNow = v.maxDb(ms(0), ms(20));
    const float vSoon = v.maxDb(ms(20), ms(60));
    const float vLater = v.maxDb(ms(60), ms(120));
    const float vDip = v.minDb(ms(-20), ms(5)) - v.maxDb(ms(-120), ms(-20));
    const float hPre = h.meanDb(ms(-40), ms(-5));
    const float hNow = h.maxDb(ms(0), ms(20));
    const float hSoon = h.maxDb(ms(20), ms(60));
    const float hDip = h.minDb(ms(-20), ms(5)) - h.maxDb(ms(-120), ms(-20));
    const float vJustBefore = v.meanDb(ms(-10), ms(0));
    const float hJustBefore = h.meanDb(ms(-10), ms(0));

    const double d = (t - pressS) / kPressSpreadS;
    StartFeatures f{};
    std::size_t k = 0;
    f[k++] = static_cast<float>(d);
    f[k++] = static_cast<float>(std::fabs(d));
    f[k++] = static_cast<float>(index);
    f[k++] = static_cast<float>(window.size() - index);
    f[k++] = c.hfcStrength - strongest;
    f[k++] = c.hfcStrength;
    f[k++] = c.fluxStrength;
    f[k++] = before;
    f[k++] = after;
    f[k++] = vPre;
    f[k++] = vNow - vPre;
    f[k++] = vSoon - vNow;
    f[k++] = vLater - vSoon;
    f[k++] = vDip;
    f[k++] = hPre;
    f[k++] = hNow - hPre;
    f[k++] = hSoon - hNow;
    f[k++] = hDip;
    f[k++] = vJustBefore;
    f[k++] = v.meanDb(ms(0), ms(10)) - vJustBefore;
    f[k++] = hJustBefore;
    f[k++] = h.meanDb(ms(0), ms(10)) - hJustBefore;
    for (int s = 0; s < 6; ++s) f[k++] = static_cast<int>(firstSound) == s ? 1.0f : 0.0f;
    // What follows: a syllable's sound is pitched within its first sound's length (a hissed one
    // the longest), a drum hit decays unpitched; and how pitched it was just before.
    const VoicingTrack& p = evidence.voicing;
    const float pitchedBefore = p.meanConfidence(ms(-60), ms(-10));
    f[k++] = c.pitchSetsIn ? 1.0f : 0.0f;
    f[k++] = p.meanConfidence(ms(5), ms(40)) - pitchedBefore;
    f[k++] = p.heldConfidence(ms(0), ms(60), 0.035);
    f[k++] = p.heldConfidence(ms(0), ms(250), 0.035);
    f[k++] = pitchedBefore;
    const float noteBefore = p.medianSemitone(ms(-60), ms(-10));
    const float noteAfter = p.medianSemitone(ms(0), ms(60));
    f[k++] = noteBefore > 0.0f && noteAfter > 0.0f ? std::min(12.0f, std::fabs(noteAfter - noteBefore)) : -1.0f;
    return f;
}

}  // namespace syllabeat::analysis
