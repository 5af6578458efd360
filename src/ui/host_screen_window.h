#pragma once
// The Screen's window on a Host: every rectangle a primitive invalidates goes to the host's
// update region. User-interface thread.

#include "platform/host.h"
#include "ui/screen.h"

namespace zk::ui {

class HostScreenWindow : public ScreenWindow {
public:
    explicit HostScreenWindow(platform::Host& host) : host_(host) {}
    void invalidate(const Rect& r) override { host_.invalidate(r.left, r.top, r.right, r.bottom); }

private:
    platform::Host& host_;
};

}  // namespace zk::ui
