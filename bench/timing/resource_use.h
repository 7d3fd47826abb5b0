#pragma once
// What one piece of work costs: the calling thread's CPU time and how far the process's
// resident memory rose above where it stood when the work started.

namespace syllabeat::bench {

class ResourceUse {
public:
    ResourceUse();  // starts measuring
    double cpuMs() const;
    double peakRiseMb() const;  // 0 when the kernel does not let the peak be reset

private:
    double m_cpuStartMs;
    double m_residentStartKb;
};

}  // namespace syllabeat::bench
