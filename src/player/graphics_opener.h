#pragma once
// The CD+G graphics of the song in the file box, read once for its title and its Play. Reading
// a disc's graphics through FFmpeg's demuxer takes about as long as the rest of the player's
// start-up (60,000 packets, each handed out on its own), so the title load reads them on a
// thread of its own and the window shows without waiting; Play takes what was read, waiting
// for the rest if need be. Graphics a closed song gave back are kept for its next load, while
// the file is unchanged.

#include <QDateTime>
#include <QString>
#include <functional>
#include <future>
#include <memory>

#include "media/cdg_graphics.h"

namespace syllabeat::player {

class GraphicsOpener {
public:
    GraphicsOpener() = default;
    ~GraphicsOpener();
    GraphicsOpener(const GraphicsOpener&) = delete;
    GraphicsOpener& operator=(const GraphicsOpener&) = delete;

    // True when the graphics of `file` are here to take without reading or waiting.
    bool holds(const QString& file) const;
    // Starts reading `file` on a thread of its own unless it is held or being read; `ready`
    // runs on that thread once it is read (hand it on to the window's thread).
    void prefetch(const QString& file, std::function<void()> ready);
    // The graphics of `file`: the ones kept or read ahead, when they are of this file as it is
    // now; else read at once.
    media::CdgGraphics::Opened take(const QString& file);
    // Keeps the graphics of `file` for its next take (nothing kept: what was kept goes).
    void keep(const QString& file, std::unique_ptr<media::CdgGraphics> graphics);

private:
    struct Identity {
        QString file;
        QDateTime modified;
        qint64 size = -1;
        bool operator==(const Identity&) const = default;
    };
    static Identity identify(const QString& file);

    Identity m_kept;
    std::unique_ptr<media::CdgGraphics> m_graphics;
    Identity m_reading;
    std::future<media::CdgGraphics::Opened> m_read;
};

}  // namespace syllabeat::player
