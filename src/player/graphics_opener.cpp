/*
 * Serves graphics from a kept set or one background read, matching either by path, modification
 * time and size as they are on disk now, so a changed file is opened afresh.
 */
#include "graphics_opener.h"

#include <QFileInfo>
#include <chrono>

namespace syllabeat::player {

GraphicsOpener::~GraphicsOpener() {
    if (m_read.valid()) m_read.wait();
}

GraphicsOpener::Identity GraphicsOpener::identify(const QString& file) {
    const QFileInfo info(file);
    // -1 keeps a missing file apart from an empty one.
    return {info.absoluteFilePath(), info.lastModified(), info.exists() ? info.size() : -1};
}

bool GraphicsOpener::holds(const QString& file) const {
    const Identity now = identify(file);
    if (m_graphics && m_kept == now) return true;
    return m_read.valid() && m_reading == now && m_read.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void GraphicsOpener::prefetch(const QString& file, std::function<void()> ready) {
    const Identity now = identify(file);
    if ((m_graphics && m_kept == now) || (m_read.valid() && m_reading == now)) return;
    // One read at a time: asking for another file blocks here until the earlier read ends, and its
    // result is dropped.
    if (m_read.valid()) m_read.wait();
    m_reading = now;
    m_read = std::async(std::launch::async, [file, ready = std::move(ready)] {
        media::CdgGraphics::Opened opened = media::CdgGraphics::open(file);
        // Runs before the future turns ready, so holds() may still be false inside it.
        if (ready) ready();
        return opened;
    });
}

media::CdgGraphics::Opened GraphicsOpener::take(const QString& file) {
    const Identity now = identify(file);
    if (m_graphics && m_kept == now) {
        m_kept = {};
        return {std::move(m_graphics), {}};
    }
    if (m_read.valid()) {
        const bool same = m_reading == now;
        // Waits for a read still running and empties the future; another file's result is
        // discarded.
        media::CdgGraphics::Opened opened = m_read.get();
        m_reading = {};
        if (same) return opened;
    }
    return media::CdgGraphics::open(file);
}

void GraphicsOpener::keep(const QString& file, std::unique_ptr<media::CdgGraphics> graphics) {
    m_graphics = std::move(graphics);
    m_kept = m_graphics ? identify(file) : Identity{};
}

}  // namespace syllabeat::player
