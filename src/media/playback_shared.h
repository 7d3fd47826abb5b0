#pragma once
// The few values the UI thread, the decode thread and the audio callback share, all atomic.
//
// Every start of the audio (set file, play, seek, resume, a new speed) gets a new serial.
// Chunks carry the serial they were decoded for; the callback drops older ones. A start is
// "continuous" when it must pick up exactly where the callback stops handing the old audio
// (a new speed while playing): the callback then tells the decode thread where that was.

#include <atomic>
#include <cstdint>

namespace syllabeat::media {

struct PlaybackShared {
    // UI -> callback.
    std::atomic<uint64_t> wantedSerial{0};
    std::atomic<bool> wantedContinuous{false};
    std::atomic<double> anchorSource{0.0};  // where a non-continuous start begins
    std::atomic<bool> running{false};       // false: the callback hands silence
    std::atomic<bool> guideHeard{false};    // the chunks' guide is heard instead of the file

    // UI -> decode thread: per cent of the centre voice kept (100: the song as it is).
    std::atomic<int> vocalsPercent{100};
    // Decode thread -> UI: what the decoded audio showed of the song's channels
    // (a VocalReduction::Channels).
    std::atomic<int> songChannels{0};

    // Callback -> decode thread: the callback took up this serial, and the old audio ended
    // at this source time.
    std::atomic<uint64_t> ackSerial{0};
    std::atomic<double> ackSource{0.0};

    // Callback -> UI: the last frame of the file has been handed.
    std::atomic<uint64_t> endSerial{0};
    std::atomic<int64_t> endFrame{0};
    std::atomic<double> endSource{0.0};

    // Decode thread -> UI: the length once the end has been decoded.
    std::atomic<double> decodedLength{-1.0};
};

}  // namespace syllabeat::media
