#pragma once
// Fixtures of the skin and control tests: data files held in memory, skin items with solid
// pictures, a fake host, and a window (screen, skin, owner, root) to attach controls to.

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result_code.h"
#include "platform/host.h"
#include "ui/control.h"
#include "ui/control_owner.h"
#include "ui/screen.h"
#include "ui/skin_item.h"
#include "ui/skin_script.h"
#include "ui_fixtures.h"

namespace zk::ui::test {

inline std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A BMP of pw × ph pixels, black but for a box of w × h in `colour` at (bx, by).
inline Bytes boxBmp(int pw, int ph, int bx, int by, int w, int h, std::uint32_t colour) {
    Picture p(pw, ph);
    for (int y = by; y < by + h; ++y)
        for (int x = bx; x < bx + w; ++x) p.set(x, y, colour);
    return bmpFile(p);
}

// Program data files by name; remembers every name asked for.
struct MemoryData {
    std::map<std::string, Bytes> files;
    std::vector<std::string> reads;
    DataReader reader() {
        return [this](const std::string& name) -> std::optional<Bytes> {
            reads.push_back(name);
            const auto it = files.find(name);
            if (it == files.end()) return std::nullopt;
            return it->second;
        };
    }
};

// A solid w × h Sprite; `hole`, when inside, is one black (transparent) pixel.
inline SkinImage solidImage(int w, int h, std::uint32_t colour, int holeX = -1, int holeY = -1) {
    Sprite s;
    s.width = std::uint16_t(w);
    s.height = std::uint16_t(h);
    s.pixels.assign(std::size_t(w) * h, colour);
    if (holeX >= 0 && holeY >= 0) s.pixels[std::size_t(h - 1 - holeY) * w + holeX] = 0;
    return makeSkinImage(std::move(s));
}

// Adds an item at (x, y) whose variant 0 shows a solid w × h picture in `colour` as image 1.
inline SkinItem& addItem(SkinTable& table, std::string_view name, int x, int y, int w, int h, std::uint32_t colour) {
    SkinItem& item = *table.add(name);
    item.x = x;
    item.y = y;
    item.variants[0][0] = solidImage(w, h, colour);
    return item;
}

class FakeHost : public platform::Host {
public:
    void setTooltipText(std::string_view cp1250) override { tooltip = std::string(cp1250); }
    void setCursor(int c) override { cursor = c; }
    void invalidate(int left, int top, int right, int bottom) override { rects.push_back({left, top, right, bottom}); }
    void setPointerCapture(bool captured) override { captures.push_back(captured); }
    std::string tooltip;
    int cursor = -1;
    std::vector<Rect> rects;
    std::vector<bool> captures;
};

// What the main window holds for its controls, with a black surface.
struct TestWindow {
    TestWindow() {
        screen.init(&window);
        owner.setRoot(root);
    }
    FakeHost host;
    RecordingWindow window;
    Screen screen;
    SkinTable skin;
    ControlOwner owner{&screen, &skin, &host};
    Control root;
};

}  // namespace zk::ui::test
