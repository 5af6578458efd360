#pragma once
// ControlOwner: what the controls of the main window share and reach through their owner —
// the Screen they draw on, the SkinTable their elements come from, the root control their
// positions are laid out from, the host that shows the tooltip and the cursor and grabs the
// pointer, and which control holds the pointer capture. The App holds one and declares it
// before its controls, so that it outlives them. User-interface thread.

#include <string_view>

namespace zk::platform {
class Host;
}

namespace zk::ui {

class Control;
class Screen;
class SkinTable;

class ControlOwner {
public:
    ControlOwner() = default;
    ControlOwner(Screen* screen, const SkinTable* skin, platform::Host* host)
        : screen_(screen), skin_(skin), host_(host) {}
    ControlOwner(const ControlOwner&) = delete;
    ControlOwner& operator=(const ControlOwner&) = delete;

    Screen* screen() const { return screen_; }
    const SkinTable* skin() const { return skin_; }
    platform::Host* host() const { return host_; }
    void setScreen(Screen* screen) { screen_ = screen; }
    void setSkin(const SkinTable* skin) { skin_ = skin; }
    void setHost(platform::Host* host) { host_ = host; }

    // The root control: it gets this owner, and every setPosition lays the tree out from it.
    Control* root() const { return root_; }
    void setRoot(Control& root);

    // The control that holds the pointer capture (see Control::capturePointer), or null.
    Control* captured() const { return captured_; }
    int captureButton() const { return captureButton_; }

    // The hover texts and cursors of the controls; nothing without a host.
    void setTooltipText(std::string_view cp1250) const;
    void setCursor(int cursor) const;

private:
    friend class Control;

    Screen* screen_ = nullptr;
    const SkinTable* skin_ = nullptr;
    platform::Host* host_ = nullptr;
    Control* root_ = nullptr;
    Control* captured_ = nullptr;
    int captureButton_ = 0;
};

}  // namespace zk::ui
