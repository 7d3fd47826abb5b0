#pragma once
// A zipped MP3+CDG song in the player's private temporary folder. The graphics are unpacked
// before the song is shown; the audio, most of the zip's bytes, is unpacked on a thread of its
// own so that the window need not wait for it: Play waits, and the position bar's length is
// read once it is whole.

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <future>
#include <mutex>

namespace syllabeat::player {

class UnpackedZip {
public:
    UnpackedZip();
    // Waits for the audio: the folder may not go while it is being written.
    ~UnpackedZip();
    UnpackedZip(const UnpackedZip&) = delete;
    UnpackedZip& operator=(const UnpackedZip&) = delete;

    bool isValid() const { return m_folder.isValid(); }
    QString errorString() const { return m_folder.errorString(); }
    QString path() const { return m_folder.path(); }

    // Starts unpacking the zip's member `audio` into the folder.
    void unpackAudio(const QString& zipPath, const QString& audio);
    // Blocks until the audio is unpacked; the error sentence, empty when it is whole.
    QString waitForAudio() const;
    bool audioReady() const;
    // `ready` runs once the audio is unpacked: at once on the calling thread when it already
    // is, else on the unpacking thread (hand it on to the window's thread).
    void whenAudioReady(std::function<void()> ready);

private:
    QTemporaryDir m_folder;
    mutable std::mutex m_mutex;
    bool m_done = false;
    std::function<void()> m_ready;
    std::shared_future<QString> m_audio;  // last member: joined before the folder goes
};

}  // namespace syllabeat::player
