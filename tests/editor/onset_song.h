#pragma once
// A song made by the test with short tones at known times, in the editor fixture's folder,
// and the wait for the editor's background reading to find their onsets.

#include <QString>
#include <QTest>

#include <memory>
#include <vector>

#include "../media/generated_wav.h"
#include "analysis/start_snap.h"
#include "editor/editor_window.h"
#include "editor/song_analysis.h"

namespace syllabeat::testing {

// Where the tones of onsetSong start.
inline const std::vector<double> kToneStartsS{0.60, 1.30, 1.48, 2.20, 3.00};

// Each tone is 60 ms and fades out over 60 ms, so that even the two close ones rise out of
// silence, as a phrase's first syllable does.
inline bool writeOnsetSong(const QString& path) {
    return media::testing::writeWav(path, media::testing::toneBursts(kToneStartsS, 4.0, 0.06));
}

// The likely starts the window's reading found (one at each tone's start), once it has; null
// when it has not within a deadline far beyond what a four-second song needs.
inline std::shared_ptr<const std::vector<double>> foundOnsets(const editor::EditorWindow& window) {
    if (!QTest::qWaitFor([&] { return window.songAnalysis().onsets() != nullptr; }, 30000)) return nullptr;
    return std::make_shared<const std::vector<double>>(
        analysis::likelyStarts(*window.songAnalysis().onsets(), 0.0, 1e9, analysis::FirstSound::Other));
}

}  // namespace syllabeat::testing
