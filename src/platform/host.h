#pragma once
// Host: what the program asks of the window system it runs in. The program's own code calls
// only this interface; the desktop build implements it on the toolkit, the tests with a fake.
// This first cut holds what the controls need; further services join it as the windows that
// use them are built.
//
// User-interface thread only.

#include <string_view>

namespace zk::platform {

// The program's pointer shapes by cursor resource number: 104 the hand, 112 the arrow, the
// other numbers 111 to 118 the program's own shapes (111 over a scroll bar, 113 while dragging
// it); kCursorWait is the system's wait cursor.
inline constexpr int kCursorHand = 104;
inline constexpr int kCursorArrow = 112;
inline constexpr int kCursorWait = 0;

class Host {
public:
    virtual ~Host() = default;

    // The text of the main window's one tooltip, in Windows-1250 (the host converts it); an
    // empty text shows no tip. Called on every hover: an unchanged text must cost nothing.
    virtual void setTooltipText(std::string_view cp1250) = 0;

    // The pointer's shape over the main window from now on (see the cursor numbers above);
    // an unknown number leaves the shape as it is.
    virtual void setCursor(int cursor) = 0;

    // Adds the surface rectangle (columns left … right−1, rows top … bottom−1, surface
    // pixels; it may reach beyond the 640×480 surface) to the part of the window repainted at
    // the next paint.
    virtual void invalidate(int left, int top, int right, int bottom) = 0;

    // While captured, pointer moves and the button release reach the main window wherever the
    // pointer is, also outside it; false gives the pointer back.
    virtual void setPointerCapture(bool captured) = 0;
};

}  // namespace zk::platform
