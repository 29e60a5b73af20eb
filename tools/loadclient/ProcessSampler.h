#pragma once
// The CPU time and memory of another process, read from /proc/<pid>/stat and status.

#include <cstdint>
#include <optional>

class ProcessSampler final {
public:
    struct TSample {
        // User and system time, in seconds.
        double CpuSeconds = 0;
        // Resident memory now and at its peak, in kibibytes.
        int64_t RssKiB = 0;
        int64_t PeakRssKiB = 0;
    };

    explicit ProcessSampler(int64_t pid)
        : m_pid(pid) {}

    int64_t Pid() const { return m_pid; }
    // Nothing when the process is gone or its files do not read as expected.
    std::optional<TSample> Sample() const;

private:
    int64_t m_pid;
};
