#pragma once
// The program's data folder and the mapping of program data names onto files in it.
//
// The data folder plays the part of the old program folder: it holds data/script.txt and the
// skin bitmaps, data/7x10.fnt, Drums/..., Zelkora.dat and the other files the program reads. A
// name such as "data\script.txt" is the file <folder>/data/script.txt.
//
// User-interface thread only (and the single thread of a tool): the folder is process state.

#include <string>

namespace zk::app {

// Sets the folder that relative data names are resolved in; an empty path means the current
// folder.
void setDataFolder(const std::string& path);

// The folder set by setDataFolder, else (found once, on first use) findDataFolder().
const std::string& dataFolder();

// Where the program's data lies relative to the running executable: the executable's own folder
// when it has a data/ folder (a build tree), else <exe dir>/../share/zelkora when installed;
// empty (the current folder) when neither exists. Read from /proc/self/exe, so the desktop program and the tools find the same folder.
std::string findDataFolder();

// The file path a data name stands for: '\' read as '/', relative names taken inside
// dataFolder(). When that path does not exist, a file whose path differs from it only in the
// letter case of its components is taken instead (names were matched case-insensitively on
// the platform the data comes from). Returns the exact path when nothing matches.
std::string resolveDataPath(const std::string& name);

}  // namespace zk::app
