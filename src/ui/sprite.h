#pragma once
// Sprites: skin bitmaps trimmed to the box of their non-black pixels. Black (0x000000) is the
// transparent colour everywhere: drawing skips it and hit tests treat it as outside.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zk::ui {

struct Sprite {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint16_t xOffset = 0;  // from the source bitmap's left edge to the trimmed box
    std::uint16_t yOffset = 0;  // from the source bitmap's top edge to the trimmed box
    // width × height pixels 0x00RRGGBB (bytes blue, green, red, 0), rows bottom-up like the
    // surface.
    std::vector<std::uint32_t> pixels;

    // The pixel at column x, row y counted from the top; the caller keeps both inside.
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(height - 1 - y) * width + x]; }
    bool valid() const { return pixels.size() == std::size_t(width) * height && width && height; }
};

// One image of a skin element: its size and its Sprite (none for an empty image).
struct SkinImage {
    int width = 0;
    int height = 0;
    std::shared_ptr<const Sprite> sprite;
};

// Converts the complete bytes of a 24-bit, uncompressed, bottom-up BMP file into a Sprite
// trimmed to its non-black pixels. Returns kOk, kBadBitmap (not such a BMP, or its header
// declares more pixel data than the bytes hold), kBlankBitmap (no non-black pixel) or
// kOutOfMemory; on failure `out` is untouched and `why`, when given, says what was wrong.
// Reads nothing outside `file`. Any thread.
int convertBitmap(std::span<const std::uint8_t> file, Sprite& out, std::string* why = nullptr);

// The SkinImage of a converted Sprite.
SkinImage makeSkinImage(Sprite sprite);

}  // namespace zk::ui
