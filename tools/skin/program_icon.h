#pragma once
// The program's icon: an amber-lit pad with a "Z" on a graphite tile, for the window and the
// desktop.

#include <QImage>

#include <filesystem>
#include <string>

namespace zk::skin {

inline constexpr int kIconSize = 256;

// The kIconSize × kIconSize icon, transparent outside its rounded tile.
QImage drawProgramIcon();

// Writes drawProgramIcon() as `dataDir`/zelkora.png. Returns false with `why` when it cannot.
bool writeProgramIcon(const std::filesystem::path& dataDir, std::string& why);

}  // namespace zk::skin
