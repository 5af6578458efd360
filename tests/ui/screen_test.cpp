/*
 * Draws on a 640 x 480 software surface and checks two things after each call: which pixels
 * changed and which rectangles the window was told to repaint. Most tests are tables of cases that
 * call SetUp() again to get a black surface, clear the recorded rectangles, draw once and compare.
 * The tables lean on edges, empty sizes and coordinates near the limits of int, where a plain x +
 * w would overflow. Lines are also compared with a slow reference routine, and the text tests add
 * a font with a few glyphs whose ink is easy to count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "base/result_code.h"
#include "ui/cp1250.h"
#include "ui/screen.h"
#include "ui_fixtures.h"

namespace zk::ui {
namespace {

using test::RecordingWindow;

// Both colours differ from each other and from the black that init leaves, so counting a colour
// finds just the pixels that were painted or left alone.
constexpr std::uint32_t kPaint = 0x123456;
constexpr std::uint32_t kBack = 0x0A0B0C;

struct ScreenTest : ::testing::Test {
    // Tests also call this between cases: a second init turns the surface black again. It does not
    // empty window.rects, so the cases do that themselves.
    void SetUp() override { ASSERT_EQ(screen.init(&window), kOk); }
    // Compares whole 32-bit values, so a stray fourth byte makes a pixel count as a different
    // colour.
    std::size_t countOf(std::uint32_t v) const {
        return std::size_t(std::count(screen.pixels(), screen.pixels() + kScreenWidth * kScreenHeight, v));
    }
    // Every surface pixel of colour v.
    std::set<std::pair<int, int>> pixelsOf(std::uint32_t v) const {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                if (screen.pixel(x, y) == v) out.insert({x, y});
        return out;
    }
    // Whether exactly the pixels of `r` have colour v.
    ::testing::AssertionResult onlyIn(std::uint32_t v, const Rect& r) const {
        // Equal counts plus a match at each pixel of r leave no room for a painted pixel outside
        // it. The rectangle must already be clipped to the surface; an empty one demands that the
        // colour is absent.
        const std::size_t area = r.empty() ? 0 : std::size_t(r.width()) * r.height();
        if (countOf(v) != area)
            return ::testing::AssertionFailure() << countOf(v) << " pixels of the colour, expected " << area;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (screen.pixel(x, y) != v)
                    return ::testing::AssertionFailure() << "missing at " << x << "," << y;
        return ::testing::AssertionSuccess();
    }
    RecordingWindow window;
    Screen screen;
};

// A Sprite from top-down rows of 0x00RRGGBB values.
SkinImage imageOf(std::vector<std::vector<std::uint32_t>> rows, int xOffset = 0, int yOffset = 0) {
    Sprite s;
    s.height = std::uint16_t(rows.size());
    // The first row sets the width, so there must be at least one row and the rows must be equally
    // long.
    s.width = std::uint16_t(rows[0].size());
    s.xOffset = std::uint16_t(xOffset);
    s.yOffset = std::uint16_t(yOffset);
    // Sprite pixels are stored bottom row first, so the rows go in backwards: {{a, 0, b}, {c, c,
    // 0}} is stored as c, c, 0, a, 0, b.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        s.pixels.insert(s.pixels.end(), row->begin(), row->end());
    return makeSkinImage(std::move(s));
}

TEST_F(ScreenTest, SurfaceIsBottomUpBlueGreenRedZero) {
    EXPECT_TRUE(countOf(0) == std::size_t(kScreenWidth) * kScreenHeight) << "starts black";
    screen.fillRect(0, 0, 1, 1, 0x112233);
    screen.fillRect(639, 479, 1, 1, 0x445566);
    screen.fillRect(7, 3, 1, 1, 0x778899);
    const std::uint32_t* p = screen.pixels();
    // Pixel (x, y) sits at index (479 - y) * 640 + x. The top-left corner therefore starts the
    // last stored row, (639, 479) has index 639, and (7, 3) has 476 * 640 + 7 = 304647.
    EXPECT_EQ(p[479 * 640], 0x112233u);
    EXPECT_EQ(p[639], 0x445566u);
    EXPECT_EQ(p[(479 - 3) * 640 + 7], 0x778899u);
    std::uint8_t bytes[4];
    // The byte order is checked apart from the value: 0x00112233 lies in memory as 33 22 11 00
    // only on a little-endian machine, so this test assumes one.
    std::memcpy(bytes, &p[479 * 640], 4);
    EXPECT_EQ(bytes[0], 0x33);  // blue
    EXPECT_EQ(bytes[1], 0x22);  // green
    EXPECT_EQ(bytes[2], 0x11);  // red
    EXPECT_EQ(bytes[3], 0x00);
}

TEST(Screen, DrawingBeforeInitDoesNothing) {
    Screen screen;
    RecordingWindow window;
    // The window is set without init, so there is somewhere to report to but no surface; the draw
    // calls must return before they do either.
    screen.setWindow(&window);
    screen.fillRect(0, 0, 10, 10, kPaint);
    screen.drawVLine(1, 1, 5, kPaint);
    screen.drawLine(0, 0, 9, 9, kPaint);
    screen.drawSprite(imageOf({{kPaint}}), 0, 0);
    EXPECT_TRUE(window.rects.empty());
}

TEST_F(ScreenTest, FillRectClipsAtEveryEdge) {
    struct Case {
        int x, y, w, h;
        Rect drawn;
    };
    // Rectangles are left, top, right, bottom with the last two exclusive. For x = -3 and w = 5
    // the columns are -3 to 1, of which 0 and 1 remain, hence {0, 0, 2, 2}. INT_MIN + INT_MAX is
    // -1, still left of the surface, while INT_MAX + INT_MAX does not fit an int.
    const Case cases[] = {
        {10, 20, 5, 3, {10, 20, 15, 23}},
        {-3, 0, 5, 2, {0, 0, 2, 2}},
        {639, 0, 1, 1, {639, 0, 640, 1}},
        {638, 5, 10, 1, {638, 5, 640, 6}},
        {0, 478, 2, 10, {0, 478, 2, 480}},
        {3, -4, 2, 6, {3, 0, 5, 2}},
        {-10, -10, 700, 500, {0, 0, 640, 480}},
        {640, 0, 5, 5, {}},
        {0, 480, 5, 5, {}},
        {-5, 0, 5, 5, {}},
        {0, -5, 3, 5, {}},
        {4, 4, 0, 5, {}},
        {4, 4, -3, 5, {}},
        {INT_MIN, 0, INT_MAX, 1, {}},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX, {}},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        window.rects.clear();
        screen.fillRect(c.x, c.y, c.w, c.h, kPaint);
        const std::string label = std::to_string(c.x) + "," + std::to_string(c.y) + " " +
                                  std::to_string(c.w) + "x" + std::to_string(c.h);
        EXPECT_TRUE(onlyIn(kPaint, c.drawn)) << label;
        // The window gets the clipped rectangle, and none at all when nothing was drawn.
        if (c.drawn.empty())
            EXPECT_TRUE(window.rects.empty()) << label;
        else
            EXPECT_EQ(window.rects, std::vector<Rect>{c.drawn}) << label;
    }
}

TEST_F(ScreenTest, ColumnsClipAtTopAndBottomAndSkipOutsideColumns) {
    struct Case {
        int x, y, h;
        Rect drawn;
    };
    // The last case starts at row 100 with a height of INT_MAX, so y + h overflows an int; the
    // column must still be cut at row 480 and not vanish.
    const Case cases[] = {
        {5, 10, 3, {5, 10, 6, 13}},
        {5, -2, 5, {5, 0, 6, 3}},
        {639, 477, 10, {639, 477, 640, 480}},
        {0, 0, 480, {0, 0, 1, 480}},
        {-1, 0, 5, {}},
        {640, 0, 5, {}},
        {5, 480, 3, {}},
        {5, -5, 5, {}},
        {5, 0, 0, {}},
        {5, INT_MIN, INT_MAX, {}},
        {5, 100, INT_MAX, {5, 100, 6, 480}},
    };
    for (const Case& c : cases) {
        const std::string label =
            std::to_string(c.x) + "," + std::to_string(c.y) + " h " + std::to_string(c.h);
        SetUp();
        window.rects.clear();
        screen.drawVLine(c.x, c.y, c.h, kPaint);
        EXPECT_TRUE(onlyIn(kPaint, c.drawn)) << "line " << label;
        EXPECT_EQ(window.rects, c.drawn.empty() ? std::vector<Rect>{} : std::vector<Rect>{c.drawn}) << label;

        // Inverting complements the colour bits and keeps the fourth byte 0.
        SetUp();
        // A background with three different bytes shows a channel that was missed or swapped,
        // which black could not.
        screen.fillRect(0, 0, kScreenWidth, kScreenHeight, kBack);
        window.rects.clear();
        screen.invertVLine(c.x, c.y, c.h);
        // 0x0A0B0C becomes 0xF5F4F3. Had the fourth byte been flipped too, the 32-bit comparison
        // would find no match.
        EXPECT_TRUE(onlyIn(kBack ^ 0xFFFFFF, c.drawn)) << "invert " << label;
        EXPECT_EQ(window.rects, c.drawn.empty() ? std::vector<Rect>{} : std::vector<Rect>{c.drawn}) << label;
        screen.invertVLine(c.x, c.y, c.h);
        // Inverting again must restore the column exactly, so the same call both draws and removes
        // a line.
        EXPECT_EQ(countOf(kBack), std::size_t(kScreenWidth) * kScreenHeight) << "twice " << label;
    }
}

TEST_F(ScreenTest, GradientColumnsTakeConsecutiveTableEntries) {
    // Fixes a few entries of both tables; 16 is the last index, so a table has 17 colours.
    EXPECT_EQ(Screen::kGradientTables[0][0], rgb(28, 22, 0));
    EXPECT_EQ(Screen::kGradientTables[0][4], rgb(255, 205, 0));
    EXPECT_EQ(Screen::kGradientTables[0][16], rgb(42, 32, 0));
    EXPECT_EQ(Screen::kGradientTables[1][0], rgb(9, 7, 0));
    EXPECT_EQ(Screen::kGradientTables[1][14], rgb(22, 27, 0));
    EXPECT_EQ(Screen::kGradientTables[1][16], rgb(14, 10, 0));

    struct Case {
        int x, y, h, start, table;
        // Pairs of a screen row and the table entry expected there.
        std::vector<std::pair<int, int>> rowEntry;
        Rect rect;
    };
    // The entry for a row is start + row - y: with y = 10 and start = 5, row 12 shows entry 7.
    // With y = -2 and start = 0, row 0 shows entry 2.
    const Case cases[] = {
        {3, 10, 17, 0, 0, {{10, 0}, {18, 8}, {26, 16}}, {3, 10, 4, 27}},
        {3, 10, 3, 5, 1, {{10, 5}, {11, 6}, {12, 7}}, {3, 10, 4, 13}},
        // Cut at the top: the rows that remain keep the entries they would have had.
        {3, -2, 5, 0, 0, {{0, 2}, {1, 3}, {2, 4}}, {3, 0, 4, 3}},
        {3, 478, 5, 0, 1, {{478, 0}, {479, 1}}, {3, 478, 4, 480}},
    };
    for (const Case& c : cases) {
        SetUp();
        screen.fillRect(0, 0, kScreenWidth, kScreenHeight, kBack);
        window.rects.clear();
        screen.drawGradientColumn(c.x, c.y, c.h, c.start, c.table);
        for (const auto& [row, entry] : c.rowEntry)
            EXPECT_EQ(screen.pixel(c.x, row), Screen::kGradientTables[c.table][entry])
                << c.y << " row " << row;
        // The rectangle is one column wide, so its height is the number of pixels that may differ
        // from the background.
        EXPECT_EQ(countOf(kBack), std::size_t(kScreenWidth) * kScreenHeight - c.rect.height()) << c.y;
        EXPECT_EQ(window.rects, std::vector<Rect>{c.rect}) << c.y;
    }
}

TEST_F(ScreenTest, GradientEntriesBeyondTheTableAndUnknownTablesAreNotDrawn) {
    screen.fillRect(0, 0, kScreenWidth, kScreenHeight, kBack);
    // Four rows from entry 15: rows 0 and 1 take entries 15 and 16, rows 2 and 3 would need 17 and
    // 18 and keep the background.
    screen.drawGradientColumn(7, 0, 4, 15, 0);
    EXPECT_EQ(screen.pixel(7, 0), Screen::kGradientTables[0][15]);
    EXPECT_EQ(screen.pixel(7, 1), Screen::kGradientTables[0][16]);
    EXPECT_EQ(screen.pixel(7, 2), kBack);
    EXPECT_EQ(screen.pixel(7, 3), kBack);
    // A start of -1 skips row 0 but does not shift the rest: row 1 gets entry 0.
    screen.drawGradientColumn(8, 0, 3, -1, 1);
    EXPECT_EQ(screen.pixel(8, 0), kBack);
    EXPECT_EQ(screen.pixel(8, 1), Screen::kGradientTables[1][0]);
    // Tables 0 and 1 exist, so index 2 has to be refused before it is used to read.
    screen.drawGradientColumn(9, 0, 3, 0, 2);
    EXPECT_EQ(screen.pixel(9, 0), kBack);
}

// The stepping rule as written: error term from major / 2; before each major step, a move of
// the minor coordinate once it has reached the major distance; then the minor distance added.
std::set<std::pair<int, int>> ruleLine(int x1, int y1, int x2, int y2) {
    std::set<std::pair<int, int>> out;
    // Plain int arithmetic: the differences must fit an int, so the lines between INT_MIN and
    // INT_MAX cannot be checked with this function.
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
    // On equal distances x is the major axis, which decides the shape of a diagonal.
    const bool xMajor = dx >= dy;
    const int major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    // For (0, 0) to (4, 2) major is 4, minor 2 and err starts at 2. After the first pixel err is
    // 4, so y moves once (1, 0) is recorded and err drops to 0; the pixels are (0, 0), (1, 0), (2,
    // 1), (3, 1).
    int x = x1, y = y1, err = major / 2;
    // Runs major times, so the end point is left out and a line from a point to itself has no
    // pixels.
    for (int i = 0; i < major; ++i) {
        // Points off the surface are dropped but the stepping goes on, so clipping never changes
        // which pixels a line takes inside.
        if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight) out.insert({x, y});
        if (err >= major) {
            (xMajor ? y : x) += xMajor ? sy : sx;
            err -= major;
        }
        err += minor;
        (xMajor ? x : y) += xMajor ? sx : sy;
    }
    return out;
}

TEST_F(ScreenTest, LinesFollowTheSteppingRule) {
    using P = std::set<std::pair<int, int>>;
    struct Case {
        int x1, y1, x2, y2;
        P pixels;
    };
    // On the diagonal to (4, 4) err is 2, then 6, so y first moves after the second pixel and
    // stays one behind x: (1, 0), (2, 1), (3, 2).
    const Case cases[] = {
        {3, 3, 3, 3, {}},
        {0, 0, 5, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {5, 0, 0, 0, {{5, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}}},
        {0, 0, 4, 4, {{0, 0}, {1, 0}, {2, 1}, {3, 2}}},
        {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {0, 0, 1, 3, {{0, 0}, {0, 1}, {0, 2}}},
        {10, 10, 6, 8, {{10, 10}, {9, 10}, {8, 9}, {7, 9}}},
        {2, 9, 4, 1, {{2, 9}, {2, 8}, {2, 7}, {3, 6}, {3, 5}, {3, 4}, {3, 3}, {4, 2}}},
    };
    for (const Case& c : cases) {
        SetUp();
        window.rects.clear();
        screen.drawLine(c.x1, c.y1, c.x2, c.y2, kPaint);
        EXPECT_EQ(pixelsOf(kPaint), c.pixels) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
        // Checks ruleLine against the hand-written pixels as well, since the clipping test below
        // relies on it alone.
        EXPECT_EQ(pixelsOf(kPaint), ruleLine(c.x1, c.y1, c.x2, c.y2)) << c.x1 << "," << c.y1;
        // Unlike fillRect and drawVLine, drawLine reports no rectangle to the window.
        EXPECT_TRUE(window.rects.empty());
    }
}

TEST_F(ScreenTest, LinesCrossingTheEdgesKeepTheirOnSurfacePixels) {
    struct Case {
        int x1, y1, x2, y2;
    };
    // The last two lines of the table miss the surface completely, so their expected set is empty.
    // One line is listed in both directions, because swapping the ends can change the pixels.
    const Case cases[] = {
        {-100, 5, 700, 5},  {-50, -30, 700, 500}, {700, 500, -50, -30}, {320, -200, 300, 900},
        {-7, 470, 40, 497}, {600, 10, 660, 3},    {-20, -20, -1, -1},   {1000, 3, 2000, 7},
    };
    for (const Case& c : cases) {
        SetUp();
        screen.drawLine(c.x1, c.y1, c.x2, c.y2, kPaint);
        EXPECT_EQ(pixelsOf(kPaint), ruleLine(c.x1, c.y1, c.x2, c.y2))
            << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
    }
    // Lines of absurd length still only visit the surface.
    SetUp();
    screen.drawLine(INT_MIN, INT_MIN, INT_MAX, INT_MAX, kPaint);
    screen.drawLine(INT_MAX, 240, INT_MIN, 240, kPaint);
    // The diagonal leaves 480 pixels, one in each row, and the horizontal line fills the 640 of
    // row 240. They share one pixel, which gives 1119.
    EXPECT_EQ(countOf(kPaint), 640u + 480u - 1u);
}

TEST_F(ScreenTest, SpritesSkipBlackAndInvalidateTheirWholeBox) {
    const std::uint32_t a = 0x0000FF, b = 0x00FF00, c = 0xFF0000;  // pure blue is opaque
    screen.fillRect(0, 0, kScreenWidth, kScreenHeight, kBack);
    window.rects.clear();
    // The image's own offset is added to the position: (10, 20) plus (5, 2) puts the top-left
    // pixel at (15, 22). Four of the six pixels are not black, and the box of 3 x 2 is reported
    // whole.
    screen.drawSprite(imageOf({{a, 0, b}, {c, c, 0}}, 5, 2), 10, 20);
    EXPECT_EQ(screen.pixel(15, 22), a);
    EXPECT_EQ(screen.pixel(16, 22), kBack);
    EXPECT_EQ(screen.pixel(17, 22), b);
    EXPECT_EQ(screen.pixel(15, 23), c);
    EXPECT_EQ(screen.pixel(16, 23), c);
    EXPECT_EQ(screen.pixel(17, 23), kBack);
    EXPECT_EQ(countOf(kBack), std::size_t(kScreenWidth) * kScreenHeight - 4);
    EXPECT_EQ(window.rects, (std::vector<Rect>{{15, 22, 18, 24}}));

    window.rects.clear();
    screen.drawSprite(imageOf({{0, 0}, {0, 0}}), 100, 100);
    EXPECT_EQ(window.rects, (std::vector<Rect>{{100, 100, 102, 102}})) << "all black still invalidates";
    window.rects.clear();
    screen.drawSprite(SkinImage{}, 0, 0);
    EXPECT_TRUE(window.rects.empty()) << "no Sprite";
}

TEST_F(ScreenTest, SpritesAreClippedOnEveryEdge) {
    // A 4×3 sprite of distinct colours, its top-left at (x, y).
    std::vector<std::vector<std::uint32_t>> rows(3, std::vector<std::uint32_t>(4));
    // Row and column are readable in the colour, as in 0x100023 for row 2, column 3. None is
    // black, so no pixel of the sprite is skipped and countOf(0) below counts untouched surface.
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 4; ++k) rows[r][k] = 0x100000u + std::uint32_t(r * 16 + k);
    const SkinImage image = imageOf(rows);
    struct Case {
        int x, y;
        bool drawn;
    };
    const Case cases[] = {
        {0, 0, true},          {-2, 5, true},       {638, 5, true},
        {5, -2, true},         {5, 478, true},      {-3, -2, true},
        {639, 479, true},      {-3, 477, true},     {-4, 5, false},
        {640, 5, false},       {5, -3, false},      {5, 480, false},
        {-1000, -1000, false}, {INT_MAX, 0, false}, {INT_MIN, INT_MIN, false},
    };
    for (const Case& c : cases) {
        SetUp();
        window.rects.clear();
        screen.drawSprite(image, c.x, c.y);
        std::size_t expected = 0;
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 4; ++k) {
                // Wider than int because the table holds INT_MAX, where c.x + k would overflow.
                const long long px = (long long)c.x + k, py = (long long)c.y + r;
                if (px < 0 || px >= kScreenWidth || py < 0 || py >= kScreenHeight) continue;
                ++expected;
                EXPECT_EQ(screen.pixel(int(px), int(py)), rows[r][k])
                    << c.x << "," << c.y << " at " << k << "," << r;
            }
        EXPECT_EQ(countOf(0), std::size_t(kScreenWidth) * kScreenHeight - expected) << c.x << "," << c.y;
        // Sprites report their box unclipped, unlike fillRect: at (-2, 5) it is {-2, 5, 2, 8}.
        // With no pixel on the surface nothing is reported. The sums c.x + 4 and c.y + 3 are
        // evaluated only for drawn cases, so the INT_MAX row cannot overflow here.
        if (c.drawn)
            EXPECT_EQ(window.rects, (std::vector<Rect>{{c.x, c.y, c.x + 4, c.y + 3}})) << c.x << "," << c.y;
        else
            EXPECT_TRUE(window.rects.empty()) << c.x << "," << c.y;
    }
}

TEST_F(ScreenTest, HalfASpriteOffTheLeftEdgeShowsItsRightHalfAtColumnZero) {
    screen.fillRect(0, 0, kScreenWidth, kScreenHeight, kBack);
    // Screen column 0 takes source column 2. If clipping moved only the start and not the source,
    // colour 1 would show there.
    screen.drawSprite(imageOf({{1, 2, 3, 4}}), -2, 7);
    EXPECT_EQ(screen.pixel(0, 7), 3u);
    EXPECT_EQ(screen.pixel(1, 7), 4u);
    EXPECT_EQ(screen.pixel(2, 7), kBack);
}

TEST(HitTestImage, OnlyNonBlackPixelsOfTheBoxAreHit) {
    // With offsets 5 and 2 the box covers columns 5 to 7 and rows 2 to 3; points are given in the
    // same coordinates, offset included.
    const SkinImage image = imageOf({{0x0000FF, 0, 7}, {1, 1, 1}}, 5, 2);
    struct Case {
        int x, y;
        bool hit;
    };
    // (6, 2) is inside the box but black, so it is a miss. For INT_MIN, subtracting the offset
    // would leave the range of int.
    const Case cases[] = {
        {5, 2, true},        {6, 2, false}, {7, 2, true},  {7, 3, true},  {4, 2, false},
        {8, 2, false},       {5, 1, false}, {5, 4, false}, {0, 0, false}, {INT_MIN, INT_MIN, false},
        {INT_MAX, 3, false},
    };
    for (const Case& c : cases) EXPECT_EQ(hitTestImage(image, c.x, c.y), c.hit) << c.x << "," << c.y;
    EXPECT_FALSE(hitTestImage(SkinImage{}, 5, 2));
}

TEST_F(ScreenTest, PresentHandsOverTheClippedBand) {
    struct Target : PresentTarget {
        void showBand(const SurfaceBand& b) override { bands.push_back(b); }
        std::vector<SurfaceBand> bands;
    } target;
    // Gives each row its own colour, so a band that starts at the wrong row cannot match; the
    // single pixel at (12, 22) does the same for columns.
    for (int y = 0; y < kScreenHeight; ++y) screen.fillRect(0, y, kScreenWidth, 1, std::uint32_t(y) << 8);
    screen.fillRect(12, 22, 1, 1, kPaint);

    screen.present({10, 20, 30, 25}, target);
    ASSERT_EQ(target.bands.size(), 1u);
    // Refers into the vector, and a later showBand may reallocate it, so band must not be used
    // after the next present.
    const SurfaceBand& band = target.bands[0];
    EXPECT_EQ(band.rect, (Rect{10, 20, 30, 25}));
    // The band points into the surface and holds no copy. Its bits start at column 0 of its lowest
    // row, here row 24, at (480 - 20 - 5) * 640 = 291200.
    EXPECT_EQ(band.bits, screen.pixels() + (480 - 20 - 5) * 640);
    // row(y) takes the screen row and the result is indexed by the screen column, not by the
    // distance from the band's left edge.
    for (int y = 20; y < 25; ++y)
        for (int x = 10; x < 30; ++x) EXPECT_EQ(band.row(y)[x], screen.pixel(x, y)) << x << "," << y;
    EXPECT_EQ(band.row(22)[12], kPaint);

    screen.present({-5, -5, 700, 500}, target);
    ASSERT_EQ(target.bands.size(), 2u);
    EXPECT_EQ(target.bands[1].rect, (Rect{0, 0, 640, 480}));
    EXPECT_EQ(target.bands[1].bits, screen.pixels());
    // A rectangle without width and one right of the surface must not reach the target, so the
    // count stays at 2.
    screen.present({5, 5, 5, 9}, target);
    screen.present({700, 0, 800, 10}, target);
    EXPECT_EQ(target.bands.size(), 2u);
}

struct TextTest : ScreenTest {
    void SetUp() override {
        // The base goes first, so the screen is initialised before its font is loaded. Calling
        // SetUp() inside a text test runs this version and repeats both steps.
        ScreenTest::SetUp();
        // A glyph with all 7 x 10 pixels set turns text into a solid block, which onlyIn can check
        // as a rectangle.
        const std::vector<std::string> full(10, "#######");
        ASSERT_EQ(screen.font().load(test::fontWith({
                      {'A',
                       {"#.....#", ".......", ".......", ".......", ".......", ".......", ".......",
                        ".......", ".......", "#.....#"}},
                      {'B', {".......", ".......", ".......", ".......", "...#..."}},
                      {'X', full},
                      {0xB9,
                       {".......", ".......", ".......", ".......", ".......", ".......", ".......",
                        ".......", ".......", "....#.."}},
                  })),
                  kOk);
    }
};

TEST_F(TextTest, GlyphsSitSevenPixelsApartFromTheTopLeft) {
    screen.drawPlainText(100, 50, 1, 2, 3, "AB");
    // A has ink in its four corners, so the set pins its full extent. B starts at 107 and has one
    // pixel at column 3, row 4, which lands on (110, 54).
    EXPECT_EQ(pixelsOf(0x010203),
              (std::set<std::pair<int, int>>{{100, 50}, {106, 50}, {100, 59}, {106, 59}, {110, 54}}));
    // drawPlainText leaves the window uninformed.
    EXPECT_TRUE(window.rects.empty());
}

TEST_F(TextTest, TwoCharactersCoverFourteenByTen) {
    screen.drawText(20, 30, 255, 0, 0, "%s", "XX");
    EXPECT_TRUE(onlyIn(0xFF0000, {20, 30, 34, 40}));
}

TEST_F(TextTest, CodeZeroEndsTheText) {
    // The explicit length of 3 carries the zero and the second X into the call; only the first X
    // may appear.
    screen.drawPlainText(0, 0, 9, 9, 9, std::string_view("X\0X", 3));
    EXPECT_TRUE(onlyIn(0x090909, {0, 0, 7, 10}));
}

TEST_F(TextTest, FormattedTextIsCutAt255Characters) {
    // From x = −1750 characters 250..254 land on columns 0..34; a 256th would start at 35.
    screen.drawText(-1750, 0, 9, 9, 9, "%s", std::string(300, 'X').c_str());
    EXPECT_TRUE(onlyIn(0x090909, {0, 0, 35, 10}));
    SetUp();
    // The plain call must cut at the same length as the formatted one.
    screen.drawPlainText(-1750, 0, 9, 9, 9, std::string(300, 'X'));
    EXPECT_TRUE(onlyIn(0x090909, {0, 0, 35, 10}));
}

TEST_F(TextTest, TextIsClippedAtTheEdges) {
    struct Case {
        int x, y;
        Rect visible;
    };
    // At (636, 475) four columns and five rows of the glyph are left. At (-3, -4) the first three
    // columns and four rows are cut, which leaves 4 x 6 pixels at the corner.
    const Case cases[] = {
        {636, 475, {636, 475, 640, 480}},
        {-3, -4, {0, 0, 4, 6}},
        {640, 0, {}},
        {0, 480, {}},
        {-7, 0, {}},
        {0, -10, {}},
        {INT_MIN, INT_MIN, {}},
        {INT_MAX, INT_MAX, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        screen.drawPlainText(c.x, c.y, 9, 9, 9, "X");
        EXPECT_TRUE(onlyIn(0x090909, c.visible)) << c.x << "," << c.y;
    }
}

TEST_F(TextTest, HighCodesIndexTheFontByWindows1250) {
    // The letter is converted to code 0xB9, whose glyph has its one pixel at column 4, row 9, so
    // (10, 10) gives (14, 19). Raw UTF-8 would be read as two codes instead.
    screen.drawPlainText(10, 10, 9, 9, 9, toCp1250("ą"));
    EXPECT_EQ(pixelsOf(0x090909), (std::set<std::pair<int, int>>{{14, 19}}));
}

TEST(Text, NothingIsDrawnWithoutAFont) {
    Screen screen;
    // A screen also starts without a window; this surface is ready, so only the absent font keeps
    // the text from being drawn.
    ASSERT_EQ(screen.init(nullptr), kOk);
    screen.drawPlainText(0, 0, 255, 255, 255, "AB");
    for (int x = 0; x < 20; ++x) EXPECT_EQ(screen.pixel(x, 0), 0u);
}

}  // namespace
}  // namespace zk::ui
