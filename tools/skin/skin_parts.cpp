/*
 * Paints the skin's buttons, pads, icons and LED segments with QPainter. A button goes from
 * fittingFont(), which picks its font, to arrange(), which places icon and label as one block, and
 * on to drawFace(), which drawButton() may run an extra time for a glow or shadow before the final
 * ink. buttonPicture() and padPicture() pass their drawing to cutout() together with the backdrop
 * and the rounded outline. No state is kept between calls.
 */
#include "skin_parts.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QRadialGradient>

#include "skin_style.h"

#include <cmath>

namespace zk::skin {

void buttonSocket(QPainter& p, const QRectF& r, double radius) {
    // The recess is one pixel larger on each side and its radius grows by the same pixel, which
    // keeps its corners concentric with the button's.
    recess(p, r.adjusted(-1, -1, 1, 1), radius + 1, QColor(10, 10, 12));
}

namespace {

struct Content {
    QRectF iconBox;
    QPointF labelAt;  // baseline start
};

// Icon, gap and label count as one row centred in `r`; the results are rounded so that drawing
// starts on whole pixels.
Content arrange(const QRectF& r, const Face& face, const QFont& font) {
    const QFontMetricsF fm(font);
    const QStringList lines = face.label.split('\n');
    double textW = 0;
    for (const QString& l : lines) textW = std::max(textW, fm.horizontalAdvance(l));
    const double capH = fm.capHeight();
    // iconPixels 0 means automatic: capitals 7 pixels high give an icon of 8.
    const double iconSize = face.icon ? (face.iconPixels ? face.iconPixels : std::round(capH + 1)) : 0;
    const double gap = face.icon && !face.label.isEmpty() ? 4 : 0;
    const double total = iconSize + gap + textW;
    const double x0 = std::round(r.center().x() - total / 2);
    const double lineH = std::round(capH + 3);
    const double blockH = capH + lineH * double(lines.size() - 1);
    // This is the first line's baseline, with the whole block centred. With capitals of 7 and two
    // lines, lineH is 10 and blockH 17; around a centre of 20 the baselines fall at 19 and 29.
    const double baseline = std::round(r.center().y() + blockH / 2 - lineH * double(lines.size() - 1));
    Content c;
    c.iconBox = QRectF(x0, std::round(r.center().y() - iconSize / 2), iconSize, iconSize);
    c.labelAt = QPointF(x0 + iconSize + gap, baseline);
    return c;
}

void drawFace(QPainter& p, const QRectF& r, const Face& face, const QFont& font, const QColor& ink) {
    const Content c = arrange(r, face, font);
    if (face.icon) face.icon(p, c.iconBox, ink);
    p.setFont(font);
    p.setPen(ink);
    const QFontMetricsF fm(font);
    const QStringList lines = face.label.split('\n');
    double y = c.labelAt.y();
    // Must stay the same pitch as lineH in arrange(), or a label of several lines drifts off
    // centre.
    const double lineH = std::round(fm.capHeight() + 3);
    double textW = 0;
    for (const QString& l : lines) textW = std::max(textW, fm.horizontalAdvance(l));
    for (const QString& l : lines) {
        // labelAt.x() is the left edge of the widest line; shorter ones are indented by half the
        // difference.
        const double x = c.labelAt.x() + std::round((textW - fm.horizontalAdvance(l)) / 2);
        p.drawText(QPointF(x, y), l);
        y += lineH;
    }
}

// The label's face, its spacing and then its size given up until the label fits `room`.
QFont fittingFont(const Face& face, double room) {
    int pixels = face.labelPixels, spacing = face.labelSpacing;
    for (;;) {
        const QFont f = labelFont(pixels, true, true, spacing);
        const QFontMetricsF fm(f);
        double w = 0;
        for (const QString& l : face.label.split('\n')) w = std::max(w, fm.horizontalAdvance(l));
        if (face.icon) w += (face.iconPixels ? face.iconPixels : fm.capHeight() + 1) + 4;
        // Spacing goes first, then size: from 10 pixels with spacing 1 the tries are 10/1, 10/0,
        // 9/0 and so on. At 7 pixels without spacing the font is taken even if it is still too
        // wide, which ends the loop.
        if (w <= room || (spacing == 0 && pixels <= 7)) return f;
        if (spacing > 0) --spacing;
        else --pixels;
    }
}

}  // namespace

void drawButton(QPainter& p, const QRectF& r, Press press, const Face& face, double radius) {
    const bool down = press == Press::Down;
    const bool lit = face.light.has_value();
    // The pressed gradient runs the other way, darker at the top, so the face looks sunk rather
    // than raised.
    QColor top = down ? QColor(46, 48, 53) : QColor(92, 95, 102);
    QColor bottom = down ? QColor(60, 62, 68) : QColor(54, 56, 62);
    if (lit) {
        top = mix(top, *face.light, down ? 0.22 : 0.26);
        bottom = mix(bottom, *face.light, down ? 0.30 : 0.16);
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath body = roundedRect(r, radius);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillPath(body, g);
    p.setClipPath(body);
    if (down) {
        QLinearGradient shade(r.topLeft(), r.topLeft() + QPointF(0, 4));
        shade.setColorAt(0, QColor(0, 0, 0, 130));
        shade.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillRect(r, shade);
    } else {
        p.setPen(QPen(QColor(255, 255, 255, lit ? 70 : 56), 1));
        // On a button at whole pixels, a 1-pixel pen centred on 1.5 fills exactly the second pixel
        // row, just inside the outline drawn later.
        p.drawLine(QPointF(r.left() + 1, r.top() + 1.5), QPointF(r.right() - 1, r.top() + 1.5));
        p.setPen(QPen(QColor(0, 0, 0, 70), 1));
        p.drawLine(QPointF(r.left() + 1, r.bottom() - 1.5), QPointF(r.right() - 1, r.bottom() - 1.5));
    }
    // The clip is dropped here so that it cannot cut the outline or the label's glow; restore()
    // brings back the caller's own clip.
    p.setClipping(false);
    p.setPen(QPen(QColor(6, 6, 8), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius));

    const QRectF content = r.translated(0, down ? 1 : 0);
    const QFont font = fittingFont(face, r.width() - 6);
    const QColor ink = lit ? mix(*face.light, Qt::white, 0.45) : (down ? scaled(face.ink, 0.85) : face.ink);
    if (lit) {
        // The glow goes down before the sharp label, which stays crisp on top. An unlit raised
        // button gets a dark copy one pixel lower instead, and an unlit pressed one gets neither.
        glow(p, r.toAlignedRect().adjusted(-2, -2, 2, 2), *face.light, 1.0, 2,
             [&](QPainter& gp) { drawFace(gp, content, face, font, *face.light); });
    } else if (!down) {
        drawFace(p, content.translated(0, 1), face, font, QColor(0, 0, 0, 110));
    }
    drawFace(p, content, face, font, ink);
    if (face.led) {
        // Sits in the top right corner and moves down one pixel with the pressed face.
        const QPointF c(r.right() - 5.5, r.top() + (down ? 6 : 5));
        p.setPen(QPen(QColor(0, 0, 0, 160), 1));
        const QColor on = *face.led;
        if (face.ledOn) {
            QRadialGradient lg(c, 4);
            lg.setColorAt(0, mix(on, Qt::white, 0.6));
            lg.setColorAt(0.5, on);
            lg.setColorAt(1, scaled(on, 0.5));
            p.setBrush(lg);
        } else {
            p.setBrush(mix(scaled(on, 0.22), QColor(30, 30, 32), 0.5));
        }
        p.drawEllipse(c, 2.2, 2.2);
    }
    p.restore();
}

QImage buttonPicture(const QImage& backdrop, const QRect& r, Press press, const Face& face, double radius) {
    return cutout(backdrop, r, roundedRect(QRectF(r), radius),
                  [&](QPainter& p) { drawButton(p, QRectF(r), press, face, radius); });
}

QImage padPicture(const QImage& backdrop, const QRect& r, PadLight light, Press press, const QString& key,
                  int number) {
    const bool down = press == Press::Down;
    const QRectF rf(r);
    const double radius = 7;
    return cutout(backdrop, r, roundedRect(rf, radius), [&](QPainter& p) {
        // For a pad that is off this comes out green, but the lamp colour is then never read.
        QColor lamp = light == PadLight::Armed ? colours::kAmber : colours::kGreen;
        // Rubber body: lit pads glow through from below, strongest in the middle.
        QColor top(70, 72, 78), bottom(44, 46, 51);
        if (light != PadLight::Off) {
            top = mix(QColor(70, 72, 78), lamp, 0.42);
            bottom = mix(QColor(44, 46, 51), lamp, 0.30);
        }
        if (down) {
            top = scaled(top, 0.82);
            bottom = scaled(bottom, 0.88);
        }
        QLinearGradient g(rf.topLeft(), rf.bottomLeft());
        g.setColorAt(0, top);
        g.setColorAt(1, bottom);
        const QPainterPath body = roundedRect(rf, radius);
        p.fillPath(body, g);
        p.save();
        p.setClipPath(body);
        if (light != PadLight::Off) {
            // The radius goes by the width, so on a 96 × 66 pad it is 52.8: at the top and bottom
            // edges, 33 away from the centre, an armed pad's alpha of 95 is still about 36.
            QRadialGradient core(rf.center(), rf.width() * 0.55);
            core.setColorAt(0, QColor(lamp.red(), lamp.green(), lamp.blue(), light == PadLight::Sounding ? 150 : 95));
            core.setColorAt(1, QColor(lamp.red(), lamp.green(), lamp.blue(), 0));
            p.fillRect(rf, core);
        }
        if (down) {
            QLinearGradient shade(rf.topLeft(), rf.topLeft() + QPointF(0, 7));
            shade.setColorAt(0, QColor(0, 0, 0, 140));
            shade.setColorAt(1, QColor(0, 0, 0, 0));
            p.fillRect(rf, shade);
        } else {
            // Soft top sheen of the rubber.
            QLinearGradient sheen(rf.topLeft(), rf.topLeft() + QPointF(0, rf.height() * 0.5));
            sheen.setColorAt(0, QColor(255, 255, 255, 34));
            sheen.setColorAt(1, QColor(255, 255, 255, 0));
            // The shape ends at 55% of the height, beyond the gradient's end at 50%, so its lower
            // edge is fully transparent and does not show.
            p.fillPath(roundedRect(rf.adjusted(2, 2, -2, -rf.height() * 0.45), radius - 2), sheen);
        }
        p.restore();
        // The light guide around the pad's face.
        const QRectF ring = rf.adjusted(4, 4, -4, -4).translated(0, down ? 1 : 0);
        QColor ringColour = light == PadLight::Off ? QColor(88, 78, 60) : mix(lamp, Qt::white, 0.25);
        if (light != PadLight::Off) {
            glow(p, r.adjusted(-1, -1, 1, 1), lamp, 1.3, 2, [&](QPainter& gp) {
                gp.setBrush(Qt::NoBrush);
                gp.setPen(QPen(lamp, 2.0));
                gp.drawPath(roundedRect(ring, radius - 3));
            });
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ringColour, light == PadLight::Off ? 1.0 : 1.4));
        p.drawPath(roundedRect(ring, radius - 3));
        // Outline.
        p.setPen(QPen(QColor(6, 6, 8), 1));
        p.drawPath(roundedRect(rf.adjusted(0.5, 0.5, -0.5, -0.5), radius));
        // The PC key that strikes the pad, and the pad's number (its row in the sound list).
        const QRectF face = rf.translated(0, down ? 1 : 0);
        const QColor keyInk = light == PadLight::Off ? QColor(176, 178, 184) : mix(lamp, Qt::white, 0.7);
        const QColor numInk = light == PadLight::Off ? QColor(150, 126, 80) : mix(lamp, Qt::white, 0.35);
        if (light == PadLight::Off)
            text(p, face.adjusted(0, 5, 0, 5).translated(0, 1), key, labelFont(22, true, false), QColor(0, 0, 0, 90));
        // The key sits 5 pixels below centre to leave room for the number in the top left corner.
        text(p, face.adjusted(0, 5, 0, 5), key, labelFont(22, true, false), keyInk);
        text(p, QRectF(face.left() + 9, face.top() + 7, 30, 10), QString::number(number), labelFont(9, true, true, 0.3),
             numInk, Qt::AlignLeft | Qt::AlignTop);
    });
}

void iconPlay(QPainter& p, const QRectF& b, const QColor& ink) {
    QPainterPath path;
    path.moveTo(b.left() + b.width() * 0.15, b.top());
    path.lineTo(b.right() - b.width() * 0.05, b.center().y());
    path.lineTo(b.left() + b.width() * 0.15, b.bottom());
    path.closeSubpath();
    p.fillPath(path, ink);
}

void iconStop(QPainter& p, const QRectF& b, const QColor& ink) {
    p.fillRect(b.adjusted(b.width() * 0.1, b.height() * 0.1, -b.width() * 0.1, -b.height() * 0.1), ink);
}

// Widths and margins are rounded to keep the bars sharp and alike: a box 10 wide gives bars from 1
// to 4 and from 6 to 9.
void iconPause(QPainter& p, const QRectF& b, const QColor& ink) {
    const double w = std::round(b.width() * 0.32);
    p.fillRect(QRectF(b.left() + std::round(b.width() * 0.1), b.top(), w, b.height()), ink);
    p.fillRect(QRectF(b.right() - std::round(b.width() * 0.1) - w, b.top(), w, b.height()), ink);
}

// `direction` is 0 for left, 1 for right, 2 for up and anything else for down. The tip lies 0.7 of
// the half-size from the centre and the base 0.5.
void iconArrow(QPainter& p, const QRectF& b, const QColor& ink, int direction) {
    QPainterPath path;
    const QPointF c = b.center();
    const double h = b.width() / 2, v = b.height() / 2;
    switch (direction) {
        case 0:
            path.moveTo(c.x() - h * 0.7, c.y()), path.lineTo(c.x() + h * 0.5, c.y() - v), path.lineTo(c.x() + h * 0.5, c.y() + v);
            break;
        case 1:
            path.moveTo(c.x() + h * 0.7, c.y()), path.lineTo(c.x() - h * 0.5, c.y() - v), path.lineTo(c.x() - h * 0.5, c.y() + v);
            break;
        case 2:
            path.moveTo(c.x(), c.y() - v * 0.7), path.lineTo(c.x() - h, c.y() + v * 0.5), path.lineTo(c.x() + h, c.y() + v * 0.5);
            break;
        default:
            path.moveTo(c.x(), c.y() + v * 0.7), path.lineTo(c.x() - h, c.y() - v * 0.5), path.lineTo(c.x() + h, c.y() - v * 0.5);
            break;
    }
    path.closeSubpath();
    p.fillPath(path, ink);
}

// The box gives only the centre; the arrow has a fixed size of 4 by 7 pixels, with antialiasing
// off to keep its steps hard.
void iconPixelArrow(QPainter& p, const QRectF& b, const QColor& ink, int direction) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const int cx = int(std::floor(b.center().x())), cy = int(std::floor(b.center().y()));
    for (int i = 0; i < 4; ++i) {
        const int len = 7 - 2 * i;              // from the base to the tip
        // Places strip i so that the tip lands on the pointing side: for left, i = 0 to 3 gives
        // columns 1, 0, -1, -2 with lengths 7, 5, 3, 1; for right the columns run from -2 to 1.
        const int along = direction == 0 || direction == 2 ? 1 - i : i - 2;
        if (direction < 2)
            p.fillRect(QRect(cx + along, cy - len / 2, 1, len), ink);
        else
            p.fillRect(QRect(cx - len / 2, cy + along, len, 1), ink);
    }
    p.restore();
}

