#pragma once
// Control: the base of everything shown on the main window. A control shows one image (a
// variant and a frame) of its skin element at its screen position, is hit where that image is
// not black, and receives hover, button and file-drop events from its parent (dispatch.h).
// Controls form a tree under the owner's root control; a container holds up to 256 children,
// painted and offered events in attachment order. User-interface thread only.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ui/control_owner.h"

namespace zk::ui {

struct SkinItem;

// The files of one drop on the window, in the order the desktop gives them. Paths are kept
// whole: a cut path would name another file.
struct FileDrop {
    std::vector<std::string> paths;
};

class Control {
public:
    static constexpr std::size_t kMaxChildren = 256;
    // Buttons: 0 left, 1 right; a release with kCancelled means the press was cancelled.
    static constexpr int kLeftButton = 0;
    static constexpr int kRightButton = 1;
    static constexpr int kCancelled = -1;

    Control() = default;
    // Leaves the tree: out of its parent's children, its children parentless, the capture
    // given back if it held it.
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Slot 0. Stores both, then draws that image of the element at the screen position;
    // nothing else without a skin element. Never erases.
    virtual void show(int variant, int frame);
    // Slot 1. Hover dispatch: a hidden control is no hit; the children are offered the move
    // first, and when none is hit the control itself, hit, gets hover(x, y, 0).
    virtual bool mouseMove(int x, int y);
    // Slot 2. If visible: paint, then redraw every child in order.
    virtual void redraw();
    // Slot 3. Stores the position relative to the parent, then lays the whole tree out from
    // the owner's root.
    virtual void setPosition(int x, int y);
    // Slot 4. The position relative to the parent.
    virtual void getPosition(int& x, int& y) const;
    // Slot 5. The relative position plus the parent's screen position, up the tree.
    virtual void getScreenPosition(int& x, int& y) const;
    // Slot 6. Screen position = relative position + (px, py); then the children from there.
    virtual void layout(int px, int py);
    // Slots 7 to 12: what the subclasses replace; the base does nothing.
    virtual void paint();
    virtual void press(int x, int y, int button);
    // Acts only when `button` is not kCancelled and pressed() is set (controls act on release).
    virtual void release(int x, int y, int button);
    // Sets the tooltip text and the cursor in the subclasses; row 0 outside Panels.
    virtual void hover(int x, int y, int row);
    virtual void acceptFile(int index, const std::string& path);
    // Slot 12. acceptFile(0, first path); nothing for an empty drop.
    virtual void dropFiles(const FileDrop& drop);

    // Pointer moves while this control holds the capture (a drag begun in its press), wherever
    // the pointer is. Nothing in the base.
    virtual void drag(int x, int y);

    // Attaches `child` to the element `name` of the owner's skin (the first item of that
    // name): the child gets this owner, the element, this parent and the size of variant 0,
    // image 1, joins the children and is placed at the item's position minus this control's
    // relative position. Nothing (false) with 256 children, without such an item, or when the
    // child already has a parent or would contain this control.
    bool attach(std::string_view name, Control& child);
    // The same without a skin element, at (0, 0).
    bool attachPlain(Control& child);

    // Whether surface point (x, y) falls on a non-black pixel of the current image.
    bool hitTest(int x, int y) const;

    // Called in press to start a drag: until the release of `button` (or a cancel), pointer
    // moves go to drag() and the release to this control, wherever the pointer is; presses of
    // other buttons are swallowed. The capture ends by itself at that release.
    void capturePointer(int button);
    // Ends the capture early (the drag finished by itself); nothing unless this control has it.
    void endPointerCapture();
    bool hasCapture() const { return owner_ && owner_->captured() == this; }

    bool visible() const { return visible_; }
    // Only the flag: the caller redraws what needs it.
    void setVisible(bool visible) { visible_ = visible; }
    int x() const { return x_; }
    int y() const { return y_; }
    int screenX() const { return screenX_; }
    int screenY() const { return screenY_; }
    int variant() const { return variant_; }
    int frame() const { return frame_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool pressed() const { return pressed_; }
    bool armed() const { return armed_; }
    const SkinItem* skinElement() const { return skin_; }
    ControlOwner* owner() const { return owner_; }
    Control* parent() const { return parent_; }
    const std::vector<Control*>& children() const { return children_; }

private:
    friend class ControlOwner;
    friend class ControlDispatch;  // dispatch.cpp: sets armed and pressed around the handlers

    // Joins `child` to the children; false when it cannot.
    bool adopt(Control& child);

    bool visible_ = true;
    int x_ = 0, y_ = 0;
    int screenX_ = 0, screenY_ = 0;
    int variant_ = 0;
    int frame_ = 0;
    int width_ = 0, height_ = 0;
    bool pressed_ = false;
    bool armed_ = false;
    const SkinItem* skin_ = nullptr;
    ControlOwner* owner_ = nullptr;
    std::vector<Control*> children_;
    Control* parent_ = nullptr;
};

}  // namespace zk::ui
