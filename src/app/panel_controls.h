#pragma once
// The main panel's simple controls: a push button with its hover text and release action, the
// track buttons, the volume buttons and bar, the LCD time, the level bars and the "EAX"
// button. What the buttons do is given to them by the MainPanel. User-interface thread.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "ui/control.h"

namespace zk::app {

// Up (image 1) at rest, down (image 2) while pressed; acts on the release of its own press.
class PanelButton : public ui::Control {
public:
    PanelButton(std::string hoverText, int cursor) : hoverText_(std::move(hoverText)), cursor_(cursor) {}
    // Whether a press is taken (the button then shows down); all by default.
    std::function<bool()> canPress;
    // The release of an accepted press, with its button (0 left, 1 right).
    std::function<void(int button)> onRelease;
    // The hover text, when it depends on the state.
    std::function<std::string()> hoverTextOf;

    void paint() override { show(0, down_ ? 1 : 0); }
    void press(int x, int y, int button) override;
    void release(int x, int y, int button) override;
    void hover(int x, int y, int row) override;

private:
    std::string hoverText_;
    int cursor_;
    bool down_ = false;
    bool accepted_ = false;
};

// The volume level 0..19 and the master volume it gives (hundredths of a dB).
inline constexpr int kVolumeLevels = 19;
std::int32_t masterVolumeOfLevel(int level);
// "Głóśność: 52%" (UTF-8) for a level.
std::string volumeTooltip(int level);

class VolumeBar;

class VolumeButton : public ui::Control {
public:
    VolumeButton(int direction, VolumeBar& bar) : direction_(direction), bar_(bar) {}
    void paint() override { show(0, down_ ? 1 : 0); }
    void press(int x, int y, int button) override;
    void release(int x, int y, int button) override;
    void hover(int x, int y, int row) override;

private:
    int direction_;
    VolumeBar& bar_;
    bool down_ = false;
};

class VolumeBar : public ui::Control {
public:
    // Called with the master volume whenever the level changes.
    std::function<void(std::int32_t)> onVolume;
    void setButtons(VolumeButton& minus, VolumeButton& plus) {
        minus_ = &minus;
        plus_ = &plus;
    }
    int level() const { return level_; }
    void step(int direction);
    void paint() override;
    void hover(int x, int y, int row) override;

private:
    int level_ = kVolumeLevels;
    VolumeButton* minus_ = nullptr;
    VolumeButton* plus_ = nullptr;
};

// The song time as MM:SS in four digits of its own element.
class Lcd : public ui::Control {
public:
    void setSeconds(double seconds) { seconds_ = seconds; }
    double seconds() const { return seconds_; }
    // The four digits shown for a time: tens of minutes, minutes, tens of seconds, seconds.
    static std::array<int, 4> digits(double seconds);
    void paint() override;
    void hover(int x, int y, int row) override;

private:
    double seconds_ = 0.0;
};

// One level bar: variant = level 0..12.
class MeterBar : public ui::Control {
public:
    void setLevel(int level) { level_ = level; }
    int level() const { return level_; }
    void paint() override { show(level_, 0); }
    void hover(int x, int y, int row) override;

private:
    int level_ = 0;
};

}  // namespace zk::app
