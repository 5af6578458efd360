#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zk::wave {

/* CpuInfo
What processor detection found: 17 words, all zero before detection. One instance for the
process, filled at start-up on the user-interface thread and only read afterwards. */
struct CpuInfo {
    std::uint32_t systemClass = 0;  // 1 = 386, 2 = 486, 3 = Pentium class, 0 = anything else
    std::uint32_t cpuType = 0;      // 0..8, see cpuTypeText
    std::uint32_t family = 0;       // signature bits 8..11
    std::uint32_t stepping = 0;     // bits 0..3
    std::uint32_t model = 0;        // bits 4..7
    std::uint32_t typeField = 0;    // bits 12..14
    std::uint32_t features = 0;     // the CPUID feature word
    std::uint32_t reserved1 = 0;
    std::uint32_t reserved2 = 0;
    std::uint32_t mmx = 0;          // feature bit 23
    std::uint32_t mmx2 = 0;         // feature bit 25, the streaming extensions
    std::uint32_t amd3dNow = 0;
    std::uint32_t mhz = 0;          // approximate clock
    char vendor[16] = {};           // 12 characters and a terminating zero
};
static_assert(sizeof(CpuInfo) == 17 * 4);

// What the processor and the system report, gathered by detectProcessor and given to
// identifyProcessor (tests pass their own).
struct ProcessorReadings {
    std::uint32_t systemClass = 0;       // as CpuInfo::systemClass
    bool hasCpuId = false;
    std::uint32_t signature = 0;         // leaf 1 EAX
    std::uint32_t features = 0;          // leaf 1 EDX
    std::uint32_t mhz = 0;
    char vendor[13] = {};                // leaf 0 EBX, EDX, ECX
    std::uint32_t maxExtendedLeaf = 0;   // leaf 0x80000000 EAX
    std::uint32_t extendedFeatures = 0;  // leaf 0x80000001 EDX
};

// Returned by detection when the processor cannot be identified (the CPU type is then 0).
constexpr int kDetectFailed = int(0x80004005u);

/* classifyProcessor
Sets cpuType from the fields already in `info` (system class, 3DNow!, MMX2, MMX, family, model),
keeping a type set beforehand when no rule applies, and appends the diagnostic line of the rule
that matched. Pure. */
void classifyProcessor(CpuInfo& info, std::vector<std::string>& lines);

/* identifyProcessor
Fills `info` from `readings` as detection does (zeroing it first) and appends the diagnostic
lines, without line ends. Returns 0, or kDetectFailed without CPUID. Pure. */
int identifyProcessor(const ProcessorReadings& readings, CpuInfo& info, std::vector<std::string>& lines);

/* detectProcessor
Reads this processor through the CPUID instruction (GCC's <cpuid.h>) and identifies it. Returns
0, or kDetectFailed where there is no CPUID (other architectures), leaving cpuType 0. The
diagnostic lines go to stderr only when the developer switch ZELKORA_DEBUG_CPU=1 is set in the
environment. User-interface thread, at start-up. */
int detectProcessor(CpuInfo& info);

// The text the Preferences dialog shows for a CPU type; "Nie rozpoznany" outside 1..8.
const char* cpuTypeText(std::uint32_t cpuType);

}  // namespace zk::wave
