#pragma once
// The names and fixed bytes of a Standard MIDI File's layout, in one place for the reader
// and for the writer of the kept part.

#include <string_view>

namespace syllabeat::midi::detail {

inline constexpr std::string_view kHeaderChunk = "MThd";
inline constexpr std::string_view kTrackChunk = "MTrk";
// A RIFF file of the form "RMID" wraps a Standard MIDI File in its data chunk.
inline constexpr std::string_view kRiff = "RIFF";
inline constexpr std::string_view kRmid = "RMID";
// Delta time 0, meta event 0x2F of length 0.
inline constexpr std::string_view kEndOfTrack{"\x00\xFF\x2F\x00", 4};

inline constexpr unsigned char kMetaStatus = 0xFF;
inline constexpr unsigned char kMetaEndOfTrack = 0x2F;
inline constexpr unsigned char kMetaTempo = 0x51;

}  // namespace syllabeat::midi::detail
