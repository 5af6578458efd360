#pragma once
// The main window: shows the program's 640×480 surface, scaled by a whole factor with sharp
// pixels, and hands mouse, keyboard, drop and close events to its client in surface pixels.
// User-interface thread.

#include <map>
#include <string>

#include <QImage>
#include <QWidget>

#include "app/main_window_client.h"

namespace zk::desktop {

class MainWindow : public QWidget {
public:
    static constexpr int kMaxScale = 3;

    explicit MainWindow(app::MainWindowClient* client = nullptr);

    void setClient(app::MainWindowClient* client) { client_ = client; }

    int scale() const { return scale_; }
    // 1…3: the window becomes 640·scale × 480·scale (fixed) and is centred again.
    void setScale(int scale);
    // The largest factor whose window fits `available` (room left for the title bar).
    static int chooseScale(QSize available);
    // Size, place and frame for the window's screen: borderless covering a screen of exactly
    // 640×480, otherwise captioned, at the largest scale that fits, centred.
    void placeOnScreen();

    // Schedules the surface rectangle (columns left … right−1, rows top … bottom−1; it may reach
    // beyond the surface) for repainting.
    void invalidateSurface(int left, int top, int right, int bottom);
    // While blocked (a progress window is open) input is dropped; painting goes on.
    void setInputBlocked(bool blocked) { inputBlocked_ = blocked; }
    bool inputBlocked() const { return inputBlocked_; }
    // Keeps pointer moves and the release coming to this window wherever the pointer is. During
    // a press the toolkit already does so; otherwise the mouse is grabbed explicitly.
    void setPointerCapture(bool captured);

    // The tooltip text (Windows-1250) shown at the pointer; empty hides it. Unchanged: nothing.
    void setTooltipText(const std::string& cp1250);
    // A cursor number of platform/host.h; an unknown number leaves the shape.
    void setCursorNumber(int cursor);
    int cursorNumber() const { return cursorNumber_; }

    // The status line shown after the program's name in the title ("Zelkora — …"); empty
    // leaves the name alone.
    void setStatusText(const QString& text);
    const QString& statusText() const { return statusText_; }

    // Widget pixels and surface pixels (surface points may lie outside 0…639, 0…479).
    QPoint surfacePoint(QPointF widgetPosition) const;
    QPoint widgetPoint(int x, int y) const { return {x * scale_, y * scale_}; }
    // The pointer's position now, in surface pixels.
    QPoint pointerSurfacePosition() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool takesInput() const;
    void mouseButton(QMouseEvent* event, bool release);
    void centre();
    void releaseHeldKeys();

    app::MainWindowClient* client_;
    QImage surface_;
    int scale_ = 1;
    bool fullScreen640_ = false;
    bool inputBlocked_ = false;
    bool pointerInside_ = false;
    bool grabbed_ = false;
    int cursorNumber_ = -1;
    std::string tooltip_;
    QString statusText_;
    bool tooltipShown_ = false;
    // Keys whose keyDown went out, by native scan code (or by code when there is none), so each
    // gets its one keyUp whatever the modifiers are by then.
    std::map<unsigned, int> heldKeys_;
};

}  // namespace zk::desktop
