/*
 * Sends hand-built Qt events to a MainWindow and checks what comes out at a recording
 * FakeWindowClient: input arrives as text lines in client.events, painted areas as rectangles in
 * client.paints. The fixture's helpers deliver mouse, key and drop events synchronously through
 * sendEvent, so those tests can compare the log right after the call; repaints and window exposure
 * need the event loop and are waited for. Positions go in as widget pixels and come out as pixels
 * of a 640 by 480 surface, divided by the current scale. The log grows through a test, so a test
 * that starts a new phase clears it first.
 */
#include "desktop/main_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>
#include <QUrl>

#include "app/app.h"
#include "desktop/cursor_shapes.h"
#include "desktop/key_mapping.h"
#include "fake_window_client.h"
#include "qt_test_app.h"

namespace zk::desktop {
namespace {

using test::FakeWindowClient;
using test::patternColour;
using ::testing::ElementsAre;

// Every test gets its own client and window, so scale, held keys and the log start fresh; the
// QApplication is one object shared by the whole run.
class MainWindowTest : public ::testing::Test {
protected:

    // The buttons field of a Qt mouse event is the state after the event, so a release reports no
    // button held while a press or move reports the one given. A move with Qt::NoButton is
    // therefore a plain hover.
    void mouse(QEvent::Type type, QPointF at, Qt::MouseButton button) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, at, window.mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(&window, &event);
    }
    // The scan code goes in as the native one, with the native virtual key and modifiers left at
    // 0; repeat sets Qt's auto-repeat mark.
    void key(QEvent::Type type, int qtKey, bool repeat = false, Qt::KeyboardModifiers mods = Qt::NoModifier,
             unsigned scanCode = 0) {
        QKeyEvent event(type, qtKey, mods, scanCode, 0, 0, QString(), repeat);
        QApplication::sendEvent(&window, &event);
    }
    // Returns whether the window accepted the drop; action, when given, receives the drop action
    // left in the event after the window has handled it.
    bool drop(QPointF at, const QList<QUrl>& urls, Qt::DropAction* action = nullptr) {
        QMimeData data;
        data.setUrls(urls);
        // As a real drag does: the drop goes only to a window that accepted the drag's entry.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        QDropEvent event(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::NoButton, Qt::NoModifier);
        // A move is proposed on purpose: a test that reads CopyAction back then knows that the
        // window changed it.
        event.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(&window, &event);
        if (action) *action = event.dropAction();
        return event.isAccepted();
    }

