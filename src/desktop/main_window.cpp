/*
 * Sits between Qt and the client: Qt events are converted to surface pixels and key codes and
 * passed to the client, and what the client paints is copied into a stored image and drawn
 * enlarged. One whole-number scale links both directions, so pointer positions are divided by it
 * and repaint areas multiplied. Mouse, key-press and drop events pass a common input check, while
 * key releases and painting go on when input is blocked. Keys reported as down are remembered so
 * that their releases can be matched later.
 */
#include "desktop/main_window.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include <QCloseEvent>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <QUrl>

#include "desktop/cursor_shapes.h"
#include "desktop/key_mapping.h"
#include "ui/cp1250.h"
#include "ui/screen.h"

namespace zk::desktop {
namespace {

using ui::kScreenHeight;
using ui::kScreenWidth;

// Height kept free for the title bar and frame when choosing the scale and centring.
constexpr int kCaptionAllowance = 40;
// Held keys without a native scan code are keyed by their code in this range.
constexpr unsigned kKeyedByCode = 0x80000000u;

// Copies the bands the surface presents into the window's image (top-down, opaque).
class ImageTarget : public ui::PresentTarget {
public:
    explicit ImageTarget(QImage& image) : image_(image) {}
    void showBand(const ui::SurfaceBand& band) override {
        // Clipped to the image, since scanLine and the column writes below must stay within its
        // bounds.
        const int left = std::max(band.rect.left, 0), right = std::min(band.rect.right, kScreenWidth);
        const int top = std::max(band.rect.top, 0), bottom = std::min(band.rect.bottom, kScreenHeight);
        for (int y = top; y < bottom; ++y) {
            const std::uint32_t* from = band.row(y);
            auto* to = reinterpret_cast<QRgb*>(image_.scanLine(y));
            // Sets the alpha byte to 255 whatever the source holds there.
            for (int x = left; x < right; ++x) to[x] = from[x] | 0xff000000u;
        }
    }

private:
    QImage& image_;
};

// Keeps local files only and returns their paths in the system's file-name encoding; web links are
// skipped, so the result may be empty.
std::vector<std::string> localFiles(const QMimeData* data) {
    std::vector<std::string> paths;
    if (!data) return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    return paths;
}

// Reading the files is all a drop does: never let the source move them away.
bool acceptAsCopy(QDropEvent* event) {
    // Copy is preferred and link is the fallback; a source offering only a move is refused.
    if (event->possibleActions() & Qt::CopyAction) event->setDropAction(Qt::CopyAction);
    else if (event->possibleActions() & Qt::LinkAction) event->setDropAction(Qt::LinkAction);
    else return false;
    event->accept();
    return true;
}

}  // namespace

MainWindow::MainWindow(app::MainWindowClient* client)
    : client_(client), surface_(kScreenWidth, kScreenHeight, QImage::Format_RGB32) {
    surface_.fill(Qt::black);
    setWindowTitle(QStringLiteral("Zelkora"));
    // Caption, system menu, minimise and close; no maximise for a window of fixed size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Qt no longer clears the background before painting, so paintEvent has to cover the whole
    // area it is asked for.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Without tracking, moves would arrive only while a button is pressed.
    setMouseTracking(true);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(kScreenWidth, kScreenHeight);
}

void MainWindow::setStatusText(const QString& text) {
    statusText_ = text;
    QString line = text;
    // A sentence's full stop looks stray in a title bar.
    if (line.endsWith(u'.')) line.chop(1);
    setWindowTitle(line.isEmpty() ? QStringLiteral("Zelkora") : QString::fromUtf8("Zelkora — ") + line);
}

// Tries the largest factor first. For 1920×1040 available, 3 needs 1480 rows and fails, while 2
// needs 1280×1000 and fits. The result is 1 even when that does not fit either.
int MainWindow::chooseScale(QSize available) {
    for (int s = kMaxScale; s > 1; --s)
        if (kScreenWidth * s <= available.width() && kScreenHeight * s + kCaptionAllowance <= available.height())
            return s;
    return 1;
}

void MainWindow::setScale(int scale) {
    scale = std::clamp(scale, 1, kMaxScale);
    // A borderless window covering a 640×480 screen has no room to grow, so other requests are
    // overridden.
    if (fullScreen640_) scale = 1;
    const bool changed = scale != scale_;
    scale_ = scale;
    setFixedSize(kScreenWidth * scale_, kScreenHeight * scale_);
    centre();
    if (changed) update();
}

void MainWindow::placeOnScreen() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    fullScreen640_ = screen && screen->geometry().size() == QSize(kScreenWidth, kScreenHeight);
    // Changing window flags hides a window that is already visible, so this belongs before show().
    // The flag in fullScreen640_ must be settled before setScale, which reads it.
    setWindowFlag(Qt::FramelessWindowHint, fullScreen640_);
    setScale(fullScreen640_ || !screen ? 1 : chooseScale(screen->availableGeometry().size()));
}

