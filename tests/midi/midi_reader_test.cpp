// The one MIDI file reader: its tempo map, its RIFF unwrapping, the file it rebuilds for a
// synthesiser, and what it keeps of a damaged file.
#include <gtest/gtest.h>

#include <string>

#include "fixture_bytes.h"
#include "midi/midi_file.h"

namespace syllabeat::midi {
namespace {

using testing::fixtureBytes;

std::string header(std::uint16_t format, std::uint16_t tracks, std::uint16_t division) {
    return std::string("MThd\0\0\0\6", 8) + char(format >> 8) + char(format) + char(tracks >> 8) + char(tracks) +
           char(division >> 8) + char(division);
}

std::string trackChunk(const std::string& body) {
    const auto n = static_cast<std::uint32_t>(body.size());
    return "MTrk" + std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)} + body;
}

const std::string kEnd("\x00\xFF\x2F\x00", 4);

TEST(MidiTempoMap, SecondsAndTicksThroughTempoChangesAndSmpteFrames) {
    // 96 ticks a quarter: 120 bpm, 240 bpm from tick 192 (1 s), 60 bpm from tick 384 (1.5 s).
    const std::string tempoTrack = std::string("\x00\xFF\x51\x03\x07\xA1\x20", 7) +
                                   std::string("\x81\x40\xFF\x51\x03\x03\xD0\x90", 8) +
                                   std::string("\x81\x40\xFF\x51\x03\x0F\x42\x40", 8) + kEnd;
    const MidiRead ppq = readMidiFile(header(0, 1, 96) + trackChunk(tempoTrack));
    // 25 frames a second, 40 ticks a frame: a tick is a millisecond; tempo events count nothing.
    const MidiRead smpte = readMidiFile(header(0, 1, ((256 - 25) << 8) | 40) + trackChunk(tempoTrack));
    ASSERT_TRUE(ppq.file && smpte.file);
    struct Case {
        const TempoMap& map;
        std::int64_t tick;
        double seconds;
    };
    const Case cases[] = {
        {ppq.file->tempoMap, 0, 0.0},      {ppq.file->tempoMap, 96, 0.5},      {ppq.file->tempoMap, 192, 1.0},
        {ppq.file->tempoMap, 288, 1.25},   {ppq.file->tempoMap, 384, 1.5},     {ppq.file->tempoMap, 480, 2.5},
        {smpte.file->tempoMap, 250, 0.25}, {smpte.file->tempoMap, 384, 0.384},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tick);
        EXPECT_DOUBLE_EQ(c.map.secondsAt(c.tick), c.seconds);
        EXPECT_EQ(c.map.tickAt(c.seconds), c.tick);
    }
    EXPECT_EQ(ppq.file->tempoMap.tickAt(1.2), 268);  // the last tick at or before the time
    EXPECT_DOUBLE_EQ(ppq.file->lengthSeconds(), 1.5);
}

TEST(MidiFileRead, AnRmidWrappingReadsAsTheFileInside) {
    const std::string bare = fixtureBytes("karaoke.kar");
    const MidiRead wrapped = readMidiFile(fixtureBytes("rmid_karaoke.kar"));
    ASSERT_TRUE(wrapped.file) << wrapped.refusal;
    EXPECT_TRUE(looksLikeMidi(fixtureBytes("rmid_karaoke.kar")));
    EXPECT_EQ(wrapped.file->smf, bare);
    EXPECT_EQ(wrapped.file->damage, "");
    EXPECT_EQ(wrapped.file->texts.size(), 7u);
}

// The standard cancels running status at a meta event; players carry it on, and so does the
// reader. The file handed on states the status again, so any reader of it reads the notes.
TEST(MidiFileRead, RunningStatusAfterAMetaEventIsStatedAgainInTheRebuiltFile) {
    const std::string bytes = fixtureBytes("running_status_after_meta.kar");
    const MidiRead read = readMidiFile(bytes);
    ASSERT_TRUE(read.file) << read.refusal;
    EXPECT_EQ(read.file->damage, "");
    EXPECT_TRUE(read.file->warnings.empty());
    EXPECT_EQ(read.file->texts.size(), 7u);
    EXPECT_DOUBLE_EQ(read.file->lengthSeconds(), 3.75);
    ASSERT_NE(read.file->smf, bytes);
    EXPECT_GT(read.file->smf.size(), bytes.size());
    const MidiRead again = readMidiFile(read.file->smf);
    ASSERT_TRUE(again.file);
    EXPECT_EQ(again.file->smf, read.file->smf);  // nothing left to state again
    EXPECT_DOUBLE_EQ(again.file->lengthSeconds(), 3.75);
}

