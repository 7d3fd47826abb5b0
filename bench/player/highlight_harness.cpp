// Plays a made-up song through the real engine (null output) and the real player window, and
// records for each syllable when the display time reached its time by the engine's clock and
// when the selection changed. Prints the lateness p50/p99 per rate and the whole process's
// CPU while playing and highlighting. Run it under Xvfb (run.sh does).
//
//   player_highlight_harness [SECONDS_PER_RATE]   default 40
#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench_song.h"
#include "harness_window.h"
#include "order_statistics.h"
#include "player/display_time.h"
#include "player/player_window.h"
#include "ui/fonts.h"
#include "ui/lyrics_box.h"
#include "ui/player_slider.h"

namespace {

using namespace syllabeat;

using bench::percentile;

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ui::installFontSubstitutes();
    const int secondsPerRate = argc > 1 ? std::max(5, atoi(argv[1])) : 40;

    QTemporaryDir dir;
    const bench::BenchSong song = bench::makeBenchSong(dir.path(), 180.0, 1000);
    bench::HarnessWindow harness(song.lyricsFile);
    player::PlayerWindow& window = harness.window();
    if (!harness.shown()) {
        std::fprintf(stderr, "the window was not shown\n");
        return 1;
    }

    struct Rate {
        int slider;
        double rate;
    };
    const Rate rates[] = {{5, 0.5}, {10, 1.0}, {22, 2.2}};
    std::printf("song: 180 s, 1000 syllables; %d s of playing per rate\n", secondsPerRate);
    for (const Rate& r : rates) {
        window.sliSpeed->setValue(r.slider);
        window.cmdStop->click();
        std::vector<double> latenessMs;
        std::vector<double> offMusicMs;
        const QMetaObject::Connection watch =
            QObject::connect(window.lblLyrics, &ui::LyricsBox::selectionSet, &window, [&](long, long length) {
                if (length <= 0) return;
                const int syllable = static_cast<int>(window.Current) - 1;
                if (syllable < 1 || syllable > static_cast<int>(song.timesMs.size())) return;
                const double rate = window.mediaPlayer().rate();
                const double songSeconds = window.mediaPlayer().position();
                // The loop's position (the song's time in TheOffset's scale, as the player's
                // clock hands it over) at which ⌊P × TheOffset⌋ + Correct + 100 reached the
                // syllable's time, and how much wall time lies between that and now.
                const double scale = 1000.0 / window.TheOffset;
                const double loopPosition = songSeconds * scale;
                const double due =
                    std::ceil(song.timesMs[syllable - 1] - window.Correct - player::kFixedLeadMs) / window.TheOffset;
                latenessMs.push_back((loopPosition - due) * 1000.0 / (rate * scale));
                // How far the highlight is from the music, in the song's milliseconds.
                offMusicMs.push_back(songSeconds * 1000.0 - (song.timesMs[syllable - 1] - 200.0));
            });
        window.cmdStart->click();  // a full load: plays from the start
        bench::runEventsFor(500);  // settle: the first syllables and the device start
        latenessMs.clear();
        offMusicMs.clear();
        const double cpuPercent = bench::measureEventsFor(secondsPerRate * 1000).processPercent;
        QObject::disconnect(watch);
        const double early = latenessMs.empty() ? NAN : *std::min_element(latenessMs.begin(), latenessMs.end());
        std::printf(
            "rate %.1f: %zu syllables, lateness p50 %.3f ms, p99 %.3f ms, max %.3f ms, min %.3f ms; "
            "process CPU %.2f %% of one core; selected %.1f..%.1f ms of song time after the syllable's "
            "time less 200 ms\n",
            r.rate, latenessMs.size(), percentile(latenessMs, 0.5), percentile(latenessMs, 0.99),
            percentile(latenessMs, 1.0), early, cpuPercent, percentile(offMusicMs, 0.0), percentile(offMusicMs, 1.0));
        std::fflush(stdout);
    }
    window.cmdStop->click();
    return 0;
}
