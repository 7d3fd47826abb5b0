/*
 * Finds how many milliseconds a song plays, whether it is a file of its own or a member of a zip.
 * readSongLengthMs looks at the first bytes to part MIDI from other audio: MIDI goes to the
 * project's reader, the rest to FFmpeg. A zip member is first unpacked into a string, which FFmpeg
 * then reads through the MemoryFile callbacks. Failures come back as sentences, since the caller
 * stores them on the song.
 */
#include "length_reader.h"

#include <archive.h>
#include <archive_entry.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "midi/midi_file.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

namespace syllabeat::librarytool {

namespace {

using lyrics::Error;
using lyrics::Result;

constexpr const char* kUnreadable = "FFmpeg could not tell how long its audio plays.";

// A zip member's bytes held in memory, read by FFmpeg through these callbacks.
struct MemoryFile {
    // Borrowed, not owned: the string must outlive the FFmpeg context that reads through it.
    const std::string* bytes = nullptr;
    std::int64_t at = 0;
};

// Copies what is left, up to size: at 90 of 100 bytes, a request for 64 gets 10, and the next one
// gets AVERROR_EOF. FFmpeg expects that code at the end rather than 0.
int readMemory(void* opaque, std::uint8_t* buffer, int size) {
    auto* file = static_cast<MemoryFile*>(opaque);
    const std::int64_t left = static_cast<std::int64_t>(file->bytes->size()) - file->at;
    if (left <= 0) return AVERROR_EOF;
    const int count = static_cast<int>(std::min<std::int64_t>(left, size));
    std::memcpy(buffer, file->bytes->data() + file->at, static_cast<std::size_t>(count));
    file->at += count;
    return count;
}

std::int64_t seekMemory(void* opaque, std::int64_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(opaque);
    const auto size = static_cast<std::int64_t>(file->bytes->size());
    // AVSEEK_SIZE is a question, not a move, so the position stays as it is.
    if (whence == AVSEEK_SIZE) return size;
    std::int64_t to = offset;
    // AVSEEK_FORCE is a flag that may be added to whence, so it is masked off before comparing.
    // SEEK_SET matches neither test and keeps offset as the target. In 1000 bytes, SEEK_END with
    // -128 gives 872.
    if ((whence & ~AVSEEK_FORCE) == SEEK_CUR) to = file->at + offset;
    if ((whence & ~AVSEEK_FORCE) == SEEK_END) to = size + offset;
    // A target equal to size is allowed; the next read then reports the end. A refused seek leaves
    // the position unchanged.
    if (to < 0 || to > size) return -1;
    file->at = to;
    return to;
}

// The duration FFmpeg finds in an opened context, which it closes.
Result<std::int64_t> durationOf(AVFormatContext* context) {
    std::optional<std::int64_t> lengthMs;
    if (avformat_find_stream_info(context, nullptr) >= 0 && context->duration != AV_NOPTS_VALUE &&
        context->duration > 0) {
        // FFmpeg counts in units of 1/AV_TIME_BASE second, that is microseconds, so this divides
        // by 1000 and drops the rest: 215480999 becomes 215480.
        lengthMs = context->duration / (AV_TIME_BASE / 1000);
    }
    // Closing frees the context, so the duration had to be copied out first. Only this function's
    // copy of the pointer is cleared; a caller must not use its own again.
    avformat_close_input(&context);
    if (!lengthMs) return Error{kUnreadable};
    return *lengthMs;
}

Result<std::int64_t> fileLength(const std::string& path) {
    AVFormatContext* context = nullptr;
    if (avformat_open_input(&context, path.c_str(), nullptr, nullptr) != 0) {
        return Error{"FFmpeg could not open its audio file " + path + "."};
    }
    return durationOf(context);
}

Result<std::int64_t> memoryLength(const std::string& bytes) {
    constexpr int kBufferSize = 64 * 1024;
    // The buffer has to come from av_malloc, because FFmpeg may free it and put another in its
    // place.
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
    MemoryFile file{&bytes, 0};
    AVIOContext* io = avio_alloc_context(buffer, kBufferSize, 0, &file, readMemory, nullptr, seekMemory);
    AVFormatContext* context = avformat_alloc_context();
    if (!io || !context) {
        avformat_free_context(context);
        if (io) av_freep(&io->buffer);
        avio_context_free(&io);
        return Error{kUnreadable};
    }
    // Setting pb before opening makes FFmpeg read through the callbacks. With no file name to go
    // by, it tells the format from the bytes.
    context->pb = io;
    Result<std::int64_t> length = Error{kUnreadable};
    // A failed open frees the context itself, so neither outcome leaves it to be closed here.
    if (avformat_open_input(&context, nullptr, nullptr, nullptr) == 0) {
        length = durationOf(context);  // closes the context, not the custom io
    }
    // Frees io->buffer rather than buffer, which may be stale by now, and does so before the io
    // that points to it goes.
    av_freep(&io->buffer);
    avio_context_free(&io);
    return length;
}

struct ArchiveClose {
    void operator()(archive* a) const { archive_read_free(a); }
};

// Walks the entries in order until the path matches exactly, then returns the whole member
// unpacked; with two entries of one name the first wins. The unique_ptr frees the reader on every
// return.
Result<std::string> zipMember(const std::string& zip, const std::string& member) {
    std::unique_ptr<archive, ArchiveClose> reader(archive_read_new());
    archive_read_support_format_zip(reader.get());
    if (archive_read_open_filename(reader.get(), zip.c_str(), 64 * 1024) != ARCHIVE_OK) {
        return Error{"The zip " + zip + " could not be opened."};
    }
    archive_entry* entry = nullptr;
    while (archive_read_next_header(reader.get(), &entry) == ARCHIVE_OK) {
        if (member != archive_entry_pathname(entry)) continue;
        std::string bytes;
        char chunk[64 * 1024];
        for (la_ssize_t got; (got = archive_read_data(reader.get(), chunk, sizeof chunk)) > 0;) {
            bytes.append(chunk, static_cast<std::size_t>(got));
        }
        return bytes;
    }
    return Error{"The zip " + zip + " no longer holds " + member + "."};
}

Result<std::int64_t> midiLength(const std::string& bytes) {
    const midi::MidiRead read = midi::readMidiFile(bytes);
    if (!read.file) return Error{"The MIDI file could not be read: " + read.refusal + "."};
    // Adding 0.5 before the cast rounds to the nearest millisecond: 2.0006 s gives 2001, not 2000.
    return static_cast<std::int64_t>(read.file->lengthSeconds() * 1000.0 + 0.5);
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool startsAsMidi(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[16] = {};
    in.read(head, sizeof head);
    // gcount limits the view to the bytes really read, so a file shorter than 16 bytes is not
    // judged with its zero padding.
    return midi::looksLikeMidi(std::string_view(head, static_cast<std::size_t>(in.gcount())));
}

}  // namespace

// Called from several threads at once by the length pass, so all working state is local to the
// call. For a plain file only the head is read to tell the kind, and the whole file is loaded only
// if it is MIDI.
Result<std::int64_t> readSongLengthMs(const library::LengthWanted& song) {
    // A damaged file is said once, in the song's problem, not in FFmpeg's own words.
    av_log_set_level(AV_LOG_QUIET);
    if (!song.zipMember.empty()) {
        Result<std::string> bytes = zipMember(song.audio, song.zipMember);
        if (!bytes) return Error{bytes.error()};
        if (midi::looksLikeMidi(*bytes)) return midiLength(*bytes);
        return memoryLength(*bytes);
    }
    if (startsAsMidi(song.audio)) return midiLength(fileBytes(song.audio));
    return fileLength(song.audio);
}

}  // namespace syllabeat::librarytool
