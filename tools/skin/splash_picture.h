#pragma once
// The start-up picture: shown by the program while the skin loads, drawn in the panel's look.

#include <QImage>

#include <filesystem>
#include <string>

namespace zk::skin {

// The 640 × 480 picture, opaque everywhere and nowhere pure black (the program's transparent
// colour), so that the program's reader keeps it whole.
QImage drawSplash();

// Writes drawSplash() as `dataDir`/splash.bmp after reading it back with the program's own
// reader. Returns false with `why` when it cannot.
bool writeSplash(const std::filesystem::path& dataDir, std::string& why);

}  // namespace zk::skin
