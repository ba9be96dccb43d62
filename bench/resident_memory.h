#pragma once
// The benchmarks' reading of their own memory: the resident set, as the kernel counts it.
#include <cstdlib>
#include <fstream>
#include <string>

namespace mx::bench {

// VmRSS of this process in kB; -1 when /proc does not say.
inline long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

}  // namespace mx::bench
