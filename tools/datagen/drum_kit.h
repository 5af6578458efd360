#pragma once
// The default drum kit: the 20 sounds of the drum machine's rows, each synthesised at any
// rate (the kit files at 44100 Hz; the demo song borrows them at its own rate).

#include <array>
#include <cstdint>
#include <string>

#include "signal.h"

namespace zk::datagen {

struct KitSound {
    const char* name;  // program data name, e.g. "Drums\\Snare\\snare1.wav"
    Signal (*make)(std::uint32_t rate);
};

inline constexpr std::uint32_t kKitRate = 44100;

// The kit in row order.
const std::array<KitSound, 20>& defaultKit();

// The file a program data name stands for inside `dataDir` ('\' becomes '/').
std::string dataFile(const std::string& dataDir, const std::string& name);

// Writes the 20 kit files and "Metronom.wav" (mono 16-bit 44100 Hz) into `dataDir`, creating
// the folders. Returns false, with the reason on stderr, when a file cannot be written.
bool writeDrumKit(const std::string& dataDir);

}  // namespace zk::datagen
