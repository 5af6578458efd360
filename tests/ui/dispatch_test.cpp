/*
 * Drives presses, releases, moves and file drops through the dispatch functions on a small tree of
 * controls and compares what the controls received. The fixture's buttons write to one shared log,
 * so a test sees the order across controls as well as the events. Armed and pressed flags and the
 * pointer capture live on between dispatches, so a scenario has to end its press before the next
 * one starts. The last tests follow a drag, where one control holds the pointer until release,
 * cancel or its own destruction.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skin_fixtures.h"
#include "ui/dispatch.h"

namespace zk::ui {
namespace {

using test::addItem;
using test::TestWindow;

// Logs every event it gets, with the flags the dispatch set around it, and counts the actions
// a button would run (a release that is no cancel of a press that began here).
class RecordingButton : public Control {
public:
    RecordingButton(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void press(int, int, int button) override {
        log_.push_back(name_ + " press " + std::to_string(button) + (armed() ? " armed" : ""));
    }
    void release(int, int, int button) override {
        log_.push_back(name_ + " release " + std::to_string(button) + (pressed() ? " pressed" : ""));
        // Both conditions are needed: a cancel also arrives with pressed() set, as in "A release
        // -1 pressed", and a release over a button that was not pressed brings a real button
        // number but no flag.
        if (button != kCancelled && pressed()) ++actions;
    }
    void hover(int, int, int row) override { log_.push_back(name_ + " hover " + std::to_string(row)); }
    void acceptFile(int index, const std::string& path) override {
        log_.push_back(name_ + " file " + std::to_string(index) + " " + path);
    }
    void drag(int x, int y) override { log_.push_back(name_ + " drag " + std::to_string(x) + "," + std::to_string(y)); }
    int actions = 0;

protected:
    std::vector<std::string>& log_;
    std::string name_;
};

// Starts a drag in its press.
class DragButton : public RecordingButton {
public:
    using RecordingButton::RecordingButton;
    void press(int x, int y, int button) override {
        RecordingButton::press(x, y, button);
        // The capture is tied to the button that was pressed, so the release of that button ends
        // the drag and other buttons do not.
        capturePointer(button);
    }
};

// A group (300 x 200 at the origin) with buttons A at (10, 10) and B at (50, 10), 20 x 20 each.
struct DispatchTest : ::testing::Test {
    DispatchTest() {
        addItem(w.skin, "G", 0, 0, 300, 200, 0x202020);
        addItem(w.skin, "A", 10, 10, 20, 20, 0x00FF00);
        addItem(w.skin, "B", 50, 10, 20, 20, 0xFF0000);
        addItem(w.skin, "D", 90, 10, 20, 20, 0x0000FF);
        // The buttons hang under g, so a point on one of them also lies within the group. The
        // expected logs rely on the attach order: A's entry comes before B's whichever of the two
        // was pressed.
        w.root.attach("G", g);
        g.attach("A", a);
        g.attach("B", b);
        g.attach("D", d);
    }
    struct Event {
        bool isRelease;
        int x, y, button;
    };
    // Runs the events; returns their hit flags.
    std::vector<bool> run(std::initializer_list<Event> events) {
        std::vector<bool> hits;
        for (const Event& e : events) hits.push_back(dispatchButton(w.root, e.x, e.y, e.isRelease, e.button));
        return hits;
    }
    // Declared before the controls and so destroyed after them: a control that dies holding the
    // pointer hands it back through the window. The log must outlive the buttons too, as they keep
    // a reference to it.
    TestWindow w;
    std::vector<std::string> log;
    RecordingButton g{log, "G"}, a{log, "A"}, b{log, "B"};
    DragButton d{log, "D"};
};

// Values for the isRelease argument, where false means a press.
constexpr bool kPress = false, kRelease = true;

TEST_F(DispatchTest, ButtonsActOnlyOnAReleaseOfAPressThatBeganOnThem) {
    struct Case {
        const char* what;
        std::vector<Event> events;
        std::vector<std::string> log;
        std::vector<bool> hits;
        int actionsOfA;
    };
    // With a release at (150, 150), A gets -1 in place of button 0 and runs no action, while G
    // under the point gets the real release without the pressed flag. In the cancel case A is told
    // as well, yet the hit flag is false because (-1, -1) lies on no control.
    const Case cases[] = {
        {"click", {{kPress, 15, 15, 0}, {kRelease, 20, 20, 0}}, {"A press 0 armed", "A release 0 pressed"}, {true, true}, 1},
        {"right click", {{kPress, 15, 15, 1}, {kRelease, 15, 15, 1}}, {"A press 1 armed", "A release 1 pressed"},
         {true, true}, 1},
        {"release outside cancels",
         {{kPress, 15, 15, 0}, {kRelease, 150, 150, 0}},
         {"A press 0 armed", "A release -1 pressed", "G release 0"},
         {true, true},
         0},
        {"release outside the window cancels",
         {{kPress, 15, 15, 0}, {kRelease, 500, 400, 0}},
         {"A press 0 armed", "A release -1 pressed"},
         {true, false},
         0},
        {"release on another button",
         {{kPress, 15, 15, 0}, {kRelease, 55, 15, 0}},
         {"A press 0 armed", "A release -1 pressed", "B release 0"},
         {true, true},
         0},
        {"a later sibling armed is cancelled after an earlier one is hit",
         {{kPress, 55, 15, 0}, {kRelease, 15, 15, 0}},
         {"B press 0 armed", "A release 0", "B release -1 pressed"},
         {true, true},
         0},
        {"a press outside every control arms none",
         {{kPress, 500, 400, 0}, {kRelease, 15, 15, 0}},
         {"A release 0"},
         {false, true},
         0},
        {"cancel", {{kPress, 15, 15, 0}, {kRelease, -1, -1, -1}}, {"A press 0 armed", "A release -1 pressed"},
         {true, false}, 0},
        {"a press beside the buttons goes to the group", {{kPress, 5, 5, 0}, {kRelease, 5, 5, 0}}, {"G press 0 armed", "G release 0 pressed"},
         {true, true}, 0},
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so what the previous one logged and counted has to go
        // first.
        log.clear();
        a.actions = 0;
        std::vector<bool> hits;
        for (const Event& e : c.events) hits.push_back(dispatchButton(w.root, e.x, e.y, e.isRelease, e.button));
        EXPECT_EQ(log, c.log) << c.what;
        EXPECT_EQ(hits, c.hits) << c.what;
        EXPECT_EQ(a.actions, c.actionsOfA) << c.what;
        // A flag left set here would leak into the next case, as the controls are not rebuilt.
        EXPECT_FALSE(a.armed() || a.pressed() || b.armed() || b.pressed()) << c.what;
    }
}

TEST_F(DispatchTest, HiddenControlsAreNeverOffered) {
    a.setVisible(false);
    EXPECT_EQ(run({{kPress, 15, 15, 0}, {kRelease, 15, 15, 0}}), (std::vector<bool>{true, true}));
    EXPECT_EQ(log, (std::vector<std::string>{"G press 0 armed", "G release 0 pressed"})) << "the group under it is hit";
    log.clear();
    // B itself stays visible, but hiding the group takes its children out of reach, so the press
    // at (55, 15) hits nothing.
    g.setVisible(false);
    EXPECT_EQ(run({{kPress, 55, 15, 0}, {kRelease, 55, 15, 0}}), (std::vector<bool>{false, false}));
    EXPECT_TRUE(log.empty());
}

TEST_F(DispatchTest, HoverGoesToTheTopmostHitControl) {
    struct Case {
        int x, y;
        bool hit;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {15, 15, true, {"A hover 0"}},
        {150, 150, true, {"G hover 0"}},
        {500, 400, false, {}},
        {-1, -1, false, {}},
    };
    for (const Case& c : cases) {
        log.clear();
        EXPECT_EQ(dispatchMove(w.root, c.x, c.y), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(log, c.log) << c.x << "," << c.y;
    }
    log.clear();
    a.setVisible(false);
    // The root's own mouseMove has to pass over hidden controls just as dispatchMove does.
    EXPECT_TRUE(w.root.mouseMove(15, 15));
    EXPECT_EQ(log, (std::vector<std::string>{"G hover 0"}));
}

TEST_F(DispatchTest, DropsGoToTheControlUnderThePoint) {
    const FileDrop drop{{"/tmp/one.wav", "/tmp/two.wav"}};
    EXPECT_TRUE(dispatchDrop(w.root, 55, 15, drop));
    EXPECT_TRUE(dispatchDrop(w.root, 150, 150, drop));
    EXPECT_FALSE(dispatchDrop(w.root, 500, 400, drop));
    // An empty drop over B still counts as a hit but delivers nothing, so it adds no line to the
    // log.
    EXPECT_TRUE(dispatchDrop(w.root, 55, 15, FileDrop{}));
    // Two files were dropped, but these controls get only the first; /tmp/two.wav reaches neither
    // B nor G.
    EXPECT_EQ(log, (std::vector<std::string>{"B file 0 /tmp/one.wav", "G file 0 /tmp/one.wav"}));
    g.setVisible(false);
    EXPECT_FALSE(dispatchDrop(w.root, 55, 15, drop));
}

TEST_F(DispatchTest, ADragCapturesThePointerUntilItsButtonIsReleased) {
    ASSERT_TRUE(dispatchButton(w.root, 95, 15, kPress, 0));
    EXPECT_TRUE(d.hasCapture());
    // The host hears of each change: true when the pointer is captured, false when it is given
    // back.
    EXPECT_EQ(w.host.captures, std::vector<bool>{true});
    // Moves reach the drag wherever the pointer is, and nothing hovers meanwhile.
    EXPECT_TRUE(dispatchMove(w.root, 15, 15));
    EXPECT_TRUE(dispatchMove(w.root, 700, -30));
    // Other buttons are swallowed while the drag lasts.
    EXPECT_TRUE(dispatchButton(w.root, 55, 15, kPress, 1));
    EXPECT_TRUE(dispatchButton(w.root, 55, 15, kRelease, 1));
    // The release outside the control still ends the drag as a release, not a cancel; the
    // rest of the tree sees it as usual.
    EXPECT_TRUE(dispatchButton(w.root, 55, 15, kRelease, 0));
    // D comes before B although it was attached later, because the control with the capture is
    // served first. The point (55, 15) lies on B, which therefore sees a release without the
    // pressed flag.
    EXPECT_EQ(log, (std::vector<std::string>{"D press 0 armed", "D drag 15,15", "D drag 700,-30", "D release 0 pressed",
                                             "B release 0"}));
    EXPECT_EQ(d.actions, 1);
    EXPECT_FALSE(d.hasCapture() || d.armed() || d.pressed());
    EXPECT_EQ(w.host.captures, (std::vector<bool>{true, false}));
    log.clear();
    EXPECT_TRUE(dispatchMove(w.root, 15, 15));
    EXPECT_EQ(log, std::vector<std::string>{"A hover 0"});
}

TEST_F(DispatchTest, ACancelEndsADragAndEveryOtherPress) {
    ASSERT_TRUE(dispatchButton(w.root, 95, 15, kPress, 0));
    log.clear();
    // Unlike the cancel of a plain press, this returns true although (-1, -1) lies on no control,
    // since the capturing control takes it.
    EXPECT_TRUE(dispatchButton(w.root, -1, -1, kRelease, Control::kCancelled));
    EXPECT_EQ(log, std::vector<std::string>{"D release -1 pressed"});
    EXPECT_EQ(d.actions, 0);
    EXPECT_FALSE(d.hasCapture());
    EXPECT_EQ(w.host.captures, (std::vector<bool>{true, false}));
}

TEST_F(DispatchTest, ADestroyedDragGivesThePointerBack) {
    {
        // The inner block ends e's life while it still holds the pointer and the window lives on.
        addItem(w.skin, "E", 200, 100, 10, 10, 0x00FFFF);
        DragButton e{log, "E"};
        g.attach("E", e);
        ASSERT_TRUE(dispatchButton(w.root, 205, 105, kPress, 0));
        ASSERT_EQ(w.owner.captured(), &e);
    }
    // A pointer kept here would dangle, and the next move would go as a drag to a destroyed
    // control.
    EXPECT_EQ(w.owner.captured(), nullptr);
    EXPECT_EQ(w.host.captures, (std::vector<bool>{true, false}));
    EXPECT_TRUE(dispatchMove(w.root, 15, 15));
}

}  // namespace
}  // namespace zk::ui
