/*
 * Turns raw processor readings into a CpuInfo whose cpuType selects the spectrum analysis and the
 * displayed text. Detection takes the readings, decodes the signature and feature bits, runs the
 * vendor check for system class 3 and then applies the classification rules, which may replace the
 * type the vendor check left. Diagnostic lines are collected along the way and printed only at the
 * end, so identification itself does no output.
 */
#include "wave/cpu_info.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "base/result_code.h"
#include "wave/cpu_probe.h"

namespace zk::wave {
namespace {

// Indexed by cpuType, so the order must follow the type numbers; entry 0 also serves as the text
// for out-of-range types.
constexpr std::array<const char*, 9> kTypeTexts = {
    "Nie rozpoznany", "386",        "486",           "Pentium",    "Technologia MMX",
    "Pentium Pro",    "Pentium II", "Pentium family", "AMD 3D Now!"};

constexpr std::uint32_t kMmxBit = 1u << 23;
constexpr std::uint32_t kMmx2Bit = 1u << 25;
constexpr std::uint32_t k3dNowBit = 1u << 31;

void setType(CpuInfo& info, std::uint32_t type, const char* what, std::vector<std::string>& lines) {
    info.cpuType = type;
    lines.push_back(std::string("[GCPUID]: processor identified as ") + what + " compatible");
}

// Pentium-class processors: only there does the vendor check run.
void checkVendor(const ProcessorReadings& r, CpuInfo& info, std::vector<std::string>& lines) {
    std::memcpy(info.vendor, r.vendor, 12);
    info.vendor[12] = '\0';
    lines.push_back(std::string("[GCPUID] CPU vendor string: ") + info.vendor);
    if (std::strcmp(info.vendor, "AuthenticAMD") != 0) return;
    // Provisional type: it survives only if no rule in classifyProcessor matches, for example
    // family 15 without the MMX2 bit.
    info.cpuType = 4;
    info.amd3dNow = 0;
    // Extended leaf 0x80000001 exists only when the reported maximum is above 0x80000000;
    // otherwise the feature word holds no reading.
    if (r.maxExtendedLeaf > 0x80000000u && (r.extendedFeatures & k3dNowBit) != 0) {
        lines.push_back("[GCPUID]: AMD-3D Now! extensions found");
        info.amd3dNow = 1;
        info.cpuType = 8;
    }
}

}  // namespace

void classifyProcessor(CpuInfo& info, std::vector<std::string>& lines) {
    if (info.systemClass == 1) {
        info.cpuType = 1;
    } else if (info.systemClass == 2) {
        info.cpuType = 2;
    } else if (info.systemClass == 0 || info.systemClass == 3) {
        // The first match wins, so 3DNow! must precede MMX2: a processor with both becomes 8, not
        // 7.
        if (info.amd3dNow != 0) {
            setType(info, 8, "AMD-3D Now!", lines);
        } else if (info.mmx2 != 0) {
            setType(info, 7, "Intel Pentium Katmai", lines);
        } else if (info.family == 5) {
            if (info.mmx != 0) {
                setType(info, 4, "Intel Pentium MMX", lines);
            } else {
                setType(info, 3, "Intel Pentium", lines);
            }
        } else if (info.family == 6) {
            // Model 1 stays type 5 even when the MMX bit is set.
            if (info.model == 1 || info.mmx == 0) {
                setType(info, 5, "Intel Pentium Pro", lines);
            } else {
                setType(info, 6, "Intel Pentium II", lines);
            }
        }
    }
}

int identifyProcessor(const ProcessorReadings& r, CpuInfo& info, std::vector<std::string>& lines) {
    info = CpuInfo{};
    info.systemClass = r.systemClass;
    if (!r.hasCpuId) {
        lines.push_back("CPUID not available, aborting...");
        return kDetectFailed;
    }
    // Example: signature 0x673 gives family 6, model 7, stepping 3 and type field 0.
    info.family = (r.signature >> 8) & 0xF;
    info.stepping = r.signature & 0xF;
    info.model = (r.signature >> 4) & 0xF;
    info.typeField = (r.signature >> 12) & 0x7;
    info.features = r.features;
    info.mmx = (r.features & kMmxBit) != 0;
    info.mmx2 = (r.features & kMmx2Bit) != 0;
    if (info.mmx != 0) lines.push_back("[GCPUID]: MMX extensions found!");
    if (info.mmx2 != 0) lines.push_back("[GCPUID]: MMX2 extensions found!");
    info.mhz = r.mhz;
    char speed[64];
    std::snprintf(speed, sizeof speed, "[GCPUID]: approx. CPU speed %i MHz", int(r.mhz));
    lines.push_back(speed);
    // Must run before classifyProcessor, which reads the amd3dNow flag set here.
    if (info.systemClass == 3) checkVendor(r, info, lines);
    classifyProcessor(info, lines);
    return kOk;
}

int detectProcessor(CpuInfo& info) {
    std::vector<std::string> lines;
    const int rc = identifyProcessor(readProcessor(), info, lines);
    if (rc != kOk) info.cpuType = 0;
    if (cpuDebugEnabled()) {
        for (const std::string& line : lines) std::fprintf(stderr, "%s\n", line.c_str());
    }
    return rc;
}

const char* cpuTypeText(std::uint32_t cpuType) {
    return cpuType < kTypeTexts.size() ? kTypeTexts[cpuType] : kTypeTexts[0];
}

}  // namespace zk::wave
