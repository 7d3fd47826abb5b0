#include "media/pulse_output.h"

#include <pulse/pulseaudio.h>

#include <QString>
#include <chrono>
#include <thread>

#include "media/engine_format.h"

namespace syllabeat::media {

namespace {

constexpr size_t kFrameBytes = sizeof(float) * kChannels;

uint32_t bytesFor(int ms) { return static_cast<uint32_t>(kSampleRate * ms / 1000 * kFrameBytes); }

}  // namespace

void PulseOutput::onContextState(pa_context* context, void* data) {
    auto* self = static_cast<PulseOutput*>(data);
    const pa_context_state_t state = pa_context_get_state(context);
    // The server went away (stopped, crashed, restarted): nothing we write is heard.
    if (self->m_ready.load(std::memory_order_relaxed) && !PA_CONTEXT_IS_GOOD(state))
        self->m_lost.store(true, std::memory_order_release);
    pa_threaded_mainloop_signal(self->m_loop, 0);
}

void PulseOutput::onStreamState(pa_stream* stream, void* data) {
    auto* self = static_cast<PulseOutput*>(data);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    // A stream the server killed (its sink gone, nowhere to move it) is lost as well.
    if (self->m_ready.load(std::memory_order_relaxed) && !PA_STREAM_IS_GOOD(state))
        self->m_lost.store(true, std::memory_order_release);
    pa_threaded_mainloop_signal(self->m_loop, 0);
}

void PulseOutput::onWrite(pa_stream* stream, size_t bytes, void* data) {
    // libpulse's thread, with its lock held: the render target never blocks.
    auto* self = static_cast<PulseOutput*>(data);
    while (bytes >= kFrameBytes) {
        // How far the last frame written so far is from being heard; the frames about to be
        // written come after it.
        pa_usec_t usec = 0;
        int negative = 0;
        int64_t queued = self->m_written;  // before the server has timed the stream: none heard yet
        if (pa_stream_get_latency(stream, &usec, &negative) == 0)
            queued = negative ? 0 : static_cast<int64_t>(usec) * kSampleRate / 1'000'000;
        void* buffer = nullptr;
        size_t length = bytes;
        if (pa_stream_begin_write(stream, &buffer, &length) < 0 || buffer == nullptr) return;
        const int frames = static_cast<int>(length / kFrameBytes);
        if (frames == 0) {
            pa_stream_cancel_write(stream);
            return;
        }
        self->m_target->render(static_cast<float*>(buffer), frames, queued + frames);
        if (pa_stream_write(stream, buffer, static_cast<size_t>(frames) * kFrameBytes, nullptr, 0, PA_SEEK_RELATIVE) <
            0)
            return;
        self->m_written += frames;
        bytes -= static_cast<size_t>(frames) * kFrameBytes;
    }
}

QString PulseOutput::serverError() const {
    return QString::fromUtf8(pa_strerror(m_context ? pa_context_errno(m_context) : PA_ERR_UNKNOWN));
}

bool PulseOutput::waitUntilReady(QString* error) {
    // Called with the lock held. libpulse's wait has no timeout; look again every few ms.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kConnectTimeoutMs);
    for (;;) {
        const pa_context_state_t context = pa_context_get_state(m_context);
        if (!PA_CONTEXT_IS_GOOD(context)) {
            *error = serverError();
            return false;
        }
        if (m_stream) {
            const pa_stream_state_t stream = pa_stream_get_state(m_stream);
            if (stream == PA_STREAM_READY) return true;
            if (!PA_STREAM_IS_GOOD(stream)) {
                *error = serverError();
                return false;
            }
        } else if (context == PA_CONTEXT_READY) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            *error = QStringLiteral("the sound server did not answer");
            return false;
        }
        pa_threaded_mainloop_unlock(m_loop);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        pa_threaded_mainloop_lock(m_loop);
    }
}

bool PulseOutput::open(RenderTarget& target, QString* error) {
    close();
    m_target = &target;
    m_written = 0;
    m_ready.store(false);
    m_lost.store(false);
    m_loop = pa_threaded_mainloop_new();
    if (m_loop == nullptr) {
        *error = QStringLiteral("out of memory");
        return false;
    }
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Syllabeat");
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, "syllabeat");
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, "syllabeat");
    m_context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(m_loop), "Syllabeat", properties);
    pa_context_set_state_callback(m_context, &PulseOutput::onContextState, this);

    pa_threaded_mainloop_lock(m_loop);
    const auto fail = [this, error, properties](const QString& why) {
        *error = why;
        pa_threaded_mainloop_unlock(m_loop);
        pa_proplist_free(properties);
        close();
        return false;
    };
    if (pa_threaded_mainloop_start(m_loop) < 0) return fail(QStringLiteral("libpulse cannot start its thread"));
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0) return fail(serverError());
    QString why;
    if (!waitUntilReady(&why)) return fail(why);

    pa_sample_spec format{};
    format.format = PA_SAMPLE_FLOAT32NE;
    format.rate = kSampleRate;
    format.channels = kChannels;
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "music");
    m_stream = pa_stream_new_with_proplist(m_context, "Song", &format, nullptr, properties);
    if (m_stream == nullptr) return fail(serverError());
    pa_stream_set_state_callback(m_stream, &PulseOutput::onStreamState, this);
    pa_stream_set_write_callback(m_stream, &PulseOutput::onWrite, this);
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = bytesFor(kTargetMs);
    attr.prebuf = static_cast<uint32_t>(-1);
    attr.minreq = bytesFor(kRequestMs);
    attr.fragsize = static_cast<uint32_t>(-1);
    // No device named: the server's default, and the stream moves when the user picks
    // another default.
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE |
                                                      PA_STREAM_ADJUST_LATENCY);
    if (pa_stream_connect_playback(m_stream, nullptr, &attr, flags, nullptr, nullptr) < 0) return fail(serverError());
    if (!waitUntilReady(&why)) return fail(why);
    m_ready.store(true, std::memory_order_release);
    pa_threaded_mainloop_unlock(m_loop);
    pa_proplist_free(properties);
    return true;
}

void PulseOutput::close() {
    if (m_loop == nullptr) return;
    // Stopping the thread first: when it has stopped, no callback runs or will run.
    pa_threaded_mainloop_stop(m_loop);
    if (m_stream) {
        pa_stream_set_write_callback(m_stream, nullptr, nullptr);
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
    }
    if (m_context) {
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }
    pa_threaded_mainloop_free(m_loop);
    m_loop = nullptr;
    m_ready.store(false);
}

}  // namespace syllabeat::media
