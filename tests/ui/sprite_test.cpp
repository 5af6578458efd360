/*
 * Feeds BMP files built in memory to convertBitmap, which cuts a picture down to the box around
 * its non-black pixels and records where that box stood. The first tests check the box, the row
 * order and longer headers. The later ones check that a refused file returns its code, gives a
 * reason and leaves the target sprite as it was.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/result_code.h"
#include "ui/sprite.h"
#include "ui_fixtures.h"

namespace zk::ui {
namespace {

using test::bmpFile;
using test::Bytes;
using test::Picture;

TEST(ConvertBitmap, TrimsToTheBoxOfNonBlackPixels) {
    Picture p(20, 10);
    p.set(5, 2, 0x336699);
    Sprite s;
    ASSERT_EQ(convertBitmap(bmpFile(p), s), kOk);
    EXPECT_EQ(s.width, 1);
    EXPECT_EQ(s.height, 1);
    // The offsets count from the picture's top left corner, so the single pixel set at (5, 2)
    // gives back its own position.
    EXPECT_EQ(s.xOffset, 5);
    EXPECT_EQ(s.yOffset, 2);
    EXPECT_EQ(s.pixels, std::vector<std::uint32_t>{0x336699});
}

TEST(ConvertBitmap, KeepsRowsBottomUpAndPureBlueCounts) {
    // Width 5 pads every row by one byte; the box runs from the red to the blue pixel.
    Picture p(5, 4);
    p.set(1, 1, 0xFF0000);
    // This pixel alone sets the right edge of the box. If blue were not counted, the width would
    // be 2 instead of 3.
    p.set(3, 2, 0x0000FF);
    p.set(2, 2, 0x010000);
    Sprite s;
    ASSERT_EQ(convertBitmap(bmpFile(p), s), kOk);
    EXPECT_EQ(s.width, 3);
    EXPECT_EQ(s.height, 2);
    EXPECT_EQ(s.xOffset, 1);
    EXPECT_EQ(s.yOffset, 1);
    // The lower picture row comes first: black, 0x010000 and blue, then red and two black pixels.
    EXPECT_EQ(s.pixels, (std::vector<std::uint32_t>{0, 0x010000, 0x0000FF, 0xFF0000, 0, 0}));
    // Here rows count from the top, so at(0, 0) is entry 3 of the pixels and at(2, 1) is entry 2.
    EXPECT_EQ(s.at(0, 0), 0xFF0000u);
    EXPECT_EQ(s.at(2, 1), 0x0000FFu);
}

TEST(ConvertBitmap, AcceptsLongerInfoHeadersThroughThePixelOffset) {
    Picture p(3, 2);
    p.set(2, 0, 0x00FF00);
    Bytes f = bmpFile(p);
    // The filler is not zero, so reading pixels from byte 54 would find coloured ones in it and
    // give a different box.
    f.insert(f.begin() + 54, 84, 0xEE);  // a 124-byte header
    // The header has to agree with itself again: the file's new length, pixels at 54 + 84 = 138,
    // and a header size of 40 + 84 = 124.
    le::put32(&f[2], std::uint32_t(f.size()));
    le::put32(&f[10], 138);
    le::put32(&f[14], 124);
    Sprite s;
    ASSERT_EQ(convertBitmap(f, s), kOk);
    EXPECT_EQ(s.xOffset, 2);
    EXPECT_EQ(s.yOffset, 0);
    EXPECT_EQ(s.pixels, std::vector<std::uint32_t>{0x00FF00});
}

TEST(ConvertBitmap, AnAllBlackPictureIsRefused) {
    Sprite s;
    // A marker value: finding 77 afterwards shows that the refusal did not touch the sprite.
    s.width = 77;
    std::string why;
    EXPECT_EQ(convertBitmap(bmpFile(Picture(8, 8)), s, &why), kBlankBitmap);
    EXPECT_EQ(s.width, 77);
    EXPECT_FALSE(why.empty());
}

TEST(ConvertBitmap, RefusesFilesItCannotReadSafely) {
    Picture p(6, 4);
    p.set(1, 1, 0xFFFFFF);
    const Bytes good = bmpFile(p);
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
        const char* mention;
    };
    // Each case changes header fields or the length of a file of 134 bytes: 54 of header and 4
    // rows of 20. A width of 9 needs 4 × 28 = 112 pixel bytes where 80 exist. The huge size passes
    // the 16-bit limit but needs 196608 × 65535 bytes, more than 32 bits can hold.
    const Case cases[] = {
        {"8 bits per pixel", [](Bytes& f) { le::put16(&f[28], 8); }, "24-bit"},
        {"32 bits per pixel", [](Bytes& f) { le::put16(&f[28], 32); }, "24-bit"},
        {"compressed", [](Bytes& f) { le::put32(&f[30], 1); }, "compressed"},
        {"last byte missing", [](Bytes& f) { f.pop_back(); }, "bytes"},
        {"half the pixels missing",
         [](Bytes& f) {
             f.resize(f.size() / 2);
             // The length field is made to match the cut file of 67 bytes, so the refusal must
             // come from the pixels, with 13 bytes left of the 80 needed.
             le::put32(&f[2], std::uint32_t(f.size()));
         },
         "declares"},
        {"height lies", [](Bytes& f) { le::putI32(&f[22], 1000); }, "declares"},
        {"width lies", [](Bytes& f) { le::putI32(&f[18], 9); }, "declares"},
        {"huge size", [](Bytes& f) { le::putI32(&f[18], 65535), le::putI32(&f[22], 65535); }, "declares"},
        {"file size lies", [](Bytes& f) { le::put32(&f[2], std::uint32_t(f.size() + 1)); }, "declares"},
        {"pixels beyond the end", [](Bytes& f) { le::put32(&f[10], std::uint32_t(f.size() + 10)); },
         "offset"},
        {"pixels inside the header", [](Bytes& f) { le::put32(&f[10], 20); }, "offset"},
        {"top-down rows", [](Bytes& f) { le::putI32(&f[22], -4); }, "size"},
        {"zero width", [](Bytes& f) { le::putI32(&f[18], 0); }, "size"},
        {"wider than 16 bits", [](Bytes& f) { le::putI32(&f[18], 70000); }, "size"},
        {"short info header", [](Bytes& f) { le::put32(&f[14], 12); }, "header"},
        {"no signature", [](Bytes& f) { f[0] = 'X'; }, "BMP"},
        {"header cut", [](Bytes& f) { f.resize(40); }, "short"},
        {"empty", [](Bytes& f) { f.clear(); }, "short"},
    };
    for (const Case& c : cases) {
        Bytes f = good;
        c.damage(f);
        Sprite s;
        s.width = 77;
        std::string why;
        EXPECT_EQ(convertBitmap(f, s, &why), kBadBitmap) << c.name;
        EXPECT_EQ(s.width, 77) << c.name;
        // The reason must contain the word for this case, which shows that the intended check
        // refused the file and not some other one.
        EXPECT_NE(why.find(c.mention), std::string::npos) << c.name << ": " << why;
    }
}

}  // namespace
}  // namespace zk::ui
