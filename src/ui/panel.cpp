/*
 * Paints a list of text rows over the control's picture and turns pointer positions back into
 * rows. Both directions use the margins and row height the subclass supplies, so these must not
 * differ between painting and hit testing. rowUnder counts from the first visible row;
 * firstVisibleRow_ is added before a row index reaches the subclass, except in hover, which gets
 * the uncorrected row.
 */
#include "ui/panel.h"

#include <algorithm>

#include "ui/screen.h"

namespace zk::ui {

int Panel::rowUnder(int x, int y) const {
    const int height = rowHeight();
    // Also protects the division at the end from a zero height.
    if (height <= 0) return -1;
    const long long rx = static_cast<long long>(x) - (static_cast<long long>(screenX()) + leftMargin());
    // With a screen y of 0, a top margin of 18 and a row height of 19, y = 12 gives ry 0 and row
    // 0, and y = 31 gives ry 19 and row 1.
    const long long ry = static_cast<long long>(y) - (static_cast<long long>(screenY()) + topMargin()) + 6;
    const long long rows = std::max(visibleRows(), 0);
    if (rx < 0 || rx > rowWidth() || ry < 0 || ry > rows * height) return -1;
    return int(ry / height);
}

bool Panel::mouseMove(int x, int y) {
    if (!visible()) return false;
    bool childHit = false;
    for (std::size_t i = 0; i < children().size(); ++i) childHit |= children()[i]->mouseMove(x, y);
    if (childHit) return true;
    if (!hitTest(x, y)) return false;
    hover(x, y, rowUnder(x, y));
    return true;
}

void Panel::paint() {
    // The picture must come first, or it would cover the texts.
    show(0, 0);
    Screen* screen = owner() ? owner()->screen() : nullptr;
    if (!screen) return;
    // A negative maxChars() would otherwise turn into a huge unsigned limit.
    const std::size_t limit = std::size_t(std::max(maxChars(), 0));
    for (int k = 0; k < visibleRows(); ++k) {
        const long long index = static_cast<long long>(firstVisibleRow_) + k;
        if (index >= rowCount()) break;
        std::string text = rowText(int(index));
        // With a limit of 9, "1234567890" becomes "123456789>", so a cut text takes up ten
        // characters.
        if (text.size() > limit) {
            text.resize(limit);
            text += '>';
        }
        std::uint8_t red = 0, green = 0, blue = 0;
        rowColour(int(index), red, green, blue);
        const long long x = static_cast<long long>(screenX()) + leftMargin();
        const long long y = static_cast<long long>(screenY()) + topMargin() + static_cast<long long>(k) * rowHeight();
        // Bounds both values before they are narrowed to int; a row partly outside still goes on
        // and is clipped while drawing.
        if (x < -kScreenWidth || x > kScreenWidth || y < -kScreenHeight || y > kScreenHeight) continue;  // off the surface
        screen->drawPlainText(int(x), int(y), red, green, blue, text);
    }
}

void Panel::press(int x, int y, int button) { pressAt(x, y, button); }
void Panel::release(int x, int y, int button) { releaseAt(x, y, button); }
void Panel::pressRow(int, int) {}
void Panel::releaseRow(int, int) {}

void Panel::pressAt(int x, int y, int button) {
    const int row = rowUnder(x, y);
    // The −1 must not be shifted: with first visible row 5 it would become 4, an ordinary row
    // index.
    pressRow(row < 0 ? -1 : firstVisibleRow_ + row, button);
}

void Panel::releaseAt(int x, int y, int button) {
    const int row = rowUnder(x, y);
    releaseRow(row < 0 ? -1 : firstVisibleRow_ + row, button);
}

void Panel::dropFiles(const FileDrop& drop) {
    const Screen* screen = owner() ? owner()->screen() : nullptr;
    if (!screen) return;
    const int row = rowUnder(screen->mouseX(), screen->mouseY());
    if (row < 0) return;
    // With first visible row 4 and the pointer in row 2, three files go to indexes 6, 7 and 8.
    for (std::size_t i = 0; i < drop.paths.size(); ++i)
        acceptFile(firstVisibleRow_ + row + int(i), drop.paths[i]);
}

}  // namespace zk::ui
