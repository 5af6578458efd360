/*
 * Supplies the drawing vocabulary of the skin: colour arithmetic, fonts, brushed and bevelled
 * surfaces, lettering, light effects and the cutting of finished pictures. The painting functions
 * work on the caller's painter and put its state back afterwards, so they can be called in any
 * order, later ones covering earlier ones. The picture makers run a paint callback on an image of
 * their own and reduce its alpha to fully clear or fully opaque.
 */
#include "skin_style.h"

#include <QFontDatabase>
#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zk::skin {

// Blends all four channels, alpha included: t = 0 gives `a`, t = 1 gives `b`, and 100 to 200 at
// 0.25 gives 125. A t outside that range extrapolates until the clamp stops it.
QColor mix(const QColor& a, const QColor& b, double t) {
    auto m = [t](int x, int y) { return std::clamp(int(std::lround(x + (y - x) * t)), 0, 255); };
    return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()), m(a.alpha(), b.alpha()));
}

// Alpha stays as it was. A factor above 1 saturates channel by channel, so 200 at 1.5 becomes 255
// and the hue can shift.
QColor scaled(const QColor& c, double factor) {
    auto s = [factor](int x) { return std::clamp(int(std::lround(x * factor)), 0, 255); };
    return QColor(s(c.red()), s(c.green()), s(c.blue()), c.alpha());
}

bool loadFonts(const QString& dir) {
    bool any = false;
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansCondensed.ttf",
                             "DejaVuSansCondensed-Bold.ttf"})
        any |= QFontDatabase::addApplicationFont(dir + "/" + file) >= 0;
    return any;
}

QFont labelFont(int pixelSize, bool bold, bool condensed, double spacing) {
    QFont f(condensed ? "DejaVu Sans Condensed" : "DejaVu Sans");
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    // Whole pixels only: with hinted advances a fraction piles up into uneven gaps.
    if (std::round(spacing) != 0.0) f.setLetterSpacing(QFont::AbsoluteSpacing, std::round(spacing));
    return f;
}

// A xorshift step: the same seed gives the same sequence and so the same picture. Results run from
// -1.0 to 0.9999. The state must not be zero, as zero stays zero and would yield -1.0 for ever.
double Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return double(state_ % 20000u) / 10000.0 - 1.0;
}

void brushedMetal(QImage& img, const QRect& area, const QColor& top, const QColor& bottom, std::uint32_t seed) {
    Noise noise(seed);
    // Only the part inside the image is painted, yet `t` below is measured over the full area, so
    // clipping does not shift the gradient. The rows are accessed as QRgb, so the image needs a
    // 32-bit format.
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const double t = area.height() > 1 ? double(y - area.top()) / (area.height() - 1) : 0.0;
        const QColor base = mix(top, bottom, t);
        // Brushing: each row a little lighter or darker, the grain drifting slowly along it.
        const double row = noise.next() * 2.6;
        double grain = noise.next() * 2.0;
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            // Keeping 96 % of the old value makes neighbouring pixels alike, which reads as
            // streaks. Since the noise stays within ±1, the grain cannot grow beyond 0.45 / 0.04 =
            // 11.25 either way.
            grain = grain * 0.96 + noise.next() * 0.45;
            const double d = row + grain + noise.next() * 0.8;
            // One offset for all three channels changes the brightness only. The lower limit of 1
            // avoids pure black, because a pixel value of 0 counts as transparent in the skin's
            // pictures.
            auto c = [d](int v) { return std::clamp(int(std::lround(v + d)), 1, 255); };
            line[x] = qRgb(c(base.red()), c(base.green()), c(base.blue()) + 0);
        }
    }
}

