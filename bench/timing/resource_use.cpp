#include "resource_use.h"

#include <ctime>
#include <fstream>
#include <string>

namespace syllabeat::bench {
namespace {

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double statusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field + ":")) return std::stod(line.substr(field.size() + 1));
    }
    return 0.0;
}

}  // namespace

ResourceUse::ResourceUse() {
    // Writing 5 resets the peak resident size to the current one.
    std::ofstream("/proc/self/clear_refs") << "5";
    m_residentStartKb = statusKb("VmRSS");
    m_cpuStartMs = threadCpuMs();
}

double ResourceUse::cpuMs() const { return threadCpuMs() - m_cpuStartMs; }

double ResourceUse::peakRiseMb() const { return (statusKb("VmHWM") - m_residentStartKb) / 1024.0; }

}  // namespace syllabeat::bench
