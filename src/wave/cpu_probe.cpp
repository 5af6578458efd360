#include "wave/cpu_probe.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define ZK_HAS_CPUID 1
#else
#define ZK_HAS_CPUID 0
#endif

namespace zk::wave {
namespace {

// The clock the system reports for the first processor, 0 when it reports none.
std::uint32_t reportedMhz() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("cpu MHz", 0) != 0) continue;
        const auto colon = line.find(':');
        if (colon == std::string::npos) return 0;
        return std::uint32_t(std::strtod(line.c_str() + colon + 1, nullptr) + 0.5);
    }
    return 0;
}

#if ZK_HAS_CPUID
// Time-stamp counter ticks over a short sleep, for systems that report no clock.
std::uint32_t measuredMhz() {
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    const unsigned long long c0 = __rdtsc();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const unsigned long long c1 = __rdtsc();
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    return us > 0 ? std::uint32_t(double(c1 - c0) / us + 0.5) : 0;
}
#endif

}  // namespace

ProcessorReadings readProcessor() {
    ProcessorReadings r;
#if ZK_HAS_CPUID
    unsigned a = 0, b = 0, c = 0, d = 0;
    const unsigned maxLeaf = __get_cpuid_max(0, nullptr);
    if (maxLeaf == 0) return r;  // a processor before CPUID
    r.hasCpuId = true;
    r.systemClass = 3;  // CPUID exists only from the late 486 on; everything here is Pentium class
    __cpuid(0, a, b, c, d);
    std::memcpy(r.vendor, &b, 4);
    std::memcpy(r.vendor + 4, &d, 4);
    std::memcpy(r.vendor + 8, &c, 4);
    if (maxLeaf >= 1) {
        __cpuid(1, a, b, c, d);
        r.signature = a;
        r.features = d;
    }
    r.maxExtendedLeaf = __get_cpuid_max(0x80000000u, nullptr);
    if (r.maxExtendedLeaf > 0x80000000u) {
        __cpuid(0x80000001u, a, b, c, d);
        r.extendedFeatures = d;
    }
    r.mhz = reportedMhz();
    if (r.mhz == 0) r.mhz = measuredMhz();
#endif
    return r;
}

bool cpuDebugEnabled() {
    const char* v = std::getenv("ZELKORA_DEBUG_CPU");
    return v != nullptr && std::strcmp(v, "1") == 0;
}

}  // namespace zk::wave
