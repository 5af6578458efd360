/*
 * Turns presses on the panel's controls into images, volume steps and callbacks, and paints the
 * volume and the song time. A PanelButton acts on release, but a VolumeButton steps its bar
 * already on the press. The bar then reports the new volume and repaints itself with both buttons,
 * each of which keeps its own down state.
 */
#include "app/panel_controls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/host.h"
#include "ui/control_owner.h"
#include "ui/cp1250.h"
#include "engine/sound_engine.h"

namespace zk::app {
namespace {

void hoverWith(const ui::Control& c, const std::string& utf8, int cursor) {
    if (!c.owner()) return;
    c.owner()->setTooltipText(ui::toCp1250(utf8));
    c.owner()->setCursor(cursor);
}

}  // namespace

void PanelButton::press(int, int, int) {
    accepted_ = !canPress || canPress();
    if (!accepted_) return;
    down_ = true;
    paint();
}

void PanelButton::release(int, int, int button) {
    // A cancelled release brings the button back up without its action. Both flags are cleared
    // before the callback runs, so it finds the button at rest.
    const bool act = accepted_ && button != kCancelled;
    accepted_ = false;
    if (down_) {
        down_ = false;
        paint();
    }
    if (act && onRelease) onRelease(button);
}

void PanelButton::hover(int, int, int) { hoverWith(*this, hoverTextOf ? hoverTextOf() : hoverText_, cursor_); }

// Level 0 is handled apart because the logarithm of 0 is not finite. Level 19 gives 0, and level
// 10 gives 2000 * log10(10/19), cut to -557.
std::int32_t masterVolumeOfLevel(int level) {
    if (level <= 0) return engine::kSilent;
    return std::int32_t(std::trunc(2000.0 * std::log10(double(level) / kVolumeLevels)));
}

std::string volumeTooltip(int level) {
    char text[64];
    std::snprintf(text, sizeof text, "%s: %d%%", "Głóśność", level * 100 / kVolumeLevels);
    return text;
}

void VolumeButton::press(int, int, int) {
    bar_.step(direction_);
    down_ = true;
    paint();
}

void VolumeButton::release(int, int, int) {
    down_ = false;
    paint();
}

void VolumeButton::hover(int, int, int) {
    hoverWith(*this, direction_ < 0 ? "Zmniejsz głośność" : "Zwiększ głośność", platform::kCursorArrow);
}

void VolumeBar::step(int direction) {
    level_ = std::clamp(level_ + direction, 0, kVolumeLevels);
    if (onVolume) onVolume(masterVolumeOfLevel(level_));
    paint();
}

void VolumeBar::paint() {
    show(level_, 0);
    if (minus_) minus_->paint();
    if (plus_) plus_->paint();
}

void VolumeBar::hover(int, int, int) { hoverWith(*this, volumeTooltip(level_), platform::kCursorArrow); }

// Fractions are dropped: 75.9 becomes 75 s and shows 0, 1, 1, 5. Negative times show 00:00.
std::array<int, 4> Lcd::digits(double seconds) {
    // Times beyond 99:59 keep their last two digits of minutes: the display has four places.
    const long long s = seconds > 0.0 ? (long long)(seconds) : 0;
    const long long m = s / 60;
    return {int(m / 10 % 10), int(m % 10), int(s % 60 / 10), int(s % 10)};
}

void Lcd::paint() {
    static constexpr int kOffsets[4] = {0, 11, 31, 42};
    const auto d = digits(seconds_);
    int x = 0, y = 0;
    getPosition(x, y);
    for (int i = 0; i < 4; ++i) {
        setPosition(x + kOffsets[i], y);
        show(d[i], 0);
    }
    // The one element was moved to each digit's place in turn; without this the next paint would
    // start 42 further right.
    setPosition(x, y);
}

void Lcd::hover(int, int, int) { hoverWith(*this, "", platform::kCursorArrow); }

void MeterBar::hover(int, int, int) { hoverWith(*this, "", platform::kCursorArrow); }

}  // namespace zk::app
