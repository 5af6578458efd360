#include "ui/bitmap_font.h"

#include <new>

#include "base/result_code.h"

namespace zk::ui {

int BitmapFont::load(std::span<const std::uint8_t> file, std::string* why) {
    const auto refuse = [why](std::string text) {
        if (why) *why = std::move(text);
        return int(kBadFont);
    };
    if (file.empty()) return refuse("the font file is empty");
    if (file.size() % kGlyphBytes != 0)
        return refuse("the font file of " + std::to_string(file.size()) +
                      " bytes ends inside a glyph (glyphs are " + std::to_string(kGlyphBytes) + " bytes)");
    if (file.size() > kFullSize)
        return refuse("the font file of " + std::to_string(file.size()) +
                      " bytes holds more than 256 glyphs");
    try {
        std::vector<std::uint8_t> copy(file.begin(), file.end());
        bytes_.swap(copy);
    } catch (const std::bad_alloc&) {
        if (why) *why = "out of memory";
        return kOutOfMemory;
    }
    return kOk;
}

std::span<const std::uint8_t> BitmapFont::glyph(std::uint8_t code) const {
    const std::size_t start = std::size_t(code) * kGlyphBytes;
    if (start + kGlyphBytes > bytes_.size()) return {};
    return std::span<const std::uint8_t>(bytes_).subspan(start, kGlyphBytes);
}

bool BitmapFont::ink(std::uint8_t code, int column, int row) const {
    if (column < 0 || column >= kGlyphWidth || row < 0 || row >= kGlyphHeight) return false;
    const auto g = glyph(code);
    return !g.empty() && g[std::size_t(row) * kGlyphWidth + column] != 0;
}

}  // namespace zk::ui
