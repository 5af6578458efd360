#pragma once
// A minimal PNG writer (8-bit RGB, uncompressed deflate blocks) for preview pictures.

#include <cstdint>
#include <string>
#include <vector>

namespace zk::tools {

// `rgb` holds width × height × 3 bytes, rows top-down. Returns false when the file cannot be
// written.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);

}  // namespace zk::tools
