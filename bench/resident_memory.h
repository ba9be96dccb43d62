#pragma once
// The benchmarks' reading of their own memory: the resident set, as the kernel counts it.
#include <cstdlib>
#include <fstream>
#include <string>

namespace mx::bench {

// The field of /proc/self/status named `field` ("VmRSS") in kB; -1 when /proc does not say.
inline long StatusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    }
    return -1;
}

// VmRSS of this process in kB; -1 when /proc does not say.
inline long ResidentKb() {
    return StatusKb("VmRSS");
}

// The most this process has held resident so far (VmHWM), in kB.
inline long PeakResidentKb() {
    return StatusKb("VmHWM");
}

}  // namespace mx::bench
