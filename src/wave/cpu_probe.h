#pragma once
// The hardware side of processor detection, kept apart so that identification stays testable.

#include "wave/cpu_info.h"

namespace zk::wave {

// Reads CPUID leaves 0, 1, 0x80000000 and 0x80000001 and an approximate clock. Without CPUID
// (other architectures) only hasCpuId = false and system class 0 are reported.
ProcessorReadings readProcessor();

// The developer switch for the diagnostic lines: ZELKORA_DEBUG_CPU=1 in the environment.
bool cpuDebugEnabled();

}  // namespace zk::wave
