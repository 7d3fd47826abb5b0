#include "length_reader.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

namespace syllabeat::librarytool {

std::optional<std::int64_t> readAudioLengthMs(const std::string& path) {
    // A damaged file is one the scan reports, not a stream of FFmpeg's own complaints.
    av_log_set_level(AV_LOG_QUIET);
    AVFormatContext* context = nullptr;
    if (avformat_open_input(&context, path.c_str(), nullptr, nullptr) != 0) return std::nullopt;
    std::optional<std::int64_t> lengthMs;
    if (avformat_find_stream_info(context, nullptr) >= 0 && context->duration != AV_NOPTS_VALUE &&
        context->duration > 0) {
        lengthMs = context->duration / (AV_TIME_BASE / 1000);
    }
    avformat_close_input(&context);
    return lengthMs;
}

}  // namespace syllabeat::librarytool