    QApplication& app_ = test::qtApp();  // first: the window needs it
    // Declared before the window that is given its address, so it is built earlier and destroyed
    // later.
    FakeWindowClient client;
    MainWindow window{&client};
};

// Compares a grabbed picture with patternColour, the expected colour of a surface pixel by its
// coordinates.
TEST_F(MainWindowTest, ShowsTheSurfaceWithSharpPixelsAtEveryScale) {
    for (const int scale : {1, 2, 3}) {
        window.setScale(scale);
        ASSERT_EQ(window.size(), QSize(640 * scale, 480 * scale));
        // The grab must have one image pixel per widget pixel, which the size check below
        // confirms; otherwise p * scale would address the wrong place.
        const QImage shot = window.grab().toImage();
        ASSERT_EQ(shot.size(), QSize(640 * scale, 480 * scale));
        // The four corners catch a picture that is shifted or cut by one pixel; the last point
        // lies inside, off any edge.
        for (const QPoint p : {QPoint(0, 0), QPoint(639, 0), QPoint(0, 479), QPoint(639, 479), QPoint(300, 257)}) {
            // Every device pixel of a surface pixel has its exact colour: no smoothing.
            for (const QPoint d : {QPoint(0, 0), QPoint(scale - 1, scale - 1), QPoint(0, scale - 1)}) {
                // A surface pixel covers a scale by scale block, and d picks corners of it: at
                // scale 3 the pixel (639, 479) is sampled up to (1919, 1439), the last one of the
                // image. The mask drops the alpha byte, which patternColour does not carry.
                const QRgb seen = shot.pixel(p * scale + d) & 0xffffff;
                EXPECT_EQ(seen, patternColour(p.x(), p.y())) << "scale " << scale << " at " << p.x() << "," << p.y();
            }
        }
    }
}

// Rectangles are left, top, right, bottom, with right and bottom exclusive: the clipped one below
// ends at 640, the surface's width.
TEST_F(MainWindowTest, InvalidatedRectanglesArePaintedAndAskedForInSurfacePixels) {
    window.setScale(2);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The condition never holds, so this just handles events for 30 ms. Paints still pending from
    // show() arrive now instead of being mistaken for the answer to the invalidation below.
    test::waitFor([] { return false; }, 30);
    client.paints.clear();
    window.invalidateSurface(11, 21, 31, 41);
    ASSERT_TRUE(test::waitFor([&] { return !client.paints.empty(); }));
    // At scale 2 the area is 22, 42 to 62, 82 in widget pixels; the client must be asked for it in
    // surface pixels again, with no extra border from rounding.
    EXPECT_EQ(client.paints.back(), (ui::Rect{11, 21, 31, 41}));
    // Beyond the surface it is clipped; wholly outside it paints nothing.
    client.paints.clear();
    window.invalidateSurface(630, -5, 700, 3);
    ASSERT_TRUE(test::waitFor([&] { return !client.paints.empty(); }));
    EXPECT_EQ(client.paints.back(), (ui::Rect{630, 0, 640, 3}));
    client.paints.clear();
    window.invalidateSurface(700, 0, 800, 10);
    // There is no event to wait for when nothing should happen, so a wrong paint is given 50 ms to
    // show up.
    test::waitFor([] { return false; }, 50);
    EXPECT_TRUE(client.paints.empty());
}

// Positions are divided by the scale and rounded down: 21.0 and 41.9 give 10 and 20, and 1279
// gives 639, still the last column. The last number of a press or release is 0 for left and 1 for
// right; the middle button leaves no line.
TEST_F(MainWindowTest, MouseEventsArriveInSurfacePixels) {
    window.setScale(2);
    mouse(QEvent::MouseButtonPress, {21.0, 41.9}, Qt::LeftButton);
    mouse(QEvent::MouseMove, {1279.0, 959.0}, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {1279.0, 959.0}, Qt::LeftButton);
    mouse(QEvent::MouseButtonPress, {5.0, 5.0}, Qt::RightButton);
    mouse(QEvent::MouseButtonRelease, {4.0, 5.0}, Qt::RightButton);
    mouse(QEvent::MouseButtonPress, {9.0, 9.0}, Qt::MiddleButton);
    EXPECT_THAT(client.events, ElementsAre("press 10 20 0", "move 639 479", "release 639 479 0", "press 2 2 1",
                                           "release 2 2 1"));
}

// Rounding goes down, not towards zero, so x = -3 at scale 2 becomes -2; towards zero it would be
// -1. The first move outside adds "left", the second one does not repeat it, and positions past
// the edge are passed on unclipped, up to the release.
TEST_F(MainWindowTest, MovesOutsideTheSurfaceArriveAndLeavingItTellsTheClientOnce) {
    window.setScale(2);
    mouse(QEvent::MouseMove, {100.0, 100.0}, Qt::NoButton);
    mouse(QEvent::MouseButtonPress, {100.0, 100.0}, Qt::LeftButton);
    mouse(QEvent::MouseMove, {-3.0, 1000.0}, Qt::LeftButton);
    mouse(QEvent::MouseMove, {1300.0, 10.0}, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {1300.0, 10.0}, Qt::LeftButton);
    EXPECT_THAT(client.events, ElementsAre("move 50 50", "press 50 50 0", "move -2 500", "left", "move 650 5",
                                           "release 650 5 0"));
    client.events.clear();
    // A Leave event sends its own "left", even though the move off the surface has already sent
    // one.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&window, &leave);
    EXPECT_THAT(client.events, ElementsAre("left"));
}

// The web address is skipped and the rest keep the order of the drag, unsorted: b.wav stays ahead
// of "a b.wav". The position is scaled like a mouse position, 200, 300 to 100, 150.
TEST_F(MainWindowTest, DroppedLocalFilesReachTheClientInOrderAsCopies) {
    window.setScale(2);
    Qt::DropAction action = Qt::IgnoreAction;
    EXPECT_TRUE(drop({200.0, 300.0},
                     {QUrl::fromLocalFile("/tmp/b.wav"), QUrl("https://example.org/x.wav"),
                      QUrl::fromLocalFile("/tmp/a b.wav")},
                     &action));
    EXPECT_EQ(action, Qt::CopyAction);  // the source keeps its files
    // With no local file left in the list the drop is refused and the client hears nothing, so the
    // log below holds just the first drop.
    EXPECT_FALSE(drop({10.0, 10.0}, {QUrl("https://example.org/y.wav")}));
    EXPECT_THAT(client.events, ElementsAre("drop 100 150 [/tmp/b.wav] [/tmp/a b.wav]"));
}

// The window has to remember which keys are down: it passes on the first press and the first true
// release, and swallows what lies between. 81 is the character code of Q.
TEST_F(MainWindowTest, AHeldKeyGivesOneKeyDownAndOneKeyUp) {
    key(QEvent::KeyPress, Qt::Key_Q);
    for (int i = 0; i < 3; ++i) {
        // Auto-repeat can come as pairs of release and press, both marked; passing these releases
        // on would make a held key flicker.
        key(QEvent::KeyRelease, Qt::Key_Q, true);
        key(QEvent::KeyPress, Qt::Key_Q, true);
    }
    key(QEvent::KeyPress, Qt::Key_Q);  // a repeat the platform did not mark
    key(QEvent::KeyRelease, Qt::Key_Q);
    // The key is no longer down, so this second release must not give a second "up".
    key(QEvent::KeyRelease, Qt::Key_Q);
    EXPECT_THAT(client.events, ElementsAre("down 81", "up 81"));
}

// The presses before the digit are not released, which is harmless here since each is a different
// key and only its first "down" counts.
TEST_F(MainWindowTest, KeysMapToTheProgramsCodes) {
    key(QEvent::KeyPress, Qt::Key_Shift, false, Qt::ShiftModifier);
    key(QEvent::KeyPress, Qt::Key_Plus, false, Qt::KeypadModifier);
    key(QEvent::KeyPress, Qt::Key_Minus, false, Qt::KeypadModifier);
    key(QEvent::KeyPress, Qt::Key_F1);
    key(QEvent::KeyPress, Qt::Key_Escape);  // no code: not passed on
    // The release of a key comes with the modifiers of its time: matched by scan code.
    key(QEvent::KeyPress, Qt::Key_1, false, Qt::NoModifier, 10);
    // With Shift held the key now calls itself "!", which would not lead back to the 1 that went
    // down. Scan code 10 does, so the client gets "up 49" for its "down 49" and no key stays
    // stuck.
    key(QEvent::KeyRelease, Qt::Key_Exclam, false, Qt::ShiftModifier, 10);
    EXPECT_THAT(client.events, ElementsAre("down 16", "down 107", "down 109", "down 112", "down 49", "up 49"));
}

// Calls appKeyCode directly, without a window. A result of 0 means the key has no code; letters
// and digits give their character code, in upper case.
TEST_F(MainWindowTest, KeyCodeTable) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        unsigned scan;
        // Whether the scan code may be used to find a digit key. The same "!" with scan code 10
        // gives '1' when this is true and 0 when it is false; codes 10 to 19 stand for the row 1
        // to 0, and 9, just below it, gives nothing.
        bool xkb;
        int code;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier, pad = Qt::KeypadModifier, shift = Qt::ShiftModifier;
    const Case cases[] = {
        {Qt::Key_A, none, 0, false, 'A'},        {Qt::Key_Z, shift, 0, false, 'Z'},
        {Qt::Key_0, none, 0, false, '0'},        {Qt::Key_9, none, 0, false, '9'},
        {Qt::Key_Return, none, 0, false, app::kKeyEnter},
        {Qt::Key_Enter, pad, 0, false, app::kKeyEnter},
        {Qt::Key_Shift, shift, 0, false, app::kKeyShift},
        {Qt::Key_Space, none, 0, false, app::kKeySpace},
        {Qt::Key_Plus, pad, 0, false, app::kKeyAdd},
        {Qt::Key_Minus, pad, 0, false, app::kKeySubtract},
        {Qt::Key_Plus, shift, 0, false, 0},      // the main keyboard's + is not numeric +
        {Qt::Key_Minus, none, 0, false, 0},
        {Qt::Key_1, pad, 0, false, 97},          // keypad digits are keys of their own
        {Qt::Key_F1, none, 0, false, app::kKeyF1},
        {Qt::Key_Exclam, shift, 10, true, '1'},  // Shift+1 and layouts that shift the digit row
        {Qt::Key_Ampersand, none, 10, true, '1'},
        {Qt::Key_ParenRight, shift, 19, true, '0'},
        {Qt::Key_Exclam, shift, 10, false, 0},
        {Qt::Key_Escape, none, 9, true, 0},
        {Qt::Key_Eacute, none, 0, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(appKeyCode(c.key, c.modifiers, c.scan, c.xkb), c.code) << std::hex << c.key << " scan " << std::dec
                                                                          << c.scan;
}

// Ctrl with 1, 2 or 3 is handled by the window itself, and the window is resized within the same
// call.
TEST_F(MainWindowTest, CtrlDigitsChangeTheScaleAndReachNoControl) {
    window.setScale(1);
    key(QEvent::KeyPress, Qt::Key_2, false, Qt::ControlModifier);
    // The release has to be swallowed along with its press, or the client would see an "up"
    // without a "down".
    key(QEvent::KeyRelease, Qt::Key_2, false, Qt::ControlModifier);
    EXPECT_EQ(window.scale(), 2);
    EXPECT_EQ(window.size(), QSize(1280, 960));
    key(QEvent::KeyPress, Qt::Key_3, false, Qt::ControlModifier);
    EXPECT_EQ(window.scale(), 3);
    key(QEvent::KeyPress, Qt::Key_1, false, Qt::ControlModifier);
    EXPECT_EQ(window.scale(), 1);
    EXPECT_TRUE(client.events.empty());
    // After a change of scale the mouse maps by the new factor.
    mouse(QEvent::MouseMove, {30.0, 40.0}, Qt::NoButton);
    EXPECT_THAT(client.events, ElementsAre("move 30 40"));
}

// A scale fits when the width holds 640 times it and the height holds 480 times it plus 40 spare
// rows. Scale 3 needs 1440 + 40 = 1480 rows, so 1480 gives 3 and 1479 gives 2. The result stays
// within 1 and 3: 640x480 still gives 1 without the spare rows, and 3840x2100 gives 3 although 4
// would fit.
TEST_F(MainWindowTest, ScaleIsTheLargestThatFits) {
    struct Case {
        QSize available;
        int scale;
    };
    for (const Case c : {Case{{2560, 1400}, 2}, Case{{1920, 1040}, 2}, Case{{1920, 1480}, 3}, Case{{1920, 1479}, 2},
                         Case{{1280, 1000}, 2}, Case{{1279, 1000}, 1}, Case{{1366, 728}, 1}, Case{{640, 480}, 1},
                         Case{{3840, 2100}, 3}})
        EXPECT_EQ(MainWindow::chooseScale(c.available), c.scale) << c.available.width() << "x" << c.available.height();
}

TEST_F(MainWindowTest, PlacedCentredAndFixedOnAnOrdinaryScreen) {
    window.placeOnScreen();
    const QRect area = window.screen()->availableGeometry();
    EXPECT_EQ(window.scale(), MainWindow::chooseScale(area.size()));
    EXPECT_FALSE(window.windowFlags() & Qt::FramelessWindowHint);
    // Equal minimum and maximum sizes are what keeps the user from resizing the window.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.windowTitle(), "Zelkora");
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowCloseButtonHint);
    // Halving an odd width and QRect's rounded centre can each be off by a pixel, hence the
    // tolerance.
    EXPECT_NEAR(window.x() + window.width() / 2, area.center().x(), 2);
}

// The client refuses until allowClose is set, so the first close() fails and leaves the window
// open. Each attempt asks once.
TEST_F(MainWindowTest, CloseAsksTheClient) {
    window.show();
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    client.allowClose = true;
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    EXPECT_THAT(client.events, ElementsAre("close?", "close?"));
}

// Input can be stopped in two independent ways, by the client not accepting it or by the window
// being blocked, and each has to be enough alone.
TEST_F(MainWindowTest, InputIsDroppedWhileTheClientTakesNoneButPaintingGoesOn) {
    for (const bool blockedByProgress : {false, true}) {
        // One flag drives both switches in opposite directions: the first round has a client that
        // refuses and an unblocked window, the second a willing client behind a blocked window.
        client.accepting = blockedByProgress;
        window.setInputBlocked(blockedByProgress);
        client.paints.clear();
        mouse(QEvent::MouseButtonPress, {10.0, 10.0}, Qt::LeftButton);
        mouse(QEvent::MouseMove, {12.0, 10.0}, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, {12.0, 10.0}, Qt::LeftButton);
        key(QEvent::KeyPress, Qt::Key_A);
        key(QEvent::KeyRelease, Qt::Key_A);
        EXPECT_FALSE(drop({5.0, 5.0}, {QUrl::fromLocalFile("/tmp/a.wav")}));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&window, &leave);
        // The streamed front() is evaluated only when the check fails, and then the list is not
        // empty.
        EXPECT_TRUE(client.events.empty()) << client.events.front();
        // grab() paints at once, without the event loop, so paints can be checked on the next
        // line.
        window.grab();
        EXPECT_FALSE(client.paints.empty());
    }
    // The close request still reaches the client, which decides.
    EXPECT_FALSE(window.close());
    EXPECT_THAT(client.events, ElementsAre("close?"));
}

