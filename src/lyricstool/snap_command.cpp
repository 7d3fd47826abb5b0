// snap SONG.sbt: moves the times of a lyrics file onto the onsets of its song.
#include <QString>
#include <ostream>
#include <string>

#include "analysis/start_evidence.h"
#include "commands.h"
#include "lyrics/atomic_file.h"
#include "lyrics/file_names.h"
#include "lyrics/slot_value.h"
#include "lyrics_tool.h"
#include "media/mono_decode.h"
#include "read_for_tool.h"
#include "snap_arguments.h"
#include "snap_times.h"
#include "text_display.h"
#include "write_report.h"

namespace syllabeat::lyricstool {

namespace {

std::string ms(double value) { return lyrics::AsText(lyrics::SlotValue::fromNumber(value)) + " ms"; }

// The audio file the player would play for this lyrics file, or the one --audio names.
lyrics::Result<std::string> songAudio(const SnapArguments& args, const lyrics::ReadOutcome& read) {
    if (args.audio) {
        return lyrics::resolveExistingName(*args.audio);
    }
    if (read.header.Tag == lyrics::kNeutralTag) {
        return lyrics::Error{"\"" + read.fileName + "\" has the neutral tag SBT, which names no audio type; " +
                             "name the song's audio file with --audio FILE"};
    }
    return lyrics::resolveExistingName(lyrics::AudioFileFromTag(read.fileName, read.header.Tag));
}

// Where sounds start in the song, or the engine's message on err.
std::optional<analysis::StartEvidence> songOnsets(const std::string& audio, std::ostream& err) {
    const media::MonoAudio song = media::decodeMono(QString::fromStdString(audio), media::MonoDecodeOptions{});
    if (!song.ok()) {
        err << "syllabeat-lyrics: " << song.error.toStdString() << ". Nothing was written.\n";
        return std::nullopt;
    }
    analysis::StartEvidence found = analysis::findStartEvidence(song.samples, song.rate);
    if (!found.ok()) {
        err << "syllabeat-lyrics: " << audio << ": " << found.error << " Nothing was written.\n";
        return std::nullopt;
    }
    return found;
}

// Why a song the snap leaves alone, onsets and all, moves nothing; empty for one it snaps.
std::string whyNoneMoves(const analysis::StartEvidence& onsets) {
    if (onsets.voiceStandsAlone() || onsets.candidates.empty()) return {};
    if (onsets.backingFillsTheQuiet()) {
        return "The song plays nearly as loud between its syllables as in them, so where they start cannot be told "
               "from the backing: every time stays where the lag put it.";
    }
    return "The song holds too little of a voice to find where its syllables start: every time stays where the lag "
           "put it.";
}

void printChanges(const SnapOutcome& outcome, const SnapArguments& args, const lyrics::Sylls& table,
                  const std::string& whyNone, std::ostream& out) {
    for (const TimeChange& change : outcome.changes) {
        if (!change.snapped) continue;
        out << change.slot << ' ' << displayed(lyrics::AsText(*table.TextAt(change.slot))) << "  " << ms(change.oldMs)
            << " -> " << ms(change.newMs) << '\n';
    }
    if (args.lagMs > 0) {
        out << "Every time was first made " << args.lagMs << " ms earlier for the lag of the presses.\n";
    }
    const char* syllables = outcome.timed == 1 ? " syllable" : " syllables";
    if (!whyNone.empty()) {
        out << "Moved 0 of " << outcome.timed << syllables << ". " << whyNone << '\n';
        return;
    }
    const int missed = outcome.timed - outcome.snapped;
    out << "Moved " << outcome.snapped << " of " << outcome.timed << syllables << "; " << missed
        << " had no sure onset within " << args.windowMs << " ms.\n";
}

}  // namespace

int snapCommand(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    const lyrics::Result<SnapArguments> parsed = parseSnapArguments(words);
    if (!parsed) {
        err << "syllabeat-lyrics: " << parsed.error() << '\n' << kUsage;
        return kExitUnreadable;
    }
    const SnapArguments& args = parsed.value();
    std::optional<LoadedLyrics> loaded = loadLyrics(args.lyricsFile, err);
    if (!loaded) {
        return kExitUnreadable;
    }
    const lyrics::ReadOutcome& read = loaded->outcome;
    if (!args.dryRun && read.recordsInFile > lyrics::kMaxRecords) {
        err << "syllabeat-lyrics: \"" << read.fileName << "\" holds " << read.recordsInFile
            << " records and only the first " << lyrics::kMaxRecords
            << " can be read, so saving would drop the rest. Nothing was written.\n";
        return kExitFindings;
    }
    const lyrics::Result<std::string> audio = songAudio(args, read);
    if (!audio) {
        err << "syllabeat-lyrics: " << audio.error() << ".\n";
        return kExitUnreadable;
    }
    const std::optional<analysis::StartEvidence> onsets = songOnsets(*audio, err);
    if (!onsets) {
        return kExitFindings;
    }

    const SnapOutcome outcome = snapSyllableTimes(*loaded->table, read.records, *onsets, args.lagMs, args.windowMs);
    printChanges(outcome, args, *loaded->table, whyNoneMoves(*onsets), out);
    if (args.dryRun || outcome.changes.empty()) {
        return kExitOk;
    }
    // The header, its tag included, is written back exactly as it was read.
    const lyrics::AtomicWriteResult written = lyrics::replaceFileAtomically(
        lyrics::finalTarget(read.fileName),
        lyrics::serializeLyrics(read.header, *loaded->table, read.records, read.encoding), true);
    if (written.failed != lyrics::AtomicWriteResult::Failed::Nothing) {
        err << "syllabeat-lyrics: " << written.message << ' ' << keptAfterFailedSave(read.fileName, false) << '\n';
        return kExitFindings;
    }
    out << read.fileName << '\n';
    return kExitOk;
}

}  // namespace syllabeat::lyricstool
