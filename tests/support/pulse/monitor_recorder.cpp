#include "monitor_recorder.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace syllabeat::testing {

namespace {

int64_t steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Small fragments keep the dating fine: each one is dated from the server's latency.
constexpr int kFragmentFrames = 128;
constexpr int kChannels = 2;

}  // namespace

int64_t MonitorRecorder::Recording::timeOfFrame(int64_t frame) const {
    if (anchors.empty()) return 0;
    // The fragment holding the frame (the last anchor at or before it) dates it.
    auto after = std::upper_bound(anchors.begin(), anchors.end(), frame,
                                  [](int64_t f, const auto& anchor) { return f < anchor.first; });
    const auto& anchor = after == anchors.begin() ? *after : *std::prev(after);
    return anchor.second + (frame - anchor.first) * 1'000'000'000LL / kRate;
}

MonitorRecorder::~MonitorRecorder() { (void)stop(); }

void MonitorRecorder::onStateChange(pa_context*, void* self) {
    pa_threaded_mainloop_signal(static_cast<MonitorRecorder*>(self)->m_loop, 0);
}

void MonitorRecorder::onStreamStateChange(pa_stream*, void* self) {
    pa_threaded_mainloop_signal(static_cast<MonitorRecorder*>(self)->m_loop, 0);
}

void MonitorRecorder::onRead(pa_stream* stream, size_t, void* data) {
    auto* self = static_cast<MonitorRecorder*>(data);
    const void* bytes = nullptr;
    size_t length = 0;
    while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &bytes, &length) == 0 && length > 0) {
        const int64_t frames = static_cast<int64_t>(length / (kChannels * sizeof(float)));
        // Before the drop, the latency is that of the fragment's first frame: how long ago
        // the server played it (negative: it plays it that much later).
        pa_usec_t latency = 0;
        int negative = 0;
        if (pa_stream_get_latency(stream, &latency, &negative) == 0) {
            const int64_t signedNs = (negative ? -1 : 1) * static_cast<int64_t>(latency) * 1000;
            self->m_recording.anchors.emplace_back(self->m_frames, steadyNs() - signedNs);
        }
        if (bytes != nullptr) {
            const auto* samples = static_cast<const float*>(bytes);
            for (int64_t i = 0; i < frames; ++i) self->m_recording.samples.push_back(samples[i * kChannels]);
        } else {  // a hole: silence
            self->m_recording.samples.insert(self->m_recording.samples.end(), static_cast<size_t>(frames), 0.0f);
        }
        self->m_frames += frames;
        pa_stream_drop(stream);
    }
}

bool MonitorRecorder::start(const QString& source, QString* why) {
    release();
    m_recording = {};
    m_recording.samples.reserve(static_cast<size_t>(kRate) * 60);
    m_frames = 0;
    m_loop = pa_threaded_mainloop_new();
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "syllabeat-monitor");
    pa_context_set_state_callback(m_context, &MonitorRecorder::onStateChange, this);
    const auto fail = [this, why](const char* what) {
        *why = QStringLiteral("%1: %2").arg(QLatin1String(what),
                                            QString::fromUtf8(pa_strerror(pa_context_errno(m_context))));
        pa_threaded_mainloop_unlock(m_loop);
        release();
        return false;
    };
    pa_threaded_mainloop_lock(m_loop);
    if (pa_threaded_mainloop_start(m_loop) < 0 ||
        pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return fail("cannot connect");
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(m_context);
        if (state == PA_CONTEXT_READY) break;
        if (!PA_CONTEXT_IS_GOOD(state)) return fail("cannot connect");
        pa_threaded_mainloop_wait(m_loop);
    }
    pa_sample_spec format{};
    format.format = PA_SAMPLE_FLOAT32NE;
    format.rate = kRate;
    format.channels = kChannels;
    m_stream = pa_stream_new(m_context, "what the sink plays", &format, nullptr);
    pa_stream_set_state_callback(m_stream, &MonitorRecorder::onStreamStateChange, this);
    pa_stream_set_read_callback(m_stream, &MonitorRecorder::onRead, this);
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.fragsize = kFragmentFrames * kChannels * sizeof(float);
    attr.tlength = attr.prebuf = attr.minreq = static_cast<uint32_t>(-1);
    const QByteArray name = source.toUtf8();
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE |
                                                      PA_STREAM_ADJUST_LATENCY);
    if (pa_stream_connect_record(m_stream, name.constData(), &attr, flags) < 0) return fail("cannot record");
    for (;;) {
        const pa_stream_state_t state = pa_stream_get_state(m_stream);
        if (state == PA_STREAM_READY) break;
        if (!PA_STREAM_IS_GOOD(state)) return fail("cannot record");
        pa_threaded_mainloop_wait(m_loop);
    }
    pa_threaded_mainloop_unlock(m_loop);
    return true;
}

void MonitorRecorder::release() {
    if (m_loop == nullptr) return;
    pa_threaded_mainloop_stop(m_loop);
    if (m_stream) {
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
    }
    if (m_context) {
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }
    pa_threaded_mainloop_free(m_loop);
    m_loop = nullptr;
}

MonitorRecorder::Recording MonitorRecorder::stop() {
    release();
    return std::move(m_recording);
}

}  // namespace syllabeat::testing
