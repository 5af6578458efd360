#pragma once
// What the main window hands its events to (the App; a fake in the window's tests). Surface
// coordinates (0..639, 0..479; outside values are possible while the pointer is captured).
// User-interface thread.

#include <string>
#include <vector>

#include "ui/screen.h"

namespace zk::app {

class MainWindowClient {
public:
    virtual ~MainWindowClient() = default;
    // Paints `rect` of the surface into `target`.
    virtual void paint(const ui::Rect& rect, ui::PresentTarget& target) const = 0;
    // False while starting up or while a progress window is open: only painting happens.
    virtual bool acceptsInput() const = 0;
    virtual void mouseMove(int x, int y) = 0;
    // button 0 left, 1 right.
    virtual void button(int x, int y, bool release, int button) = 0;
    virtual void dropFiles(int x, int y, const std::vector<std::string>& paths) = 0;
    // Key codes of app.h's KeyCode; the window sends one keyDown per physical press (no
    // auto-repeat) and one keyUp.
    virtual void keyDown(int key) = 0;
    virtual void keyUp(int key) = 0;
    virtual void pointerLeft() = 0;
    // True when the program should end.
    virtual bool requestClose() = 0;
};

}  // namespace zk::app
