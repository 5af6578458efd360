#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skin_fixtures.h"
#include "ui/dispatch.h"
#include "ui/panel.h"

namespace zk::ui {
namespace {

using test::addItem;
using test::TestWindow;

// A panel with the sample list's geometry whose rows are given as texts; each row's colour is
// (index + 1, 0, 200) so the painted row tells which index it showed.
class ListPanel : public Panel {
public:
    explicit ListPanel(std::vector<std::string> rows) : rows_(std::move(rows)) {}
    std::string rowText(int index) const override { return rows_.at(std::size_t(index)); }
    void rowColour(int index, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) const override {
        red = std::uint8_t(index + 1);
        green = 0;
        blue = 200;
    }
    void pressRow(int index, int button) override { log.push_back("press " + std::to_string(index) + " " + std::to_string(button)); }
    void releaseRow(int index, int button) override { log.push_back("release " + std::to_string(index) + " " + std::to_string(button)); }
    void hover(int, int, int row) override { log.push_back("hover " + std::to_string(row)); }
    void acceptFile(int index, const std::string& path) override { log.push_back("file " + std::to_string(index) + " " + path); }
    int rowCount() const override { return int(rows_.size()); }
    int leftMargin() const override { return kSampleListRows.leftMargin; }
    int topMargin() const override { return kSampleListRows.topMargin; }
    int rowHeight() const override { return kSampleListRows.rowHeight; }
    int maxChars() const override { return kSampleListRows.maxChars; }
    int visibleRows() const override { return visible; }
    int visible = 16;
    std::vector<std::string> log;

private:
    std::vector<std::string> rows_;
};

// The panel's picture covers (10, 20) to (129, 359); its text area starts at (24, 38), the
// active area 6 pixels higher, at y 32.
struct PanelTest : ::testing::Test {
    PanelTest() {
        addItem(w.skin, "List", 10, 20, 120, 340, 0x101010);
        w.root.attach("List", panel);
    }
    TestWindow w;
    ListPanel panel{std::vector<std::string>(16, "x")};
};

TEST_F(PanelTest, RowsMapFromTheActiveArea) {
    struct Case {
        int x, y, row;
    };
    const Case cases[] = {
        {24, 32, 0},       {24, 31, -1},       {23, 32, -1},        {120, 32, 0},  // rx = rowWidth is inside
        {121, 32, -1},     {24, 50, 0},        {24, 51, 1},         {60, 38 + 19 * 15, 15},
        {24, 32 + 16 * 19, 16},  // the bottom edge is inside and maps one past the last row
        {24, 32 + 16 * 19 + 1, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(panel.rowUnder(c.x, c.y), c.row) << c.x << "," << c.y;
}

TEST_F(PanelTest, PressesAndReleasesGetTheRowFromTheFirstVisibleOne) {
    panel.setFirstVisibleRow(3);
    dispatchButton(w.root, 30, 52, false, 0);  // row 1 on screen
    dispatchButton(w.root, 30, 52, true, 0);
    dispatchButton(w.root, 12, 25, false, 1);  // on the frame, outside the rows
    dispatchButton(w.root, 400, 400, true, 1);  // released off the panel: cancelled
    EXPECT_EQ(panel.log, (std::vector<std::string>{"press 4 0", "release 4 0", "press -1 1", "release -1 -1"}));
}

TEST_F(PanelTest, HoverGivesTheOnScreenRow) {
    panel.setFirstVisibleRow(3);
    dispatchMove(w.root, 30, 52);
    dispatchMove(w.root, 12, 25);
    dispatchMove(w.root, 400, 400);
    EXPECT_EQ(panel.log, (std::vector<std::string>{"hover 1", "hover -1"}));
}

TEST_F(PanelTest, DroppedFilesFillConsecutiveRowsFromTheOneUnderThePointer) {
    const FileDrop drop{{"a.wav", "b.wav", "c.wav"}};
    panel.setFirstVisibleRow(2);
    // The drop point is where the window last saw the pointer, not the dispatch point.
    w.screen.setMousePosition(30, 32 + 19 * 14);
    EXPECT_TRUE(dispatchDrop(w.root, 12, 25, drop));
    EXPECT_EQ(panel.log, (std::vector<std::string>{"file 16 a.wav", "file 17 b.wav", "file 18 c.wav"}));
    panel.log.clear();
    w.screen.setMousePosition(12, 25);
    EXPECT_TRUE(dispatchDrop(w.root, 30, 52, drop));
    EXPECT_TRUE(panel.log.empty()) << "outside the rows";
}

TEST(Panel, PaintShowsThePictureAndTheVisibleRowsCut) {
    TestWindow w;
    // Every glyph has one ink pixel at its top-left; '>' has its ink at column 3, row 4.
    test::Bytes font(BitmapFont::kFullSize, 0);
    for (int c = 1; c < 256; ++c) font[std::size_t(c) * BitmapFont::kGlyphBytes] = 1;
    font['>' * BitmapFont::kGlyphBytes] = 0;
    font['>' * BitmapFont::kGlyphBytes + 4 * 7 + 3] = 1;
    ASSERT_EQ(w.screen.font().load(font), kOk);
    addItem(w.skin, "List", 10, 20, 120, 340, 0x101010);
    ListPanel panel{{"r0", "exactly-9", "twelve-chars", "r3", "r4"}};
    panel.visible = 3;
    panel.setFirstVisibleRow(1);
    w.root.attach("List", panel);
    panel.redraw();
    const auto colourOf = [](int index) { return rgb(std::uint8_t(index + 1), 0, 200); };
    const auto inkCount = [&](int row) {
        int n = 0;
        for (int x = 0; x < kScreenWidth; ++x)
            for (int y = 38 + row * 19; y < 38 + row * 19 + 10; ++y) n += w.screen.pixel(x, y) == colourOf(row + 1);
        return n;
    };
    EXPECT_EQ(w.screen.pixel(10, 20), 0x101010u) << "the picture first";
    // Row k of the screen shows index first visible + k at (24, 38 + 19k).
    EXPECT_EQ(w.screen.pixel(24, 38), colourOf(1));
    EXPECT_EQ(inkCount(0), 9) << "nine characters fit";
    EXPECT_EQ(inkCount(1), 10) << "nine characters and '>'";
    EXPECT_EQ(w.screen.pixel(24 + 9 * 7 + 3, 38 + 19 + 4), colourOf(2));
    EXPECT_EQ(w.screen.pixel(24 + 9 * 7, 38 + 19), 0x101010u) << "the tenth character is cut";
    EXPECT_EQ(inkCount(2), 2);
    EXPECT_EQ(inkCount(3), 0) << "only the visible rows";
    // Rows stop at rowCount as well.
    panel.visible = 16;
    panel.setFirstVisibleRow(4);
    panel.redraw();
    EXPECT_EQ(w.screen.pixel(24, 38), colourOf(4));
    EXPECT_EQ(w.screen.pixel(24, 38 + 19), 0x101010u);
}

}  // namespace
}  // namespace zk::ui