QPainterPath roundedRect(const QRectF& r, double radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

void recess(QPainter& p, const QRectF& r, double radius, const QColor& fill) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The bevel: shade above, light below, one pixel outside the window.
    const QRectF rim = r.adjusted(-1, -1, 1, 1);
    QLinearGradient bevel(rim.topLeft(), rim.bottomLeft());
    bevel.setColorAt(0, QColor(0, 0, 0, 150));
    bevel.setColorAt(0.5, QColor(0, 0, 0, 60));
    bevel.setColorAt(1, QColor(255, 255, 255, 46));
    p.setPen(Qt::NoPen);
    p.setBrush(bevel);
    p.drawPath(roundedRect(rim, radius + 1));
    p.setBrush(fill);
    p.drawPath(roundedRect(r, radius));
    // The inner shadow along the top edge.
    p.setClipPath(roundedRect(r, radius));
    QLinearGradient shadow(r.topLeft(), r.topLeft() + QPointF(0, 5));
    shadow.setColorAt(0, QColor(0, 0, 0, 120));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(r, shadow);
    p.restore();
}

void plate(QPainter& p, const QRectF& r, double radius, const QColor& top, const QColor& bottom) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(QPen(QColor(8, 8, 10, 200), 1));
    p.setBrush(g);
    // Half a pixel of inset puts the one-pixel pen on pixel centres, so the outline stays sharp
    // and inside `r`.
    p.drawPath(roundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius));
    p.setPen(QPen(QColor(255, 255, 255, 38), 1));
    // The highlight lies in the second pixel row, just under the outline, and stops short of both
    // rounded corners.
    p.drawLine(QPointF(r.left() + radius, r.top() + 1.5), QPointF(r.right() - radius, r.top() + 1.5));
    p.restore();
}

void screw(QPainter& p, const QPointF& c) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawEllipse(c + QPointF(0, 0.6), 3.4, 3.4);
    QRadialGradient g(c - QPointF(1, 1), 4.0);
    g.setColorAt(0, QColor(150, 152, 158));
    g.setColorAt(1, QColor(62, 64, 70));
    p.setBrush(g);
    p.drawEllipse(c, 2.9, 2.9);
    p.setPen(QPen(QColor(24, 25, 28), 1.0));
    p.drawLine(c + QPointF(-1.9, 1.1), c + QPointF(1.9, -1.1));
    p.restore();
}

void text(QPainter& p, const QRectF& box, const QString& s, const QFont& f, const QColor& c, int align) {
    p.save();
    p.setFont(f);
    p.setPen(c);
    p.drawText(box.toAlignedRect(), align, s);
    p.restore();
}

void silk(QPainter& p, const QRectF& box, const QString& s, const QFont& f, const QColor& c, int align) {
    // The dark copy, one pixel lower, has to come first, or it would cover the lettering.
    text(p, box.translated(0, 1), s, f, QColor(0, 0, 0, 120), align);
    text(p, box, s, f, c, align);
}

namespace {

// Three passes of a box blur over a premultiplied picture: close to a Gaussian.
void blur(QImage& img, int radius) {
    if (radius <= 0) return;
    const int w = img.width(), h = img.height();
    auto pass = [&](bool horizontal) {
        const int n = horizontal ? w : h, lines = horizontal ? h : w;
        std::vector<QRgb> buf(static_cast<std::size_t>(n));
        for (int l = 0; l < lines; ++l) {
            auto px = [&](int i) -> QRgb& {
                return horizontal ? reinterpret_cast<QRgb*>(img.scanLine(l))[i]
                                  : reinterpret_cast<QRgb*>(img.scanLine(i))[l];
            };
            // The line is copied first because results are written back in place, while the window
            // still has to subtract original values.
            for (int i = 0; i < n; ++i) buf[std::size_t(i)] = px(i);
            int sa = 0, sr = 0, sg = 0, sb = 0;
            const int span = 2 * radius + 1;
            // A running sum avoids adding up the whole window for each pixel. Starting before the
            // line fills the window first: with radius 1, i = -2 and -1 add pixels 0 and 1 before
            // pixel 0 is written. Positions outside count as transparent, because the divisor
            // stays the full span, so the light fades towards the edges.
            for (int i = -radius - 1; i < n; ++i) {
                auto add = [&](int k, int sign) {
                    if (k < 0 || k >= n) return;
                    const QRgb q = buf[std::size_t(k)];
                    sa += sign * qAlpha(q), sr += sign * qRed(q), sg += sign * qGreen(q), sb += sign * qBlue(q);
                };
                add(i + radius + 1, 1);
                add(i - radius, -1);
                if (i + 1 >= 0 && i + 1 < n) px(i + 1) = qRgba(sr / span, sg / span, sb / span, sa / span);
            }
        }
    };
    for (int k = 0; k < 3; ++k) {
        pass(true);
        pass(false);
    }
}

}  // namespace

