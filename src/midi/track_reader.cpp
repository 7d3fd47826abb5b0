#include "midi/track_reader.h"

#include <cstdio>
#include <optional>

#include "midi/byte_reader.h"
#include "midi/smf_layout.h"

namespace syllabeat::midi::detail {

namespace {

constexpr std::uint8_t kText = 0x01;
constexpr std::uint8_t kTrackName = 0x03;
constexpr std::uint8_t kLyric = 0x05;

int channelDataBytes(std::uint8_t status) { return (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2; }

std::string statusByteText(std::uint8_t status) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", status);
    return text;
}

}  // namespace

TrackRead readTrack(std::string_view bytes, std::size_t begin, std::size_t end, int track, bool smpte,
                    std::vector<TextEvent>& texts, std::vector<Tempo>& tempos) {
    TrackRead read;
    ByteReader reader(bytes, begin, end);
    std::int64_t tick = 0;
    std::uint8_t running = 0;       // the last channel status
    bool runningCancelled = false;  // a meta or system exclusive event came since
    while (!reader.atEnd()) {
        TrackEvent event;
        event.begin = reader.at();
        tick += reader.varLength();
        if (reader.failed()) {
            read.brokenBy = "a time that cannot be read";
            break;
        }
        event.tick = tick;
        event.statusAt = reader.at();
        const std::uint8_t status = reader.byte();
        bool endOfTrack = false;
        std::optional<Tempo> tempo;
        std::optional<TextEvent> text;
        std::uint8_t channelStatus = 0;
        std::uint8_t lastData = 0;
        bool garbledData = false;
        if (status < 0x80) {  // running status: this byte is the first data byte
            if (running == 0) {
                read.brokenBy = "a data byte where an event should start";
                break;
            }
            channelStatus = running;
            if (runningCancelled) event.restatedStatus = running;
            lastData = status;
            if (channelDataBytes(running) == 2) {
                lastData = reader.byte();
                garbledData = lastData & 0x80;
            }
        } else if (status == kMetaStatus) {
            const std::uint8_t type = reader.byte();
            const std::uint32_t length = reader.varLength();
            const std::string_view payload = reader.take(length);
            if (type == kMetaTempo && payload.size() == 3 && !smpte) {
                tempo = Tempo{tick, (std::uint32_t(std::uint8_t(payload[0])) << 16) |
                                        (std::uint32_t(std::uint8_t(payload[1])) << 8) | std::uint8_t(payload[2])};
            } else if (type == kText || type == kTrackName || type == kLyric) {
                text = TextEvent{tick, track, type, std::string(payload), 0};
            }
            endOfTrack = type == kMetaEndOfTrack;
            runningCancelled = true;
        } else if (status == 0xF0 || status == 0xF7) {
            reader.skip(reader.varLength());
            runningCancelled = true;
        } else if (status > 0xF0) {
            // System common and real-time messages have no place in a file, and what
            // follows one cannot be told apart from garbage.
            read.brokenBy = "a status byte (" + statusByteText(status) + ") that a MIDI file cannot hold";
            break;
        } else {
            running = status;
            runningCancelled = false;
            channelStatus = status;
            for (int i = 0; i < channelDataBytes(status); ++i) {
                lastData = reader.byte();
                garbledData = garbledData || (lastData & 0x80);
            }
        }
        if (reader.failed()) {
            read.brokenBy = kRunsPastItsEnd;
            break;
        }
        if (garbledData) {
            read.brokenBy = "a channel message with a status byte among its values";
            break;
        }
        event.end = reader.at();
        read.events.push_back(event);
        if ((channelStatus & 0xF0) == 0x90 && lastData > 0 && read.firstNote < 0) read.firstNote = tick;
        if (tempo) tempos.push_back(*tempo);
        if (text) texts.push_back(std::move(*text));
        if (endOfTrack) {
            read.endOfTrack = true;
            break;
        }
    }
    return read;
}

}  // namespace syllabeat::midi::detail
