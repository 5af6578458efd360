/*
 * Stands in for the main window's client, so that a window's painting and event forwarding can be
 * tested alone. Painting hands out a band of a fixed pattern, by which misplaced pixels can be
 * recognised, and notes the rectangle asked for. Input calls become text lines in events, in order
 * of arrival.
 */
#pragma once
// A MainWindowClient that paints a known pattern and writes down every event as a line.

#include <cstdint>
#include <string>
#include <vector>

#include "app/main_window_client.h"
#include "ui/screen.h"

namespace zk::desktop::test {

// The pattern's colour of surface pixel (x, y): every pixel differs from its neighbours.
inline std::uint32_t patternColour(int x, int y) {
    // Red and green hold the low bytes, blue the rest: (300, 260) gives 44, 4 and 64 + 16 + 5 =
    // 85.
    return ui::rgb(std::uint8_t(x), std::uint8_t(y), std::uint8_t((x >> 8) * 64 + (y >> 8) * 16 + 5));
}

class FakeWindowClient : public app::MainWindowClient {
public:
    FakeWindowClient() : pixels_(std::size_t(ui::kScreenWidth) * ui::kScreenHeight) {
        // Rows are stored bottom up, so y = 0 fills the last one.
        for (int y = 0; y < ui::kScreenHeight; ++y)
            for (int x = 0; x < ui::kScreenWidth; ++x)
                pixels_[std::size_t(ui::kScreenHeight - 1 - y) * ui::kScreenWidth + x] = patternColour(x, y);
    }

    void paint(const ui::Rect& rect, ui::PresentTarget& target) const override {
        paints.push_back(rect);
        // Points at the rectangle's lowest row, y = bottom - 1, from column 0 and not from
        // rect.left.
        ui::SurfaceBand band{rect, pixels_.data() + std::size_t(ui::kScreenHeight - rect.bottom) * ui::kScreenWidth};
        target.showBand(band);
    }
    bool acceptsInput() const override { return accepting; }
    void mouseMove(int x, int y) override { log("move " + pair(x, y)); }
    void button(int x, int y, bool release, int button) override {
        log((release ? "release " : "press ") + pair(x, y) + " " + std::to_string(button));
    }
    void dropFiles(int x, int y, const std::vector<std::string>& paths) override {
        std::string line = "drop " + pair(x, y);
        for (const std::string& p : paths) line += " [" + p + "]";
        log(line);
    }
    void keyDown(int key) override { log("down " + std::to_string(key)); }
    void keyUp(int key) override { log("up " + std::to_string(key)); }
    void pointerLeft() override { log("left"); }
    bool requestClose() override {
        log("close?");
        return allowClose;
    }

    // Only reported by acceptsInput(): events are logged even when it is false.
    bool accepting = true;
    bool allowClose = false;
    std::vector<std::string> events;
    // Mutable because paint() is const.
    mutable std::vector<ui::Rect> paints;

private:
    static std::string pair(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }
    void log(const std::string& line) { events.push_back(line); }

    std::vector<std::uint32_t> pixels_;
};

}  // namespace zk::desktop::test
