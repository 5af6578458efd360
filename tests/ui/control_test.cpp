/*
 * Exercises the Control tree on a test window whose skin items are made up by each test. Attaching
 * binds a control to a named item, which supplies its size, its position relative to the container
 * and its pictures. Painting and hit testing then depend on that link, on the chosen variant and
 * frame, and on visibility. The tests read results back from the screen pixels, the window's list
 * of rectangles and a paint log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skin_fixtures.h"
#include "ui/control.h"

namespace zk::ui {
namespace {

using test::addItem;
using test::solidImage;
using test::TestWindow;

// Records its paint calls into a shared log.
class LoggingControl : public Control {
public:
    // Keeps a reference to the log, so the vector must outlive the control.
    LoggingControl(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    // Logs before drawing, so the order of names is the paint order; it then draws the current
    // variant and frame again.
    void paint() override {
        log_.push_back(name_);
        show(variant(), frame());
    }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

TEST(Control, AttachTakesTheElementsSizeAndPlacesItRelativeToTheContainer) {
    TestWindow w;
    SkinItem& groupItem = addItem(w.skin, "Group", 100, 50, 200, 100, 0x202020);
    // The larger picture in variant 1 is there to show that it does not affect the size, which
    // comes from the 12 x 8 picture.
    addItem(w.skin, "Button", 130, 70, 12, 8, 0x00FF00).variants[1][0] = solidImage(40, 40, 0xFF0000);
    // Declared after the window, so the controls are destroyed, and leave the tree, while the root
    // still exists.
    Control group, button;
    ASSERT_TRUE(w.root.attach("Group", group));
    ASSERT_TRUE(group.attach("Button", button));
    EXPECT_EQ(group.parent(), &w.root);
    EXPECT_EQ(button.parent(), &group);
    EXPECT_EQ(button.owner(), &w.owner);
    EXPECT_EQ(group.skinElement(), &groupItem);
    EXPECT_EQ(button.width(), 12) << "variant 0, image 1";
    EXPECT_EQ(button.height(), 8);
    // Positions are the item's minus the container's relative position.
    EXPECT_EQ(button.x(), 30);
    // 70 - 50 = 20, just as x is 130 - 100 = 30; adding the group's own position gives back the
    // skin coordinates.
    EXPECT_EQ(button.y(), 20);
    EXPECT_EQ(button.screenX(), 130);
    EXPECT_EQ(button.screenY(), 70);

    // Moving the group lays its children out again.
    group.setPosition(10, 5);
    // The button keeps its offset of (30, 20), so its screen position becomes 10 + 30 = 40 and 5 +
    // 20 = 25.
    EXPECT_EQ(button.screenX(), 40);
    EXPECT_EQ(button.screenY(), 25);
    int x = 0, y = 0;
    button.getScreenPosition(x, y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 25);
    button.getPosition(x, y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 20);
}

TEST(Control, AttachRefusesWhatCannotBeBound) {
    TestWindow w;
    addItem(w.skin, "Same", 5, 6, 4, 4, 0x111111);
    addItem(w.skin, "Same", 50, 60, 4, 4, 0x222222);
    Control first, missing, twice, self;
    ASSERT_TRUE(w.root.attach("Same", first));
    EXPECT_EQ(first.x(), 5) << "the first item of a name wins";
    EXPECT_FALSE(w.root.attach("Nowhere", missing));
    // A refused attach leaves the control without a parent.
    EXPECT_EQ(missing.parent(), nullptr);
    EXPECT_FALSE(w.root.attach("Same", first)) << "already attached";
    EXPECT_FALSE(first.attach("Same", w.root)) << "would contain itself";
    EXPECT_FALSE(first.attachPlain(first));
    Control orphanContainer;
    EXPECT_FALSE(orphanContainer.attach("Same", twice)) << "a container outside the tree has no skin";

    // A detached control is never drawn or hit.
    missing.show(0, 0);
    EXPECT_TRUE(w.window.rects.empty());
    EXPECT_FALSE(missing.hitTest(0, 0));
}

TEST(Control, AContainerHoldsAtMost256Children) {
    TestWindow w;
    addItem(w.skin, "Item", 1, 1, 2, 2, 0x010101);
    // Sized up front so that the controls never move in memory while the tree refers to them.
    std::vector<Control> children(257);
    for (int i = 0; i < 255; ++i) ASSERT_TRUE(w.root.attach("Item", children[std::size_t(i)]));
    // A plain control takes one of the 256 places too: 255 + 1 fills the container, and both ways
    // of attaching then fail.
    ASSERT_TRUE(w.root.attachPlain(children[255]));
    EXPECT_FALSE(w.root.attach("Item", children[256]));
    EXPECT_FALSE(w.root.attachPlain(children[256]));
    EXPECT_EQ(w.root.children().size(), 256u);
    EXPECT_EQ(children[256].parent(), nullptr);
}

TEST(Control, PlainControlsSitAtTheirContainersOrigin) {
    TestWindow w;
    addItem(w.skin, "Group", 100, 50, 10, 10, 0x202020);
    addItem(w.skin, "Key", 130, 70, 5, 5, 0x00FF00);
    Control group, plain, key;
    w.root.attach("Group", group);
    ASSERT_TRUE(group.attachPlain(plain));
    ASSERT_TRUE(plain.attach("Key", key));
    EXPECT_EQ(plain.screenX(), 100);
    EXPECT_EQ(plain.width(), 0);
    EXPECT_EQ(plain.skinElement(), nullptr);
    // Without a skin item there is no picture to hit, even at the control's own origin.
    EXPECT_FALSE(plain.hitTest(100, 50));
    // The item's position is relative to the plain group, which sits at (0, 0) in the group.
    EXPECT_EQ(key.screenX(), 230);
    // 50 + 0 + 70 = 120. The item's full position is added to the group's, because the plain
    // control between them contributes zero.
    EXPECT_EQ(key.screenY(), 120);
}

TEST(Control, ShowDrawsTheChosenImageAndHitTestFollowsIt) {
    TestWindow w;
    SkinItem& item = addItem(w.skin, "B", 10, 20, 4, 3, 0x00FF00);
    // The last two arguments place the transparent pixel at (1, 1) in the picture, which is (11,
    // 21) on the screen.
    item.variants[0][1] = solidImage(4, 3, 0x0000FF, 1, 1);  // down, with a transparent pixel
    item.variants[2][0] = solidImage(2, 2, 0xFF0000);        // variant 2 has no image 2
    Control b;
    w.root.attach("B", b);
    b.show(0, 1);
    EXPECT_EQ(b.variant(), 0);
    EXPECT_EQ(b.frame(), 1);
    EXPECT_EQ(w.screen.pixel(10, 20), 0x0000FFu);
    EXPECT_EQ(w.screen.pixel(11, 21), 0u) << "transparent";
    // Right and bottom are exclusive: 10 + 4 = 14 and 20 + 3 = 23. The rectangle covers the whole
    // picture, transparent pixel included.
    EXPECT_EQ(w.window.rects, (std::vector<Rect>{{10, 20, 14, 23}}));
    struct Case {
        int x, y;
        bool hit;
    };
    // The first two points are opposite corners inside the picture, the third is the transparent
    // pixel, and the last three lie one pixel beyond the right, left and bottom edges.
    for (const Case c : {Case{10, 20, true}, Case{13, 22, true}, Case{11, 21, false}, Case{14, 22, false},
                         Case{9, 20, false}, Case{10, 23, false}})
        EXPECT_EQ(b.hitTest(c.x, c.y), c.hit) << c.x << "," << c.y;

    // Frame 1 of variant 2 is empty: nothing drawn, nothing hit.
    w.window.rects.clear();
    b.show(2, 1);
    EXPECT_TRUE(w.window.rects.empty());
    EXPECT_FALSE(b.hitTest(10, 20));
    b.show(2, 0);
    // The point that was transparent in the earlier picture is solid in this one, so the hit test
    // follows what show() last chose.
    EXPECT_TRUE(b.hitTest(11, 21));
    EXPECT_FALSE(b.hitTest(12, 20)) << "the variant's own picture is 2 x 2";
    b.show(400, 0);  // no such variant: nothing, and never a crash
    EXPECT_FALSE(b.hitTest(10, 20));
}

TEST(Control, RedrawPaintsParentsBeforeChildrenAndSkipsHiddenSubtrees) {
    TestWindow w;
    addItem(w.skin, "Group", 0, 0, 20, 20, 0x111111);
    addItem(w.skin, "Early", 5, 5, 6, 6, 0x00FF00);
    addItem(w.skin, "Late", 8, 8, 6, 6, 0xFF0000);
    addItem(w.skin, "Hidden", 0, 0, 4, 4, 0x0000FF);
    addItem(w.skin, "Inner", 1, 1, 2, 2, 0xFFFF00);
    std::vector<std::string> log;
    LoggingControl group(log, "Group"), early(log, "Early"), late(log, "Late"), hidden(log, "Hidden"),
        inner(log, "Inner");
    w.root.attach("Group", group);
    group.attach("Early", early);
    group.attach("Late", late);
    group.attach("Hidden", hidden);
    // Inner stays visible itself; its absence from the log shows that a hidden parent stops the
    // walk before its children.
    hidden.attach("Inner", inner);
    hidden.setVisible(false);
    w.root.redraw();
    EXPECT_EQ(log, (std::vector<std::string>{"Group", "Early", "Late"}));
    // Early covers 5..10 and Late 8..13 on both axes, so (9, 9) lies in both, while (6, 6) lies
    // only in Early.
    EXPECT_EQ(w.screen.pixel(9, 9), 0xFF0000u) << "the later child covers the earlier";
    EXPECT_EQ(w.screen.pixel(6, 6), 0x00FF00u);
    EXPECT_EQ(w.screen.pixel(1, 1), 0x111111u);
    // Hiding does not erase: what a hidden control drew stays until something covers it.
    hidden.setVisible(true);
    hidden.redraw();
    hidden.setVisible(false);
    EXPECT_EQ(w.screen.pixel(0, 0), 0x0000FFu);
    // Drops the entries that hidden.redraw() just added, so the next check sees only the group's
    // repaint.
    log.clear();
    group.redraw();
    EXPECT_EQ(log, (std::vector<std::string>{"Group", "Early", "Late"}));
    // The group's own picture is painted first and covers what Hidden had left at the corner.
    EXPECT_EQ(w.screen.pixel(0, 0), 0x111111u);
    group.setVisible(false);
    w.root.redraw();
    // Still the three entries from the previous redraw: nothing under the hidden group was
    // painted.
    EXPECT_EQ(log.size(), 3u);
}

TEST(Control, LeavingTheTreeUnlinksBothWays) {
    TestWindow w;
    addItem(w.skin, "A", 0, 0, 2, 2, 0x010101);
    // Lives outside the block so that it outlasts its container.
    Control a;
    {
        Control temporary;
        w.root.attachPlain(temporary);
        ASSERT_TRUE(temporary.attach("A", a));
        EXPECT_EQ(w.root.children().size(), 1u);
    }
    // Destroying the container removed it from the root's list and cleared the parent of its
    // child, so neither side keeps a pointer to a dead control.
    EXPECT_TRUE(w.root.children().empty());
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_TRUE(w.root.attach("A", a)) << "free to be attached again";
}

TEST(Control, BaseDropGivesTheFirstFileToAcceptFile) {
    // Overrides only acceptFile(), so the dropFiles() under test is the base one. An entry is the
    // index followed by the path, hence "0/music/a.wav".
    struct Taker : Control {
        void acceptFile(int index, const std::string& path) override { taken.push_back(std::to_string(index) + path); }
        std::vector<std::string> taken;
    } taker;
    // An empty drop must not reach acceptFile() at all.
    taker.dropFiles({});
    EXPECT_TRUE(taker.taken.empty());
    taker.dropFiles({{"/music/a.wav", "/music/b.wav"}});
    EXPECT_EQ(taker.taken, (std::vector<std::string>{"0/music/a.wav"}));
}

}  // namespace
}  // namespace zk::ui
