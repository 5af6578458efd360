#include "ui/control.h"

#include <algorithm>
#include <limits>

#include "platform/host.h"
#include "ui/screen.h"
#include "ui/skin_item.h"

namespace zk::ui {
namespace {

// Positions come from the script and may be anything a 32-bit number holds: sums saturate
// instead of overflowing.
int addSaturated(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return int(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

Control::~Control() {
    if (hasCapture()) endPointerCapture();
    if (owner_ && owner_->root_ == this) owner_->root_ = nullptr;
    if (parent_) std::erase(parent_->children_, this);
    for (Control* child : children_) child->parent_ = nullptr;
}

void Control::show(int variant, int frame) {
    variant_ = variant;
    frame_ = frame;
    if (skin_ && owner_ && owner_->screen()) owner_->screen()->drawSprite(skin_->image(variant, frame), screenX_, screenY_);
}

bool Control::mouseMove(int x, int y) {
    if (!visible_) return false;
    bool childHit = false;
    // By index: a handler may attach controls while the move is offered.
    for (std::size_t i = 0; i < children_.size(); ++i) childHit |= children_[i]->mouseMove(x, y);
    if (childHit) return true;
    if (!hitTest(x, y)) return false;
    hover(x, y, 0);
    return true;
}

void Control::redraw() {
    if (!visible_) return;
    paint();
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->redraw();
}

void Control::setPosition(int x, int y) {
    x_ = x;
    y_ = y;
    if (owner_ && owner_->root()) owner_->root()->layout(0, 0);
    else if (parent_) layout(parent_->screenX_, parent_->screenY_);
    else layout(0, 0);
}

void Control::getPosition(int& x, int& y) const {
    x = x_;
    y = y_;
}

void Control::getScreenPosition(int& x, int& y) const {
    x = x_;
    y = y_;
    for (const Control* p = parent_; p; p = p->parent_) {
        x = addSaturated(x, p->x_);
        y = addSaturated(y, p->y_);
    }
}

void Control::layout(int px, int py) {
    screenX_ = addSaturated(x_, px);
    screenY_ = addSaturated(y_, py);
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->layout(screenX_, screenY_);
}

void Control::paint() {}
void Control::press(int, int, int) {}
void Control::release(int, int, int) {}
void Control::hover(int, int, int) {}
void Control::acceptFile(int, const std::string&) {}
void Control::drag(int, int) {}

void Control::dropFiles(const FileDrop& drop) {
    if (!drop.paths.empty()) acceptFile(0, drop.paths.front());
}

bool Control::adopt(Control& child) {
    if (children_.size() >= kMaxChildren || child.parent_ || &child == owner_->root()) return false;
    for (const Control* p = this; p; p = p->parent_)
        if (p == &child) return false;
    child.owner_ = owner_;
    child.parent_ = this;
    children_.push_back(&child);
    return true;
}

bool Control::attach(std::string_view name, Control& child) {
    if (!owner_ || !owner_->skin() || children_.size() >= kMaxChildren) return false;
    const SkinItem* item = owner_->skin()->find(name);
    if (!item || !adopt(child)) return false;
    child.skin_ = item;
    child.width_ = item->image(0, 0).width;
    child.height_ = item->image(0, 0).height;
    child.setPosition(addSaturated(item->x, -x_), addSaturated(item->y, -y_));
    return true;
}

bool Control::attachPlain(Control& child) {
    if (!owner_ || !adopt(child)) return false;
    child.skin_ = nullptr;
    child.width_ = child.height_ = 0;
    child.setPosition(0, 0);
    return true;
}

bool Control::hitTest(int x, int y) const {
    if (!skin_) return false;
    const long long dx = static_cast<long long>(x) - screenX_, dy = static_cast<long long>(y) - screenY_;
    // Farther away than any Sprite reaches (offsets and sizes are 16-bit).
    if (dx < 0 || dy < 0 || dx > 0x20000 || dy > 0x20000) return false;
    return hitTestImage(skin_->image(variant_, frame_), int(dx), int(dy));
}

void Control::capturePointer(int button) {
    if (!owner_) return;
    if (owner_->captured_ && owner_->captured_ != this) owner_->captured_->endPointerCapture();
    owner_->captured_ = this;
    owner_->captureButton_ = button;
    if (owner_->host()) owner_->host()->setPointerCapture(true);
}

void Control::endPointerCapture() {
    if (!hasCapture()) return;
    owner_->captured_ = nullptr;
    if (owner_->host()) owner_->host()->setPointerCapture(false);
}

}  // namespace zk::ui
