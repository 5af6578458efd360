#pragma once
// 24-bit BMP encoding of skin pictures, in the one form the program's bitmap reader takes:
// 54-byte header, uncompressed, rows bottom-up in blue-green-red order, padded to 4 bytes.

#include <QImage>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace zk::skin {

// Encodes `picture`: a pixel with alpha 0 becomes black (the program's transparent colour);
// every other pixel is written opaque with its colour, lifted to (1, 1, 1) where it would be
// black so that it stays visible and hit.
std::vector<std::uint8_t> encodeBmp(const QImage& picture);

// Writes `bytes` as the whole of the file at `path`; false when it cannot.
bool writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace zk::skin
