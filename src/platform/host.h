#pragma once
// Host: what the program asks of the window system it runs in. The program's own code calls
// only this interface; the desktop build implements it on the toolkit, the tests with a fake.
// This first cut holds what the controls need; further services join it as the windows that
// use them are built.
//
// User-interface thread only.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk::platform {

// The program's pointer shapes by cursor resource number: 104 the hand, 112 the arrow, the
// other numbers 111 to 118 the program's own shapes (111 over a scroll bar, 113 while dragging
// it); kCursorWait is the system's wait cursor.
inline constexpr int kCursorHand = 104;
inline constexpr int kCursorArrow = 112;
inline constexpr int kCursorWait = 0;

enum class MessageButtons { Ok, YesNo };
enum class MessageIcon { None, Error, Question, Information };
inline constexpr int kAnswerOk = 1, kAnswerYes = 6, kAnswerNo = 7;

struct FileFilter {
    std::string description;  // "Zelkora Song file"
    std::string pattern;      // "*.zks"
};

struct MenuItem {
    int id = 0;  // 0 with an empty text: a separator
    std::string text;
    bool checked = false;
    bool enabled = true;
};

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

    // --- Services of the windows beyond the controls. Texts here are UTF-8. The defaults do
    // nothing (a dialog counts as cancelled), for hosts that have no windows. ---

    // A modal message box over the main window; returns kAnswerOk, kAnswerYes or kAnswerNo.
    virtual int messageBox(std::string_view text, std::string_view caption, MessageButtons buttons,
                           MessageIcon icon) {
        return buttons == MessageButtons::YesNo ? kAnswerNo : kAnswerOk;
    }
    // The desktop's alert sound.
    virtual void beep() {}

    // File dialogs over the main window; nullopt when the user cancels. `initialName` may hold
    // a folder and a name; `defaultSuffix` (without a dot) is added to a typed name that has none.
    virtual std::optional<std::string> openFileDialog(std::string_view caption, const std::vector<FileFilter>& filters,
                                                      std::string_view initialName) {
        return std::nullopt;
    }
    virtual std::optional<std::string> saveFileDialog(std::string_view caption, const std::vector<FileFilter>& filters,
                                                      std::string_view initialName, std::string_view defaultSuffix) {
        return std::nullopt;
    }

    // A popup menu at surface point (x, y); returns the chosen item's id, or 0 when dismissed.
    virtual int popupMenu(const std::vector<MenuItem>& items, int x, int y) { return 0; }

    // The modeless progress window: while it is open the main window takes no input (it still
    // paints). `onCancel`, when given, shows a Cancel button that calls it.
    virtual void openProgress(std::string_view caption, std::function<void()> onCancel) {}
    // 0..1000; also handles the events waiting, so the window repaints and Cancel can be clicked.
    virtual void setProgress(int position) {}
    virtual void setProgressTitle(std::string_view caption) {}
    virtual void closeProgress() {}

    // Handles the events that are waiting, without blocking (start-up keeps the window alive).
    virtual void processEvents() {}
    // Runs `call` on the user-interface thread, soon; may be called from any thread. (The
    // default runs it at once, which suits only a host without other threads.)
    virtual void postToUi(std::function<void()> call) { call(); }
    // Calls `tick` on the user-interface thread every `intervalMs` until stopTimer(id); the
    // default starts nothing and returns 0.
    virtual int startTimer(int intervalMs, std::function<void()> tick) { return 0; }
    virtual void stopTimer(int id) {}

    // Opens the program's manual (an HTML file) with the desktop's viewer.
    virtual void openHelp(const std::string& path) {}
    // Whether Shift is held now.
    virtual bool shiftHeld() { return false; }
    // The pointer's position in surface pixels (it may lie outside 0..639, 0..479).
    virtual void pointerPosition(int& x, int& y) { x = y = -1; }
    // Ends the event loop (the program then shuts down).
    virtual void quit() {}
    // A line about the program's state that the user should see without being stopped (such
    // as running without sound), shown beside the main window's name; empty removes it.
    virtual void setStatusText(std::string_view utf8) {}
};

}  // namespace zk::platform