void iconPlus(QPainter& p, const QRectF& b, const QColor& ink) {
    // Never thinner than 2 pixels: a box 14 wide gives 3, while one 6 wide would round to 1 and is
    // raised to 2.
    const double t = std::max(2.0, std::round(b.width() * 0.22));
    p.fillRect(QRectF(b.left(), std::round(b.center().y() - t / 2), b.width(), t), ink);
    p.fillRect(QRectF(std::round(b.center().x() - t / 2), b.top(), t, b.height()), ink);
}

void iconMinus(QPainter& p, const QRectF& b, const QColor& ink) {
    // Same thickness rule as iconPlus(), so the two signs match in boxes of equal width.
    const double t = std::max(2.0, std::round(b.width() * 0.22));
    p.fillRect(QRectF(b.left(), std::round(b.center().y() - t / 2), b.width(), t), ink);
}

void ledSegment(QPainter& p, const QRect& r, const QColor& colour, bool on) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    if (on) {
        p.fillRect(r, colour);
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), mix(colour, Qt::white, 0.45));
        // QRect::bottom() is the last row inside the rectangle. Segments of 2 rows or fewer skip
        // this shade, which would leave no plain colour beside the highlight.
        if (r.height() > 2) p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), scaled(colour, 0.7));
    } else {
        // An unlit segment keeps a trace of its colour, so it can still be told apart when dark.
        const QColor off = mix(QColor(22, 23, 25), colour, 0.16);
        p.fillRect(r, off);
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), mix(off, Qt::white, 0.06));
    }
    p.restore();
}

}  // namespace zk::skin
