#pragma once
// A WAV of short clicks at chosen times: something to press along with whose sound starts
// at a known moment of the track.

#include <QString>

#include <span>

#include "media_player.h"

namespace syllabeat::media {

// Writes a 16-bit mono 44.1 kHz WAV of lengthS seconds whose clicks (2 kHz, 15 ms, sharp
// start) begin at clickTimesS. Clicks that would run past the end are cut there.
Outcome writeClickTrack(const QString& path, std::span<const double> clickTimesS, double lengthS);

}  // namespace syllabeat::media