void MainWindow::centre() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    if (fullScreen640_) {
        move(screen->geometry().topLeft());
        return;
    }
    const QRect area = screen->availableGeometry();
    // The offset is never negative, so a window larger than the area starts at its top left corner
    // and keeps the title within reach.
    move(area.x() + std::max(0, (area.width() - width()) / 2),
         area.y() + std::max(0, (area.height() - height() - kCaptionAllowance) / 2));
}

void MainWindow::invalidateSurface(int left, int top, int right, int bottom) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, kScreenWidth);
    bottom = std::min(bottom, kScreenHeight);
    if (right <= left || bottom <= top) return;
    // Clipping was done in surface pixels, with right and bottom exclusive. At scale 2, columns 10
    // to 19 become widget x 20 with width 20.
    update(left * scale_, top * scale_, (right - left) * scale_, (bottom - top) * scale_);
}

void MainWindow::setPointerCapture(bool captured) {
    if (captured) {
        // With a button down Qt already sends the moves here, so no grab is made. grabbed_ records
        // an explicit grab, so that releaseMouse is called only to undo one made here.
        if (!grabbed_ && isVisible() && QGuiApplication::mouseButtons() == Qt::NoButton) {
            grabMouse();
            grabbed_ = true;
        }
    } else if (grabbed_) {
        releaseMouse();
        grabbed_ = false;
    }
}

void MainWindow::setTooltipText(const std::string& cp1250) {
    // The text alone is not enough to skip: a tip that was hidden, or set while the pointer was
    // elsewhere, has tooltipShown_ false and is tried again when the same text is set.
    if (cp1250 == tooltip_ && tooltipShown_ == !cp1250.empty()) return;
    tooltip_ = cp1250;
    if (cp1250.empty()) {
        if (tooltipShown_) QToolTip::hideText();
        tooltipShown_ = false;
        return;
    }
    // The tip belongs to the window: a text set while the pointer is elsewhere waits for the
    // next hover.
    const QPoint pointer = QCursor::pos();
    tooltipShown_ = isVisible() && rect().contains(mapFromGlobal(pointer));
    if (tooltipShown_) QToolTip::showText(pointer, QString::fromStdString(ui::fromCp1250(cp1250)), this);
}

void MainWindow::setCursorNumber(int cursor) {
    if (cursor == cursorNumber_) return;
    const auto shape = cursorShape(cursor);
    // An unknown number is not stored either, so cursorNumber() keeps naming the shape on display.
    if (!shape) return;
    cursorNumber_ = cursor;
    setCursor(*shape);
}

QPoint MainWindow::surfacePoint(QPointF p) const {
    // Rounds down rather than towards zero: at scale 2, widget x −1 gives −1, outside the surface,
    // where truncation would give 0 and count as inside.
    return {int(std::floor(p.x() / scale_)), int(std::floor(p.y() / scale_))};
}

QPoint MainWindow::pointerSurfacePosition() const { return surfacePoint(mapFromGlobal(QPointF(QCursor::pos()))); }

void MainWindow::paintEvent(QPaintEvent* event) {
    const QRect r = event->rect();
    // Widens the area to whole surface pixels. QRect's right and bottom are inclusive, the area's
    // are exclusive: at scale 3, widget columns 4 to 7 give left 1 and right (7 + 3) / 3 = 3, that
    // is surface columns 1 and 2.
    ui::Rect area{std::max(r.left() / scale_, 0), std::max(r.top() / scale_, 0),
                  std::min((r.right() + scale_) / scale_, kScreenWidth),
                  std::min((r.bottom() + scale_) / scale_, kScreenHeight)};
    if (area.empty()) return;
    // The client refreshes surface_ first and the image is drawn after. With no client, the last
    // stored picture is shown again.
    if (client_) {
        ImageTarget target(surface_);
        client_->paint(area, target);
    }
    QPainter painter(this);
    // Smoothing off keeps each surface pixel a sharp square block.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(area.left * scale_, area.top * scale_, area.width() * scale_, area.height() * scale_),
                      surface_, QRect(area.left, area.top, area.width(), area.height()));
}