// Paints `shape` in one colour on a separate layer, blurs it and adds it to what `p` already
// shows. `clip` is the layer's extent: light beyond it is cut off, so leave room for the blur.
void glow(QPainter& p, const QRect& clip, const QColor& c, double strength, int radius,
          const std::function<void(QPainter&)>& shape) {
    QImage layer(clip.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing);
        // Lets `shape` use the same coordinates as `p`, although the layer starts at `clip`.
        lp.translate(-clip.topLeft());
        lp.setPen(Qt::NoPen);
        lp.setBrush(c);
        shape(lp);
    }
    blur(layer, radius);
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.setOpacity(std::clamp(strength, 0.0, 1.0));
    p.drawImage(clip.topLeft(), layer);
    // Opacity ends at 1, so the excess is added in a second pass: 1.5 means one full layer plus
    // one at half. Anything above 2 has no further effect.
    if (strength > 1.0) {
        p.setOpacity(std::clamp(strength - 1.0, 0.0, 1.0));
        p.drawImage(clip.topLeft(), layer);
    }
    p.restore();
}

namespace {
// Rows of the 3×5 digits, three bits each, most significant bit on the left.
constexpr int kDigitRows[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};
}  // namespace

// Each digit takes three columns and a gap, with no gap after the last: two digits are 7 pixels
// wide.
int pixelDigitsWidth(const QString& digits) { return digits.isEmpty() ? 0 : int(digits.size()) * 4 - 1; }

void pixelDigits(QPainter& p, int x, int y, const QString& digits, const QColor& c) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < digits.size(); ++i) {
        const int d = digits[i].digitValue();
        // Other characters draw nothing but still take up their four columns.
        if (d < 0) continue;
        // The mask 4 >> col tests the leftmost column first. The top row of "1" is 2, binary 010,
        // so only its middle pixel is set.
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (kDigitRows[d][row] & (4 >> col)) p.fillRect(QRect(x + i * 4 + col, y + row, 1, 1), c);
    }
    p.restore();
}

// `paint` works on a copy of the whole backdrop in the backdrop's coordinates, so soft edges blend
// with the real panel behind them before `rect` is cut out.
QImage cutout(const QImage& backdrop, const QRect& rect, const QPainterPath& shape,
              const std::function<void(QPainter&)>& paint) {
    QImage work = backdrop.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&work);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        paint(p);
    }
    QImage out = work.copy(rect);
    QImage mask(rect.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter mp(&mask);
        mp.setRenderHint(QPainter::Antialiasing);
        mp.translate(-rect.topLeft());
        mp.fillPath(shape, Qt::white);
    }
    // Any pixel that `shape` touches, however slightly, becomes opaque, since its colour already
    // contains the backdrop. The rest becomes 0.
    for (int y = 0; y < out.height(); ++y) {
        auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        const auto* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < out.width(); ++x)
            o[x] = qAlpha(m[x]) == 0 ? 0u : (o[x] | 0xFF000000u);
    }
    return out;
}

QImage standalone(const QSize& size, const std::function<void(QPainter&)>& paint) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        paint(p);
    }
    // Leaving the premultiplied format restores the full colour before alpha is forced to opaque.
    // Half-covered white is stored as about 128 there and would otherwise turn grey.
    QImage out = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        // There is no backdrop to blend soft edges with, so pixels under half coverage are dropped
        // and the others become solid.
        for (int x = 0; x < out.width(); ++x) o[x] = qAlpha(o[x]) < 128 ? 0u : (o[x] | 0xFF000000u);
    }
    return out;
}

}  // namespace zk::skin
