/*
 * Unpacks a song's audio on a thread of its own and reports the end twice over: through a shared
 * future holding the error sentence, and through a flag and callback kept under m_mutex.
 */
#include "unpacked_zip.h"

#include <QDir>

#include "media/zip_song.h"

namespace syllabeat::player {

UnpackedZip::UnpackedZip() : m_folder(QDir::temp().filePath(QStringLiteral("syllabeat-zip-XXXXXX"))) {}

UnpackedZip::~UnpackedZip() {
    if (m_audio.valid()) m_audio.wait();
}

void UnpackedZip::unpackAudio(const QString& zipPath, const QString& audio) {
    m_audio = std::async(std::launch::async, [this, zipPath, audio] {
                  QString error = media::extractZipMembers(zipPath, {audio}, m_folder.path());
                  std::function<void()> ready;
                  {
                      std::lock_guard lock(m_mutex);
                      m_done = true;
                      // Run outside the lock, ready may call audioReady; the future is fulfilled
                      // only after it returns, so ready must not wait for it here.
                      ready = std::move(m_ready);
                  }
                  if (ready) ready();
                  return error;
              }).share();
}

QString UnpackedZip::waitForAudio() const { return m_audio.valid() ? m_audio.get() : QString(); }

bool UnpackedZip::audioReady() const {
    std::lock_guard lock(m_mutex);
    return m_done || !m_audio.valid();
}

void UnpackedZip::whenAudioReady(std::function<void()> ready) {
    {
        std::lock_guard lock(m_mutex);
        // Checked and stored under one lock, so a callback cannot slip in just after the thread
        // took m_ready.
        if (m_audio.valid() && !m_done) {
            m_ready = std::move(ready);
            return;
        }
    }
    ready();
}

}  // namespace syllabeat::player