bool MainWindow::takesInput() const { return client_ && !inputBlocked_ && client_->acceptsInput(); }

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = surfacePoint(event->position());
    const bool inside = p.x() >= 0 && p.y() >= 0 && p.x() < kScreenWidth && p.y() < kScreenHeight;
    const bool wentOut = pointerInside_ && !inside;
    // Updated before the input check, so the inside state stays current while input is blocked.
    pointerInside_ = inside;
    if (!takesInput()) return;
    client_->mouseMove(p.x(), p.y());
    // During a press the moves keep coming from outside: leaving the surface cancels the press
    // unless a control holds the pointer capture (the client decides).
    if (wentOut) client_->pointerLeft();
}

void MainWindow::mouseButton(QMouseEvent* event, bool release) {
    // Left is 0 and right is 1 for the client; other buttons are dropped.
    const int button = event->button() == Qt::LeftButton ? 0 : event->button() == Qt::RightButton ? 1 : -1;
    if (button < 0 || !takesInput()) return;
    const QPoint p = surfacePoint(event->position());
    client_->button(p.x(), p.y(), release, button);
}

void MainWindow::mousePressEvent(QMouseEvent* event) { mouseButton(event, false); }
void MainWindow::mouseReleaseEvent(QMouseEvent* event) { mouseButton(event, true); }

void MainWindow::leaveEvent(QEvent*) {
    pointerInside_ = false;
    // tooltip_ keeps its text; only the shown flag is cleared, which lets setTooltipText show the
    // same text on a later hover.
    if (tooltipShown_) QToolTip::hideText();
    tooltipShown_ = false;
    if (takesInput()) client_->pointerLeft();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    const int code = appKeyCode(event->key(), event->modifiers(), event->nativeScanCode(), platformHasXkbScanCodes());
    // Ctrl with 1 to 3 sets the scale. It is handled before the input check, so it works while
    // input is blocked, and the client never sees the key. Keypad digits have other codes and do
    // not match.
    if ((event->modifiers() & Qt::ControlModifier) && code >= '1' && code <= '0' + kMaxScale) {
        if (!event->isAutoRepeat()) setScale(code - '0');
        return;
    }
    if (code == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (event->isAutoRepeat() || !takesInput()) return;
    // The top bit keeps plain codes apart from scan codes in the one map: 'A' (0x41) is held as
    // 0x80000041.
    const unsigned held = event->nativeScanCode() ? event->nativeScanCode() : kKeyedByCode | unsigned(code);
    // A second press without a release between is a repeat the toolkit did not mark.
    if (!heldKeys_.emplace(held, code).second) return;
    client_->keyDown(code);
}

void MainWindow::keyReleaseEvent(QKeyEvent* event) {
    if (event->isAutoRepeat()) return;
    // Looks up by scan code first, because the key may translate to a different code now than when
    // it was pressed. The fallback finds keys stored by code.
    auto it = event->nativeScanCode() ? heldKeys_.find(event->nativeScanCode()) : heldKeys_.end();
    if (it == heldKeys_.end()) {
        const int code =
            appKeyCode(event->key(), event->modifiers(), event->nativeScanCode(), platformHasXkbScanCodes());
        if (code) it = heldKeys_.find(kKeyedByCode | unsigned(code));
    }
    if (it == heldKeys_.end()) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    // Sends the code stored at the press. There is no input check here, so a key pressed before
    // input was blocked still gets its keyUp.
    const int code = it->second;
    heldKeys_.erase(it);
    if (client_) client_->keyUp(code);
}

void MainWindow::focusOutEvent(QFocusEvent* event) {
    // The releases of keys held now go to the window that takes the focus: end them here.
    releaseHeldKeys();
    QWidget::focusOutEvent(event);
}

void MainWindow::releaseHeldKeys() {
    // The map is emptied before the client is called, so a keyUp that leads back here finds
    // nothing to release twice.
    const auto held = std::exchange(heldKeys_, {});
    if (client_)
        for (const auto& [key, code] : held) client_->keyUp(code);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    // acceptAsCopy comes last because it accepts the event as a side effect; the other conditions
    // must have passed by then.
    if (!takesInput() || localFiles(event->mimeData()).empty() || !acceptAsCopy(event)) event->ignore();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const std::vector<std::string> paths = localFiles(event->mimeData());
    if (!takesInput() || paths.empty() || !acceptAsCopy(event)) {
        event->ignore();
        return;
    }
    const QPoint p = surfacePoint(event->position());
    client_->dropFiles(p.x(), p.y(), paths);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The client can refuse the close, and ignoring the event keeps the window open. Without a
    // client the window closes.
    if (client_ && !client_->requestClose()) event->ignore();
    else event->accept();
}

}  // namespace zk::desktop
