// Writes the program's 7×10 bitmap font: for every Windows-1250 code the glyph of its Unicode
// character in a fixed 6×10 bitmap font (read with FreeType), placed at the left of the 7×10
// cell on the font's baseline. Control codes and the page's unused codes stay blank.
//
//   zk_font_gen <6x10.pcf.gz> <out.fnt> [--preview <out.png>]

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "png_writer.h"
#include "ui/bitmap_font.h"
#include "ui/cp1250.h"
#include "ui/screen.h"

namespace {

using zk::ui::BitmapFont;
using Bytes = std::vector<std::uint8_t>;

constexpr int kW = BitmapFont::kGlyphWidth;
constexpr int kH = BitmapFont::kGlyphHeight;

// Owns the FreeType library and one face. open() must succeed before render() is called, as it
// selects the character map and size and sets the baseline.
class FontSource {
public:
    // The face goes first because closing the library destroys the faces it still holds. The null
    // checks cover an open() that failed partway.
    ~FontSource() {
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }
    bool open(const char* path) {
        if (FT_Init_FreeType(&library_) != 0 || FT_New_Face(library_, path, 0, &face_) != 0) return false;
        // render() looks glyphs up by Unicode value, so the face must have a Unicode map.
        if (FT_Select_Charmap(face_, FT_ENCODING_UNICODE) != 0) return false;
        // A bitmap font offers only fixed sizes, and one must be selected before glyphs can load;
        // the first is used.
        if (face_->num_fixed_sizes > 0 && FT_Select_Size(face_, 0) != 0) return false;
        // FreeType gives metrics in 1/64 pixel, so a value of 512 becomes 8 rows.
        ascent_ = int(face_->size->metrics.ascender >> 6);
        return true;
    }
    // Renders `ch` into the 70-byte cell; false when the font has no glyph for it.
    bool render(char32_t ch, std::uint8_t* cell) const {
        const FT_UInt index = FT_Get_Char_Index(face_, FT_ULong(ch));
        // Index 0 is FreeType's answer for a character the font lacks. Returning here leaves the
        // cell untouched.
        if (index == 0 || FT_Load_Glyph(face_, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
            return false;
        const FT_GlyphSlot slot = face_->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        for (unsigned r = 0; r < bm.rows; ++r) {
            for (unsigned c = 0; c < bm.width; ++c) {
                // The pitch is the byte distance between rows, which may include padding or be
                // negative; the cast to long keeps the product signed.
                const std::uint8_t* row = bm.buffer + long(r) * bm.pitch;
                // Monochrome rows pack eight pixels per byte, leftmost in the highest bit: c = 10
                // reads bit 5 of byte 1.
                const bool on =
                    bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[c >> 3] >> (7 - (c & 7))) & 1 : row[c] > 127;
                // bitmap_top is the height of the top row above the baseline; with an ascent of 8
                // and a top of 7 the glyph starts at y = 1.
                const int x = slot->bitmap_left + int(c), y = ascent_ - slot->bitmap_top + int(r);
                // Pixels outside the cell are dropped, as they would land in another row or glyph.
                // Pixels are only ever set, so the cell must start zeroed.
                if (on && x >= 0 && x < kW && y >= 0 && y < kH) cell[y * kW + x] = 1;
            }
        }
        return true;
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    // Rows from the top of the cell down to the baseline.
    int ascent_ = 0;
};

// A box in the cell: what a missing glyph shows, so it is seen and not silently blank.
void drawBox(std::uint8_t* cell) {
    // In a 7×10 cell the outline spans columns 0 to 4 and rows 1 to 8, leaving a gap to its
    // neighbours.
    for (int y = 1; y < kH - 1; ++y)
        for (int x = 0; x < kW - 2; ++x)
            if (y == 1 || y == kH - 2 || x == 0 || x == kW - 3) cell[y * kW + x] = 1;
}

// Writes a temporary file beside the target and renames it over the target, so a write that fails
// leaves an existing font as it was.
bool writeFile(const std::string& path, const Bytes& bytes) {
    std::error_code ec;
    const std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    const std::string temp = path + ".tmp";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(temp, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        if (!out) return false;
    }
    std::filesystem::rename(temp, target, ec);
    return !ec;
}

// Every glyph in a 16×16 table and a Polish sample, drawn with the program's own Screen and
// enlarged three times.
bool writePreview(const std::string& path, const Bytes& font) {
    zk::ui::Screen screen;
    if (screen.init(nullptr) != 0 || screen.font().load(font) != 0) return false;
    constexpr int kCellX = 10, kCellY = 14, kTop = 4, kLeft = 4;
    // Code 0 is left out because it would end the string. Code 0x41 falls in column 1, row 4, at x
    // = 14, y = 60.
    for (int code = 1; code < 256; ++code) {
        const char text[2] = {char(code), 0};
        screen.drawPlainText(kLeft + (code % 16) * kCellX, kTop + (code / 16) * kCellY, 230, 230, 230, text);
    }
    const int sampleY = kTop + 16 * kCellY + 6;
    screen.drawPlainText(kLeft, sampleY, 255, 205, 0,
                         zk::ui::toCp1250("Zażółć gęślą jaźń. Łódź, Śnieżka, Ćma."));
    screen.drawPlainText(kLeft, sampleY + 12, 255, 205, 0,
                         zk::ui::toCp1250("ZAŻÓŁĆ GĘŚLĄ JAŹŃ 0123456789 „cytat” – 5 €"));
    const int w = 300, h = sampleY + 26, scale = 3;
    Bytes rgb(std::size_t(w * scale) * h * scale * 3);
    for (int y = 0; y < h * scale; ++y)
        for (int x = 0; x < w * scale; ++x) {
            // Integer division repeats each screen pixel as a 3×3 block; the bytes below unpack
            // red, green and blue from the high end down.
            const std::uint32_t v = screen.pixel(x / scale, y / scale);
            std::uint8_t* p = &rgb[(std::size_t(y) * w * scale + x) * 3];
            p[0] = std::uint8_t(v >> 16), p[1] = std::uint8_t(v >> 8), p[2] = std::uint8_t(v);
        }
    return zk::tools::writePng(path, w * scale, h * scale, rgb);
}

}  // namespace

int main(int argc, char** argv) {
    // Exit code 2 means wrong arguments and 1 a failed read or write. A missing glyph is reported
    // but does not fail the run.
    if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--preview")) {
        std::fprintf(stderr, "usage: %s <6x10.pcf.gz> <out.fnt> [--preview <out.png>]\n", argv[0]);
        return 2;
    }
    FontSource source;
    if (!source.open(argv[1])) {
        std::fprintf(stderr, "zk_font_gen: cannot read the bitmap font %s\n", argv[1]);
        return 1;
    }
    Bytes font(BitmapFont::kFullSize, 0);
    int missing = 0;
    // Starting at 0x20 leaves the control codes' cells at their initial zeros.
    for (int code = 0x20; code < 256; ++code) {
        const char32_t ch = zk::ui::cp1250ToUnicode(std::uint8_t(code));
        // A zero from the code page marks an unused code; 0x7F is the delete control code.
        if (ch == 0 || code == 0x7F) continue;
        std::uint8_t* cell = &font[std::size_t(code) * BitmapFont::kGlyphBytes];
        if (!source.render(ch, cell)) {
            std::fprintf(stderr, "zk_font_gen: no glyph for U+%04X (code 0x%02X); drawing a box\n",
                         unsigned(ch), code);
            drawBox(cell);
            ++missing;
        }
    }
    // The font is written before the preview, so a failed preview still leaves the finished font
    // behind.
    if (!writeFile(argv[2], font)) {
        std::fprintf(stderr, "zk_font_gen: cannot write %s\n", argv[2]);
        return 1;
    }
    if (argc == 5 && !writePreview(argv[4], font)) {
        std::fprintf(stderr, "zk_font_gen: cannot write %s\n", argv[4]);
        return 1;
    }
    return 0;
}