TEST(MidiFileRead, AWrongChunkLengthIsFollowedToTheNextTrack) {
    const std::string note("\x00\x90\x3C\x64\x83\x60\x80\x3C\x00", 9);  // a note, 480 ticks long
    std::string first = trackChunk(note + kEnd);
    first[7] = char(first[7] + 40);  // its length says 40 bytes more than it holds
    const MidiRead read = readMidiFile(header(1, 2, 480) + first + trackChunk(note + note + kEnd));
    ASSERT_TRUE(read.file) << read.refusal;
    EXPECT_EQ(read.file->tracks, 2);
    EXPECT_DOUBLE_EQ(read.file->lengthSeconds(), 1.0);
    EXPECT_EQ(read.file->damage, "");
}

TEST(MidiFileRead, ASilenceLongerThanAnySongEndsIt) {
    // A note, then a delta time of 0x0FFFFFFF ticks (hours) before the next.
    const std::string note("\x90\x3C\x64\x83\x60\x80\x3C\x00", 8);
    const std::string body = std::string("\x00", 1) + note + std::string("\xFF\xFF\xFF\x7F", 4) + note + kEnd;
    const MidiRead read = readMidiFile(header(0, 1, 480) + trackChunk(body));
    ASSERT_TRUE(read.file) << read.refusal;
    EXPECT_DOUBLE_EQ(read.file->lengthSeconds(), 0.5);
    EXPECT_EQ(read.file->damage, "it falls silent for 77.7 hours after 0.5 s");
    ASSERT_EQ(read.file->warnings.size(), 1u);
    EXPECT_EQ(
        read.file->warnings[0],
        "The file falls silent for 77.7 hours after 0.5 s, longer than any song does; what follows was left out.");
}

TEST(MidiFileRead, RefusesAHeaderThatMakesNoSense) {
    const struct {
        std::string bytes;
        std::string refusal;
        bool notMidi;
    } cases[] = {
        {"RIFF\x10\0\0\0WAVEfmt ", "it holds no MIDI header", true},
        {std::string("MThd\0\0\0\6\0\0", 10), "its header is cut short", false},
        {header(3, 1, 480), "its header gives the unknown format 3", false},
        {header(0, 0, 480), "its header announces no tracks", false},
        {header(0, 1, 0), "its header divides a beat into 0 ticks", false},
        {header(0, 1, ((256 - 25) << 8)), "its header divides a SMPTE frame into 0 ticks", false},
        {header(0, 1, 480), "it holds no track", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        const MidiRead read = readMidiFile(c.bytes);
        EXPECT_FALSE(read.file);
        EXPECT_EQ(read.refusal, c.refusal);
        EXPECT_EQ(read.notMidi, c.notMidi);
    }
}

// Every prefix of a sound file is a cut one: each is refused or kept, and what is kept is
// a sound file with the same length and texts.
TEST(MidiFileRead, EveryCutOfAKaraokeFileRebuildsIntoASoundOne) {
    const std::string whole = fixtureBytes("karaoke.kar");
    int kept = 0;
    for (std::size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        const MidiRead read = readMidiFile(std::string_view(whole).substr(0, length));
        if (!read.file) {
            EXPECT_FALSE(read.refusal.empty());
            continue;
        }
        ++kept;
        EXPECT_FALSE(read.file->damage.empty());
        EXPECT_FALSE(read.file->warnings.empty());
        const MidiRead again = readMidiFile(read.file->smf);
        ASSERT_TRUE(again.file);
        EXPECT_EQ(again.file->damage, "");
        EXPECT_DOUBLE_EQ(again.file->lengthSeconds(), read.file->lengthSeconds());
        EXPECT_EQ(again.file->texts.size(), read.file->texts.size());
    }
    EXPECT_GT(kept, 100);
}

}  // namespace
}  // namespace syllabeat::midi
