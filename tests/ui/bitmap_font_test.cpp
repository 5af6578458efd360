/*
 * Checks how BitmapFont reads a raw glyph file, first with fonts built in memory and then with the
 * generated font file. A glyph takes 70 bytes, ten rows of seven, stored in order of character
 * code, and a nonzero byte is ink. The tests on the generated file go through the Windows-1250
 * conversion to find the glyph of a letter.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "base/result_code.h"
#include "ui/bitmap_font.h"
#include "ui/cp1250.h"
#include "ui_fixtures.h"

namespace zk::ui {
namespace {

using test::Bytes;

TEST(BitmapFont, GlyphBytesAreRowsOfSevenFromTheTopLeft) {
    Bytes f(BitmapFont::kFullSize, 0);
    // The offset is code * 70 + row * 7 + column. For 'A' (65), row 9, column 6 this gives 4550 +
    // 63 + 6 = 4619, the last byte of the glyph.
    f[0x41 * 70 + 0] = 1;             // 'A' row 0, column 0
    f[0x41 * 70 + 9 * 7 + 6] = 0xFF;  // 'A' row 9, column 6
    f[0xFF * 70 + 3 * 7 + 2] = 2;     // code 255 row 3, column 2
    BitmapFont font;
    ASSERT_EQ(font.load(f), kOk);
    EXPECT_TRUE(font.ink('A', 0, 0));
    EXPECT_TRUE(font.ink('A', 6, 9));
    EXPECT_FALSE(font.ink('A', 1, 0));
    EXPECT_TRUE(font.ink(0xFF, 2, 3));
    // Columns outside 0..6 and rows outside 0..9 read as no ink.
    EXPECT_FALSE(font.ink('A', 7, 0));
    EXPECT_FALSE(font.ink('A', 0, 10));
    EXPECT_FALSE(font.ink('A', -1, 0));
}

TEST(BitmapFont, AShortFontCoversOnlyItsWholeGlyphs) {
    // 66 * 70 = 4620 bytes, so 'A' (65) is the last glyph present and 'B' the first one absent.
    Bytes f(66 * 70, 1);  // codes 0..65
    BitmapFont font;
    ASSERT_EQ(font.load(f), kOk);
    EXPECT_TRUE(font.ink('A', 3, 3));
    EXPECT_FALSE(font.ink('B', 3, 3));
    EXPECT_TRUE(font.glyph('B').empty());
    EXPECT_EQ(font.glyph('A').size(), 70u);
}

TEST(BitmapFont, MalformedFilesAreRefusedAndTheOldFontKept) {
    BitmapFont font;
    ASSERT_EQ(font.load(Bytes(BitmapFont::kFullSize, 1)), kOk);
    // Zero, sizes that are not a multiple of 70, and a whole glyph too many. The refused data is
    // all zeros while the loaded font is all ones, so ink in 'A' shows the old glyphs survived.
    for (const std::size_t size : {std::size_t(0), std::size_t(69), std::size_t(71),
                                   BitmapFont::kFullSize - 1, BitmapFont::kFullSize + 70}) {
        std::string why;
        EXPECT_EQ(font.load(Bytes(size, 0), &why), kBadFont) << size;
        EXPECT_FALSE(why.empty()) << size;
        EXPECT_TRUE(font.ink('A', 0, 0)) << size;
    }
}

// The font the build generates, read as the program reads it.
struct GeneratedFont : ::testing::Test {
    void SetUp() override {
        std::ifstream in(ZK_FONT_FILE, std::ios::binary);
        ASSERT_TRUE(in) << ZK_FONT_FILE;
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        ASSERT_EQ(font.load(bytes), kOk);
    }
    int inkCount(std::uint8_t code) const {
        int n = 0;
        for (int r = 0; r < 10; ++r)
            for (int k = 0; k < 7; ++k) n += font.ink(code, k, r);
        return n;
    }
    std::uint8_t code(const char* utf8) const { return std::uint8_t(toCp1250(utf8)[0]); }
    Bytes bytes;
    BitmapFont font;
};

TEST_F(GeneratedFont, CoversEveryWindows1250Character) {
    EXPECT_EQ(bytes.size(), BitmapFont::kFullSize);
    for (int c = 0; c < 256; ++c) {
        const char32_t ch = cp1250ToUnicode(std::uint8_t(c));
        // Control codes, space, 0x7F, codes without a Unicode character and the no-break space
        // must be empty; the rest need some ink.
        const bool blank = c <= 0x20 || c == 0x7F || ch == 0 || ch == 0xA0;
        if (blank)
            EXPECT_EQ(inkCount(std::uint8_t(c)), 0) << std::hex << c;
        else
            EXPECT_GT(inkCount(std::uint8_t(c)), 0) << std::hex << c;
    }
}

TEST_F(GeneratedFont, PolishLettersDifferFromTheirBaseLetters) {
    const std::pair<const char*, const char*> pairs[] = {
        {"ą", "a"}, {"ć", "c"}, {"ę", "e"}, {"ł", "l"}, {"ń", "n"}, {"ó", "o"}, {"ś", "s"},
        {"ź", "z"}, {"ż", "z"}, {"ź", "ż"}, {"Ą", "A"}, {"Ć", "C"}, {"Ę", "E"}, {"Ł", "L"},
        {"Ń", "N"}, {"Ó", "O"}, {"Ś", "S"}, {"Ź", "Z"}, {"Ż", "Z"}, {"Ź", "Ż"},
    };
    for (const auto& [polish, base] : pairs) {
        const auto a = font.glyph(code(polish)), b = font.glyph(code(base));
        ASSERT_FALSE(a.empty());
        // This form of std::equal reads as many bytes from b as a holds, so it relies on both
        // glyphs being 70 bytes long.
        EXPECT_FALSE(std::equal(a.begin(), a.end(), b.begin())) << polish << " looks like " << base;
        // Allows the accented letter one pixel less than its base: with 20 in the base, 19 passes
        // and 18 fails.
        EXPECT_GT(inkCount(code(polish)), inkCount(code(base)) - 2) << polish;
    }
}

}  // namespace
}  // namespace zk::ui
