// convert IN OUT: a song from one karaoke format to another, through the interchange library.
#include <ostream>

#include "commands.h"
#include "convert_arguments.h"
#include "interchange/code_page_fit.h"
#include "interchange/interchange.h"
#include "lyrics/atomic_file.h"
#include "lyrics/file_names.h"
#include "lyrics_output.h"
#include "lyrics_tool.h"
#include "read_for_tool.h"
#include "same_file.h"
#include "write_report.h"

namespace syllabeat::lyricstool {

namespace {

using interchange::Format;

constexpr const char* kNothingWritten = " Nothing was written.";

int refuse(std::ostream& err, const std::string& message) {
    err << "syllabeat-lyrics: " << message << '\n';
    return kExitUnreadable;
}

// The text formats are exported first and written in one step, so a refusal or a failed
// write leaves no file, and an existing OUT stays as it was.
int writeExport(const interchange::Song& song, Format to, const ConvertArguments& args, std::ostream& out,
                std::ostream& err) {
    const lyrics::Result<std::string> text = interchange::exportText(song, to);
    if (!text) {
        err << "syllabeat-lyrics: " << args.in << ": " << text.error() << kNothingWritten << '\n';
        return kExitFindings;
    }
    const lyrics::AtomicWriteResult written =
        lyrics::replaceFileAtomically(lyrics::finalTarget(args.out), text.value(), true);
    if (written.failed != lyrics::AtomicWriteResult::Failed::Nothing) {
        err << "syllabeat-lyrics: " << written.message << ' ' << keptAfterFailedSave(args.out, false) << '\n';
        return kExitFindings;
    }
    out << args.out << '\n';
    return kExitOk;
}

int writeLyrics(const interchange::Song& song, const std::string& lyricsFile, const ConvertArguments& args,
                std::ostream& out, std::ostream& err) {
    const WriterInput input = writerInputFor(lyricsFile, args.audio, song);
    return reportLyricsFileWrite(interchange::writeSongAsLyricsFile(song, input.audioFileName, input.neutral), out,
                                 err);
}

}  // namespace

int convertCommand(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    lyrics::Result<ConvertArguments> parsed = parseConvertArguments(words);
    if (!parsed) {
        err << "syllabeat-lyrics: " << parsed.error() << '\n' << kUsage;
        return kExitUnreadable;
    }
    ConvertArguments& args = parsed.value();

    const Format from = args.from != Format::Unknown ? args.from : interchange::formatFromExtension(args.in);
    if (!interchange::canImport(from)) {
        return refuse(err, from == Format::Ass ? "\"" + args.in + "\": ASS files can be written but not read"
                                               : "cannot tell the format of \"" + args.in +
                                                     "\" from its name; name it with --from (" + kImportNames + ")");
    }
    const Format to = args.to != Format::Unknown ? args.to : interchange::formatFromExtension(args.out);
    if (!canWrite(to)) {
        return refuse(err, to == Format::Midi ? "\"" + args.out + "\": songs cannot be written as MIDI"
                                              : "cannot tell the format of \"" + args.out +
                                                    "\" from its name; name it with --to (" + kExportNames + ")");
    }

    // The file that will be replaced: for a lyrics file, what the writer's case matching picks.
    std::string lyricsFile;
    std::string replaced = args.out;
    if (to == Format::Sbt) {
        lyrics::Result<std::string> named = lyricsFileForOutput(args.out, args.audio);
        if (!named) {
            return refuse(err, named.error() + "." + kNothingWritten);
        }
        lyricsFile = std::move(named).value();
        replaced = lyrics::resolveExistingName(lyricsFile);
    }
    if (sameExistingFile(lyrics::resolveExistingName(args.in), replaced)) {
        return refuse(
            err, "\"" + replaced + "\" is the input file itself; converting would overwrite it." + kNothingWritten);
    }

    if (refuseNonFile(lyrics::resolveExistingName(args.in), err)) {
        return kExitUnreadable;
    }
    lyrics::Result<interchange::Song> imported = interchange::importFile(args.in, from, args.import);
    if (!imported) {
        err << "syllabeat-lyrics: " << args.in << ": " << imported.error() << '\n';
        return kExitUnreadable;
    }
    interchange::Song song = std::move(imported).value();
    if (args.fitCodePage && to == Format::Sbt) {
        interchange::fitCodePage(song);
    }
    for (const std::string& warning : song.warnings) {
        err << "syllabeat-lyrics: " << args.in << ": warning: " << warning << '\n';
    }
    if (args.audio) {
        song.audio = *args.audio;
        song.header.Tag = interchange::tagForAudio(*args.audio);
    }
    if (to == Format::Sbt) {
        return writeLyrics(song, lyricsFile, args, out, err);
    }
    return writeExport(song, to, args, out, err);
}

}  // namespace syllabeat::lyricstool
