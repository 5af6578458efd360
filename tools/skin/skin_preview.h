#pragma once
// Pictures of the skin as the program shows it, composed from the written files with the
// program's own bitmap reader and drawing primitives, for checking the skin by eye.

#include <filesystem>
#include <string>

#include "skin_book.h"

namespace zk::skin {

// Writes into `outDir`: main.png (the main panel while a song plays), main_idle.png (as it
// starts), drums.png (Drum Machine), editor.png (Track Editor open) and sheet.png (every picture
// of every element, transparent pixels magenta), splash.png (the start-up picture as the program
// paints it) and icon.png (the icon at desktop sizes), each also at twice the size (*_2x.png).
// `fontFile` (data/7x10.fnt) draws the list texts when it can be read.
bool writePreviews(const SkinBook& book, const std::filesystem::path& dataDir, const std::filesystem::path& fontFile,
                   const std::filesystem::path& outDir, std::string& why);

}  // namespace zk::skin
