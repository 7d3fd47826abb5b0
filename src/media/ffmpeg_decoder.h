#pragma once
// MP3, WAV, WMA, AIFF/AIFC and AU through libavformat, libavcodec and libswresample,
// converted to the engine's format.

#include <QByteArray>
#include <QDateTime>
#include <memory>
#include <vector>

extern "C" {
#include <libavutil/channel_layout.h>
}

#include "media/decoder.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVInputFormat;
struct AVPacket;
struct SwrContext;

namespace syllabeat::media {

class FfmpegDecoder final : public Decoder {
public:
    enum class OpenError { None, NotAudio, Damaged, Unreadable };
    struct Opened {
        std::unique_ptr<FfmpegDecoder> decoder;
        OpenError error = OpenError::None;
        // With Damaged: what is wrong ("its header cannot be read"); with Unreadable: why.
        QString detail;
        // With a decoder: what the user should learn although it plays, the end of a sentence
        // that starts with the file's name ("is cut short: ..."), or empty.
        QString note;
    };
    // Recognises the file by its content; opens only the container formats this program plays.
    static Opened open(const QString& path);

    ~FfmpegDecoder() override;
    FfmpegDecoder(const FfmpegDecoder&) = delete;
    FfmpegDecoder& operator=(const FfmpegDecoder&) = delete;

    double durationSeconds() const override;
    ReadResult read(float* out, int frames) override;
    bool seek(double seconds) override;

private:
    FfmpegDecoder() = default;
    OpenError openInput(QString* detail);
    void closeInput();
    // Sets the converter up for the codec's format, as it stands before the next frame.
    bool resetConverter();
    // Sets the converter up for input of this layout, sample format and rate.
    bool configureConverter(const AVChannelLayout& layout, int format, int rate);
    // A frame whose layout, format or rate differs from the converter's: what the converter
    // holds goes out first, then it is set up for the frame. False: the frame cannot be used.
    bool followFormat(const AVFrame* frame);
    // Decodes until converted frames wait in m_pending (true) or the stream ends / fails.
    bool fillPending(ReadResult& result);
    // Converts the frame (null: what the converter holds) and appends it to m_pending.
    bool appendConverted(const AVFrame* frame);
    bool seekToStart();
    int64_t framePositionInSource(const AVFrame* frame) const;
    OpenError measureLength(QString* detail, QString* note);
    // The length the headers give (0: none), in seconds.
    double declaredSeconds() const;
    // The file on disk is no longer the one opened (its size or modification time moved).
    bool fileChangedSinceOpen() const;

    QByteArray m_path;
    const AVInputFormat* m_format = nullptr;
    AVFormatContext* m_ctx = nullptr;
    AVCodecContext* m_codec = nullptr;
    SwrContext* m_swr = nullptr;
    // What m_swr converts from; a frame that differs gets a new converter.
    AVChannelLayout m_swrLayout{};
    int m_swrFormat = -1;
    int m_swrRate = 0;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    int m_stream = -1;
    int m_inRate = 0;                // the stream's rate, for its timestamps; frames may differ
    bool m_fromStartOnly = false;    // ADPCM: timestamp seeks land inside a block
    bool m_snapToFrameGrid = false;  // WMA: timestamps only in milliseconds

    // Source position of the first decoded sample, in input samples (the MP3 start offset).
    int64_t m_startOffset = 0;
    bool m_startOffsetKnown = false;

    std::vector<float> m_pending;  // converted, interleaved
    size_t m_pendingFrame = 0;     // first unread frame in m_pending
    int64_t m_pendingAt = 0;       // source frame (engine rate) of m_pending[0]
    bool m_positionKnown = true;   // false right after a timestamp seek until the first frame
    bool m_fromStart = false;      // decoding from the file's beginning: the first frame is at 0
    int64_t m_wanted = 0;          // frames before this are decoded and dropped
    bool m_demuxEnded = false;
    bool m_decoderDrained = false;
    bool m_converterFlushed = false;
    int m_badPackets = 0;

    int64_t m_lengthFrames = 0;  // measured at open; exact when the end is decoded

    // The file as it was opened, to tell a file changed on disk from a damaged one.
    qint64 m_openedSize = -1;
    QDateTime m_openedModified;
};

}  // namespace syllabeat::media
