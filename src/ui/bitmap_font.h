#pragma once
// The 7×10 bitmap font: one 70-byte glyph per Windows-1250 code, at byte code × 70; a glyph is
// 10 rows of 7 bytes, top row first and left pixel first, a non-zero byte an ink pixel.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zk::ui {

class BitmapFont {
public:
    static constexpr int kGlyphWidth = 7;
    static constexpr int kGlyphHeight = 10;
    static constexpr std::size_t kGlyphBytes = kGlyphWidth * kGlyphHeight;
    static constexpr std::size_t kFullSize = 256 * kGlyphBytes;  // 17,920 bytes
    static constexpr const char* kFileName = "data\\7x10.fnt";

    // Takes the whole content of a font file. A file of 1 to 256 whole glyphs is kept (codes
    // past its end draw nothing); an empty file, a partial glyph or more than 256 glyphs gives
    // kBadFont and leaves the font as it was, with `why` saying what was wrong.
    int load(std::span<const std::uint8_t> file, std::string* why = nullptr);

    bool loaded() const { return !bytes_.empty(); }
    // Whether the glyph of `code` has ink at (column, row); false outside the glyph or the file.
    bool ink(std::uint8_t code, int column, int row) const;
    // The 70 bytes of the glyph of `code`, or an empty span when the file does not reach it.
    std::span<const std::uint8_t> glyph(std::uint8_t code) const;

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace zk::ui
