/*
 * Runs parseSkinScript over scripts written as strings, with bitmaps served from memory. NAME
 * starts an item, X and Y place it, BMP1 and BMP2 load its images, and VAR chooses the variant
 * they go to. The tests look at the filled table, the list of files asked for, and the report of
 * notes and errors. Bad lines are noted and skipped, whereas a bitmap that cannot be used stops
 * the load. The last test goes through loadSkin, which fetches the script itself.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "base/result_code.h"
#include "skin_fixtures.h"
#include "ui/skin_script.h"

namespace zk::ui {
namespace {

using test::boxBmp;
using test::bytesOf;
using test::MemoryData;

// The table and the report are shared by all parses of one test. Tests that parse in a loop rely
// on each call starting with an empty table and a new count of notes.
struct SkinScriptTest : ::testing::Test {
    void SetUp() override {
        // The map keys carry the data folder because the parser puts it in front of the bare names
        // in a script. This picture is 20 × 10 with a box of 3 × 4 at (5, 2), so its trimmed size
        // and its offsets differ from the picture's own size.
        data.files["data\\a.bmp"] = boxBmp(20, 10, 5, 2, 3, 4, 0x0000FF);
        data.files["data\\b.bmp"] = boxBmp(8, 8, 0, 0, 8, 8, 0x00FF00);
        data.files["data\\c.bmp"] = boxBmp(6, 5, 1, 1, 2, 2, 0xFF0000);
    }
    int parse(std::string_view script) { return parseSkinScript(bytesOf(script), data.reader(), table, &report); }
    // Indices start at zero, so BMP1 is frame 0 and BMP2 is frame 1. The item must exist, since
    // the result of find is used without a test.
    const SkinImage& image(std::string_view item, int variant, int frame) {
        return table.find(item)->image(variant, frame);
    }
    MemoryData data;
    SkinTable table;
    SkinLoadReport report;
};

TEST_F(SkinScriptTest, EveryKeyFillsTheCurrentItem) {
    ASSERT_EQ(parse("; the panel\n"
                    "\n"
                    "NAME: Play\n"
                    "X: 560\n"
                    "Y: -20\n"
                    "BMP1: a.bmp\n"
                    "BMP2: b.bmp\n"
                    "VAR: 2\n"
                    "BMP1: c.bmp\n"
                    "BMP2: NULL\n"),
              kOk);
    ASSERT_EQ(table.size(), 1u);
    const SkinItem& play = table[0];
    EXPECT_EQ(play.name, "Play");
    EXPECT_EQ(play.x, 560);
    EXPECT_EQ(play.y, -20);
    const SkinImage& up = play.image(0, 0);
    ASSERT_TRUE(up.sprite);
    // The size and offsets are those of the coloured box, not of the 20 × 10 file. Images before
    // the first VAR line go to variant 0.
    EXPECT_EQ(up.width, 3);
    EXPECT_EQ(up.height, 4);
    EXPECT_EQ(up.sprite->xOffset, 5);
    EXPECT_EQ(up.sprite->yOffset, 2);
    EXPECT_EQ(play.image(0, 1).width, 8);
    EXPECT_EQ(play.image(2, 0).width, 2);
    EXPECT_FALSE(play.image(2, 1).sprite);
    EXPECT_FALSE(play.image(1, 0).sprite);
    // Files are read in script order. NULL for BMP2 leaves the image empty without asking for a
    // file.
    EXPECT_EQ(data.reads, (std::vector<std::string>{"data\\a.bmp", "data\\b.bmp", "data\\c.bmp"}));
    EXPECT_EQ(report.noteCount, 0u);
    EXPECT_EQ(report.error, "");
}

TEST_F(SkinScriptTest, PositionsAreTruncatedTowardZero) {
    struct Case {
        const char* value;
        std::int32_t x;
        bool noted;
    };
    // A leading number is used even when text follows it, but the rest is noted: "12abc" gives 12
    // and "0x10" gives 0. Values too large for an int stop at its limits without a note. Where no
    // number can be read, the old value stays.
    const Case cases[] = {
        {"12.9", 12, false},     {"-3.7", -3, false},         {"-0.5", 0, false},         {"+7", 7, false},
        {"1e2", 100, false},     {".5", 0, false},            {"12abc", 12, true},        {"0x10", 0, true},
        {"1e40", INT_MAX, false}, {"-1e40", INT_MIN, false}, {"1e-400", 0, false},        {"inf", INT_MAX, false},
        {"abc", 77, true},       {"nan", 77, true},           {"+-3", 77, true},          {"-", 77, true},
    };
    for (const Case& c : cases) {
        // X is first set to 77 so that a refused value can be told from one read as 0. Y is not
        // set before, so a refused value leaves it at 0.
        ASSERT_EQ(parse(std::string("NAME: P\nX: 77\nX: ") + c.value + "\nY: " + c.value + "\n"), kOk) << c.value;
        EXPECT_EQ(table[0].x, c.x) << c.value;
        EXPECT_EQ(table[0].y, c.x == 77 ? 0 : c.x) << c.value;
        // The same text is given to X and to Y, so a noted value counts twice.
        EXPECT_EQ(report.noteCount, c.noted ? 2u : 0u) << c.value;
    }
}

// The variant belongs to the script's running state and not to the item. NAME does not reset it:
// One and Two both fill variant 3, and after "+1" Three begins in variant 1.
TEST_F(SkinScriptTest, TheVariantCarriesOverIntoLaterItems) {
    ASSERT_EQ(parse("VAR: 3\n"
                    "NAME: One\n"
                    "BMP1: a.bmp\n"
                    "NAME: Two\n"
                    "BMP1: b.bmp\n"
                    "VAR: +1\n"
                    "BMP2: c.bmp\n"
                    "NAME: Three\n"
                    "BMP1: a.bmp\n"
                    "VAR: 4.5\n"
                    "BMP2: a.bmp\n"),
              kOk);
    EXPECT_TRUE(image("One", 3, 0).sprite);
    EXPECT_TRUE(image("Two", 3, 0).sprite);
    EXPECT_TRUE(image("Two", 1, 1).sprite);
    EXPECT_FALSE(image("Two", 0, 0).sprite);
    EXPECT_TRUE(image("Three", 1, 0).sprite);
    EXPECT_TRUE(image("Three", 4, 1).sprite) << "read like %d: 4.5 is 4";
    // A file named twice is read once and shared.
    EXPECT_EQ(std::count(data.reads.begin(), data.reads.end(), "data\\a.bmp"), 1);
    // The two images hold the same sprite pointer, so the pixels exist once however many items
    // show them.
    EXPECT_EQ(image("One", 3, 0).sprite, image("Three", 1, 0).sprite);
}

TEST_F(SkinScriptTest, AVariantOutsideTheTableIgnoresItsBitmapsUntilTheNextValidOne) {
    for (const char* bad : {"96", "-1", "99999999999999999999999"}) {
        // The file missing.bmp is not in the data, so asking for it would end the load with an
        // error. The parse succeeds because bitmaps are skipped while the variant is out of range.
        ASSERT_EQ(parse(std::string("NAME: P\nVAR: 2\nVAR: ") + bad + "\nBMP1: missing.bmp\nVAR: 5\nBMP1: a.bmp\n"),
                  kOk)
            << bad;
        EXPECT_TRUE(image("P", 5, 0).sprite) << bad;
        // A bad number does not fall back to the variant set before it, so variant 2 stays empty.
        EXPECT_FALSE(image("P", 2, 0).sprite) << bad;
        // One note is for the VAR line and one for the bitmap it caused to be ignored.
        EXPECT_EQ(report.noteCount, 2u) << bad;
    }
    EXPECT_EQ(std::count(data.reads.begin(), data.reads.end(), "data\\missing.bmp"), 0);
    // A VAR: without a number keeps the variant it had.
    EXPECT_EQ(parse("NAME: P\nVAR: 2\nVAR: x\nBMP1: a.bmp\n"), kOk);
    EXPECT_TRUE(image("P", 2, 0).sprite);
}

TEST_F(SkinScriptTest, EveryReadLosesItsLastByte) {
    // "NAME: " is 6 bytes, and with 120 letters and the Z it comes to 127, exactly one full read.
    const std::string longName(120, 'n');
    struct Case {
        std::string script;
        std::string name;
        std::int32_t y;
    };
    // In the last case the text ends at the zero byte, which leaves "NAME: Ab", and the lost last
    // byte makes that "A". The explicit length of 17 keeps the bytes after the zero in the string.
    const Case cases[] = {
        {"NAME: Abc\nY: 9\n", "Abc", 9},
        {"NAME: Abc\r\nY: 9\r\n", "Abc", 9},
        {"NAME: Abc\nY: 95", "Abc", 9},  // the last line has no line feed: its digit goes
        {"  NAME:\tAbc  more words\nY: 9\n", "Abc", 9},
        // 127 bytes are one read: "Z" is dropped and what follows is a line of its own.
        {"NAME: " + longName + "ZY: 9\n", longName, 9},
        {std::string("NAME: Ab\0cd\nY: 9\n", 17), "A", 9},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(parse(c.script), kOk) << c.script;
        ASSERT_EQ(table.size(), 1u) << c.script;
        EXPECT_EQ(table[0].name, c.name) << c.script;
        EXPECT_EQ(table[0].y, c.y) << c.script;
    }
}

TEST_F(SkinScriptTest, BadLinesAreIgnoredAndNoted) {
    ASSERT_EQ(parse("X: 5\n"            // before the first item
                    "BMP1: missing.bmp\n"
                    "NAME: P\n"
                    "name: Q\n"          // keys are case-sensitive
                    "NAME:\n"            // no value
                    "Z: 3\n"
                    "X:\n"
                    "X 4\n"
                    "X: 6\n"
                    "\r\n"             // blank
                    ";X: 7\n"),
              kOk);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].name, "P");
    EXPECT_EQ(table[0].x, 6);
    EXPECT_TRUE(data.reads.empty());
    EXPECT_EQ(report.noteCount, 7u);
    ASSERT_EQ(report.notes.size(), 7u);
    EXPECT_EQ(report.notes[0].line, 1);
    EXPECT_EQ(report.notes[3].line, 5);
}

TEST_F(SkinScriptTest, TheTableHoldsAtMost512ItemsAndTheFirstOfANameIsFound) {
    std::string script = "NAME: Twice\nX: 1\nNAME: Twice\nX: 2\n";
    // Both items called Twice take a place, so numbering from 2 to 511 fills the table to exactly
    // 512.
    for (int i = 2; i < 512; ++i) script += "NAME: I" + std::to_string(i) + "\nX: " + std::to_string(i) + "\n";
    script += "NAME: Beyond\nX: 9999\nBMP1: a.bmp\n";
    ASSERT_EQ(parse(script), kOk);
    ASSERT_EQ(table.size(), 512u);
    EXPECT_EQ(table.find("Twice")->x, 1);
    EXPECT_EQ(table[511].name, "I511");
    // The X of the refused item must not land in the last accepted one, which would then hold
    // 9999.
    EXPECT_EQ(table[511].x, 511);
    EXPECT_EQ(table.find("Beyond"), nullptr);
    EXPECT_TRUE(data.reads.empty());
    // The refused NAME and the two lines that follow it are noted one by one.
    EXPECT_EQ(report.noteCount, 3u);
}

TEST_F(SkinScriptTest, AMissingOrUnusableBitmapEndsLoading) {
    // A box of no size leaves the picture black all over, which is a valid BMP with nothing to
    // show.
    data.files["data\\black.bmp"] = boxBmp(4, 4, 0, 0, 0, 0, 0);
    data.files["data\\junk.bmp"] = {'B', 'M', 1, 2, 3};
    struct Case {
        const char* file;
        int code;
    };
    // For BMP1 the word NULL is no special value: it is looked up as a file name and reported as
    // missing.
    for (const Case c : {Case{"missing.bmp", kDataFileMissing}, Case{"black.bmp", kBlankBitmap},
                         Case{"junk.bmp", kBadBitmap}, Case{"NULL", kDataFileMissing}}) {
        const std::string script =
            std::string("NAME: First\nBMP1: a.bmp\nNAME: Second\nBMP1: ") + c.file + "\nNAME: Third\n";
        EXPECT_EQ(parse(script), c.code) << c.file;
        EXPECT_EQ(report.code, c.code) << c.file;
        EXPECT_NE(report.error.find(std::string("data\\") + c.file), std::string::npos) << report.error;
        EXPECT_NE(report.error.find("line 4"), std::string::npos) << report.error;
        // Second is in the table because its NAME line came before the failure, and Third was
        // never reached. Items loaded earlier keep their images.
        ASSERT_EQ(table.size(), 2u) << c.file;
        EXPECT_TRUE(table[0].image(0, 0).sprite);
    }
}

TEST_F(SkinScriptTest, TheIdleCallbackRunsOncePerLine) {
    int calls = 0;
    // The four lines are a comment, a blank, a NAME and a last one without a line feed, so skipped
    // lines count too. The report may be null.
    ASSERT_EQ(parseSkinScript(bytesOf("; one\n\nNAME: P\nX: 1"), data.reader(), table, nullptr, [&] { ++calls; }), kOk);
    EXPECT_EQ(calls, 4);
}

TEST_F(SkinScriptTest, LoadSkinReadsTheScriptFromTheDataFiles) {
    // An old item shows that loadSkin empties the table even when the script cannot be read.
    table.add("Stale");
    EXPECT_EQ(loadSkin(data.reader(), table, &report), kDataFileMissing);
    EXPECT_TRUE(table.empty());
    EXPECT_NE(report.error.find("data\\script.txt"), std::string::npos);
    const std::string script = "NAME: P\nBMP1: a.bmp\n";
    data.files["data\\script.txt"].assign(script.begin(), script.end());
    EXPECT_EQ(loadSkin(data.reader(), table, &report), kOk);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_TRUE(table[0].image(0, 0).sprite);
}

}  // namespace
}  // namespace zk::ui
