#pragma once
// The Screen: the one 640×480 picture the program paints itself, the primitives that draw into
// it and the rectangles they report to the window. All of it belongs to the user-interface
// thread.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "ui/bitmap_font.h"
#include "ui/sprite.h"

namespace zk::ui {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

constexpr std::uint32_t rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return (std::uint32_t(red) << 16) | (std::uint32_t(green) << 8) | blue;
}

// Surface pixels: columns left … right−1, rows top … bottom−1.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool operator==(const Rect&) const = default;
};

// The main window as the Screen sees it: every primitive that says so adds its rectangle to
// the window's update region. Rectangles may reach beyond the surface; the window clips them.
class ScreenWindow {
public:
    virtual ~ScreenWindow() = default;
    virtual void invalidate(const Rect& rect) = 0;
};

// The band of the surface one paint copies: rows rect.top … rect.bottom−1 in memory order
// (bottom-up, 640 pixels a row), of which columns rect.left … rect.right−1 are to be shown.
struct SurfaceBand {
    Rect rect;
    const std::uint32_t* bits = nullptr;  // surface row (480 − top − height), column 0
    // Column 0 of surface row y, for rect.top <= y < rect.bottom.
    const std::uint32_t* row(int y) const { return bits + std::size_t(rect.bottom - 1 - y) * kScreenWidth; }
};

// Receives what `present` copies (the window's paint handler).
class PresentTarget {
public:
    virtual ~PresentTarget() = default;
    virtual void showBand(const SurfaceBand& band) = 0;
};

class Screen {
public:
    // Fixed 17-colour tables of the gradient columns, index 0 first.
    static const std::array<std::array<std::uint32_t, 17>, 2> kGradientTables;

    // Allocates the black surface and remembers the window (may be null: nothing is reported).
    // Returns kOk or kOutOfMemory. Drawing before a successful init does nothing.
    int init(ScreenWindow* window);
    void setWindow(ScreenWindow* window) { window_ = window; }

    BitmapFont& font() { return font_; }
    const BitmapFont& font() const { return font_; }

    // Element (479 − y) × 640 + x of the surface; one value is 0x00RRGGBB.
    std::uint32_t pixel(int x, int y) const {
        return pixels_[std::size_t(kScreenHeight - 1 - y) * kScreenWidth + x];
    }
    const std::uint32_t* pixels() const { return pixels_.data(); }

    // Hands the part of the surface inside `paint` (clipped to the surface) to `target`;
    // nothing for an empty rectangle.
    void present(const Rect& paint, PresentTarget& target) const;

    // Draws `image` with its box at (x + x offset, y + y offset), clipped, skipping black
    // pixels, and invalidates the whole unclipped box; nothing for a box wholly off the
    // surface or an image without a Sprite.
    void drawSprite(const SkinImage& image, int x, int y);
    // Fills the rectangle clipped to the surface and invalidates the clipped rectangle.
    void fillRect(int x, int y, int w, int h, std::uint32_t colour);
    // One column of h pixels from y downward, clipped at the top and bottom; both invalidate
    // the drawn one-pixel-wide rectangle. Inverting complements each pixel's colour.
    void drawVLine(int x, int y, int h, std::uint32_t colour);
    void invertVLine(int x, int y, int h);
    // Column pixel i takes entry start + i of table 0 or 1. Pixels cut off at the top still
    // use up their entries, so the colours stay where they would be on the surface; entries
    // outside the table are not drawn. Clipped and invalidated like drawVLine.
    void drawGradientColumn(int x, int y, int h, int start, int table);
    // Sets max(|dx|, |dy|) pixels from (x1, y1), the end point excluded, by the program's
    // stepping rule; pixels off the surface are skipped. No invalidation.
    void drawLine(int x1, int y1, int x2, int y2, std::uint32_t colour);
    // Formats printf-style (output cut to 255 characters) and draws the Windows-1250 text with
    // the top-left of its first glyph at (x, y), 7 pixels a character, clipped to the surface.
    // No invalidation.
    void drawText(int x, int y, std::uint8_t red, std::uint8_t green, std::uint8_t blue, const char* format,
                  ...) __attribute__((format(printf, 7, 8)));
    // The same for a text that is never a format: up to 255 characters or the first code 0.
    void drawPlainText(int x, int y, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                       std::string_view text);

    int mouseX() const { return mouseX_; }
    int mouseY() const { return mouseY_; }
    // The window procedure stores the last pointer position here (file drops read it).
    void setMousePosition(int x, int y) {
        mouseX_ = x;
        mouseY_ = y;
    }
    // Called once per skin line while the skin loads.
    std::function<void()> idleCallback;

private:
    void invalidate(const Rect& rect);
    std::uint32_t* at(int x, int y) {
        return &pixels_[std::size_t(kScreenHeight - 1 - y) * kScreenWidth + x];
    }
    // Clips a column to the surface: false when nothing of it is visible.
    static bool clipColumn(int x, int& y, int& h);
    void drawGlyphs(int x, int y, std::uint32_t colour, std::string_view text);

    std::vector<std::uint32_t> pixels_;
    ScreenWindow* window_ = nullptr;
    BitmapFont font_;
    int mouseX_ = 0;
    int mouseY_ = 0;
};

// Whether the point (x, y), relative to where the image is drawn (before its offsets), falls
// on a non-black pixel of its Sprite. A missing Sprite is never hit.
bool hitTestImage(const SkinImage& image, int x, int y);

}  // namespace zk::ui