// Once another window has the focus the key's release may never arrive here, so losing the focus
// must send the "up" itself. The release that does follow finds no held key and adds nothing.
TEST_F(MainWindowTest, KeysHeldWhenTheFocusGoesAreReleased) {
    window.show();
    window.activateWindow();
    window.setFocus();
    ASSERT_TRUE(test::waitFor([&] { return window.hasFocus(); }));
    key(QEvent::KeyPress, Qt::Key_W);
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(&window, &out);
    key(QEvent::KeyRelease, Qt::Key_W);
    EXPECT_THAT(client.events, ElementsAre("down 87", "up 87"));
}

// The text is given in Windows-1250 bytes and shown as Unicode: byte EA must come out as ę.
TEST_F(MainWindowTest, OneTooltipWhoseTextTheControlsSet) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Set while the pointer is elsewhere, the text waits for the pointer to come over the window.
    QCursor::setPos(window.mapToGlobal(QPoint(-50, -50)));
    window.setTooltipText("Graj piosenk\xEA");  // Windows-1250 ę
    EXPECT_FALSE(QToolTip::isVisible());
    QCursor::setPos(window.mapToGlobal(QPoint(100, 100)));
    // Setting the same text again must still show it, now that the pointer is over the window;
    // treating it as unchanged and returning early would break this.
    window.setTooltipText("Graj piosenk\xEA");
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QString::fromUtf8("Graj piosenkę"));
    window.setTooltipText("Stop");
    EXPECT_EQ(QToolTip::text(), "Stop");
    window.setTooltipText("");
    // Qt hides a tooltip after a short delay, so its disappearance is polled for.
    EXPECT_TRUE(test::waitFor([] { return !QToolTip::isVisible(); }));
}

TEST_F(MainWindowTest, CursorNumbersBecomeShapes) {
    window.setCursorNumber(104);
    EXPECT_EQ(window.cursor().shape(), Qt::PointingHandCursor);
    window.setCursorNumber(999);  // unknown: the shape stays
    EXPECT_EQ(window.cursor().shape(), Qt::PointingHandCursor);
    window.setCursorNumber(0);
    EXPECT_EQ(window.cursor().shape(), Qt::WaitCursor);
    // Every number the program uses has a shape, and the Track Editor's are all distinct.
    std::vector<Qt::CursorShape> shapes;
    for (const int n : {104, 112, 0, 111, 113, 114, 115, 116, 117, 118}) {
        const auto shape = cursorShape(n);
        // Stops the test before an empty result is dereferenced below.
        ASSERT_TRUE(shape) << n;
        // Each shape is looked up among the earlier ones before it is added, so a duplicate is
        // reported at the second number that uses it.
        EXPECT_EQ(std::count(shapes.begin(), shapes.end(), *shape), 0) << n;
        shapes.push_back(*shape);
    }
}

}  // namespace
}  // namespace zk::desktop
