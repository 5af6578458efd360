/*
 * Delivers button events, file drops and pointer moves to the control tree. A button event first
 * goes through the capture check, and only when no control holds the capture does the ordinary
 * walk start at the given control. The walk keeps armed_ and pressed_ up to date around the
 * handlers, which is how a later release finds the control where the press began.
 */
#include "ui/dispatch.h"

namespace zk::ui {

class ControlDispatch {
public:
    // The recursive walk; `skip` (and what lies below it) takes no part.
    static bool offerButton(Control& c, int x, int y, bool isRelease, int button, const Control* skip) {
        if (!c.visible_ || &c == skip) return false;
        bool childHit = false;
        // The |= does not short-circuit, so every child sees the event even after a sibling was
        // hit. An armed sibling depends on this to get its cancelling release.
        for (std::size_t i = 0; i < c.children_.size(); ++i)
            childHit |= offerButton(*c.children_[i], x, y, isRelease, button, skip);
        if (childHit) return true;
        if (c.hitTest(x, y)) {
            if (isRelease) releaseOn(c, x, y, button);
            else pressOn(c, x, y, button);
            return true;
        }
        // The press began here and ends elsewhere.
        if (c.armed_) releaseOn(c, x, y, Control::kCancelled);
        return false;
    }

    static bool captured(Control& c, int x, int y, bool isRelease, int button) {
        ControlOwner* owner = c.owner_;
        Control* holder = owner ? owner->captured() : nullptr;
        if (!holder) return false;
        // With a capture on button 0, a release of button 1 ends here, while a release of button 0
        // or a cancel goes on.
        if (!isRelease || (button != Control::kCancelled && button != owner->captureButton())) return true;
        holder->endPointerCapture();
        releaseOn(*holder, x, y, button);
        // The holder has just had its release, so it is skipped to keep it from getting a second
        // one. The result is ignored because the event already counts as handled.
        offerButton(c, x, y, isRelease, button, holder);
        return true;
    }

private:
    static void pressOn(Control& c, int x, int y, int button) {
        c.armed_ = true;
        c.press(x, y, button);
        c.pressed_ = true;
    }
    static void releaseOn(Control& c, int x, int y, int button) {
        // Cleared before the handler runs, while pressed_ keeps its value until the handler
        // returns.
        c.armed_ = false;
        c.release(x, y, button);
        c.pressed_ = false;
    }
};

bool dispatchButton(Control& control, int x, int y, bool isRelease, int button) {
    if (ControlDispatch::captured(control, x, y, isRelease, button)) return true;
    return ControlDispatch::offerButton(control, x, y, isRelease, button, nullptr);
}

bool dispatchDrop(Control& control, int x, int y, const FileDrop& drop) {
    if (!control.visible()) return false;
    // All children are offered the drop, so overlapping siblings under the point each receive it;
    // the parent gets it only when none did.
    bool childHit = false;
    for (std::size_t i = 0; i < control.children().size(); ++i)
        childHit |= dispatchDrop(*control.children()[i], x, y, drop);
    if (childHit) return true;
    if (!control.hitTest(x, y)) return false;
    control.dropFiles(drop);
    return true;
}

bool dispatchMove(Control& root, int x, int y) {
    if (ControlOwner* owner = root.owner(); owner && owner->captured()) {
        owner->captured()->drag(x, y);
        return true;
    }
    return root.mouseMove(x, y);
}

}  // namespace zk::ui
