#include "midi/smf_rebuild.h"

#include "midi/smf_layout.h"

namespace syllabeat::midi::detail {

namespace {

void appendBigEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string rebuildSmf(std::string_view bytes, std::uint16_t format, std::uint16_t division,
                       const std::vector<TrackRead>& tracks) {
    std::string out(kHeaderChunk);
    appendBigEndian(out, 6, 4);
    appendBigEndian(out, format, 2);
    appendBigEndian(out, static_cast<std::uint32_t>(tracks.size()), 2);
    appendBigEndian(out, division, 2);
    for (const TrackRead& track : tracks) {
        std::string body;
        for (const TrackEvent& event : track.events) {
            body.append(bytes.substr(event.begin, event.statusAt - event.begin));
            if (event.restatedStatus != 0) body.push_back(static_cast<char>(event.restatedStatus));
            body.append(bytes.substr(event.statusAt, event.end - event.statusAt));
        }
        if (!track.endOfTrack) body.append(kEndOfTrack);
        out.append(kTrackChunk);
        appendBigEndian(out, static_cast<std::uint32_t>(body.size()), 4);
        out.append(body);
    }
    return out;
}

}  // namespace syllabeat::midi::detail
