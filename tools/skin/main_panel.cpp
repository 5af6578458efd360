// The main panel: sound list, pads, transport and module buttons, LCD time, level meters, the
// 3D direction panel and the master volume.

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>

#include "skin_layout.h"
#include "skin_panels.h"
#include "skin_parts.h"
#include "skin_style.h"

namespace zk::skin {
namespace {

namespace L = layout;

// Index k belongs to pad k, which is printed with the number k + 1: pad 4 shows the key Q and the
// number 5.
const char* const kPadKeys[16] = {"1", "2", "3", "4", "Q", "W", "E", "R", "A", "S", "D", "F", "Z", "X", "C", "V"};
// Band of meter k (PasekLewy0k and PasekPrawy0k show band 7 − k).
const char* const kBandNames[8] = {"8k", "4k", "2k", "1k", "500", "200", "100", "50"};

// Turns a position on the panel into an offset from the element's own position, for pictures that
// do not start where their element does. Element position plus offset gives the top-left of `rect`
// again.
Picture placedAt(const QImage& image, const QRect& rect, int itemX, int itemY) {
    return {image, QPoint(rect.x() - itemX, rect.y() - itemY)};
}

// Serves buttons that look the same apart from being pressed. Where the down image needs another
// face, or a second variant exists, as with Play and the tracks, the element is put together by
// hand in addMainPanel.
void addButton(SkinBook& book, const char* name, const QImage& panel, const QRect& r, const Face& face,
               double radius = 3.0) {
    book.begin(name, r.x(), r.y());
    book.add(0, {buttonPicture(panel, r, Press::Up, face, radius), {}},
             Picture{buttonPicture(panel, r, Press::Down, face, radius), {}});
}

// --- The panel itself ----------------------------------------------------------------------

void drawSeam(QPainter& p) {
    // The groove between the upper and lower halves, where the open Track Editor's handle hangs.
    QLinearGradient g(0, 324, 0, 338);
    // Dark at the top and light at the bottom edge, so that the strip reads as sunk into the
    // metal.
    g.setColorAt(0, QColor(20, 21, 24));
    g.setColorAt(0.15, QColor(30, 31, 35));
    g.setColorAt(0.85, QColor(34, 35, 39));
    g.setColorAt(1, QColor(58, 60, 66));
    p.fillRect(QRect(0, 324, 640, 14), g);
    // A dark line above and a light one below close the groove, at rows 323 and 338, just outside
    // the 14 filled rows.
    p.fillRect(QRect(0, 323, 640, 1), QColor(10, 10, 12));
    p.fillRect(QRect(0, 338, 640, 1), QColor(86, 88, 95));
    // The upright groove between the pads and the right column uses the same pair of dark and
    // light, and stops where the horizontal one begins.
    p.fillRect(QRect(540, 0, 1, 323), QColor(14, 15, 17));
    p.fillRect(QRect(541, 0, 1, 323), QColor(84, 86, 92));
    const QFont f = labelFont(8, true, true, 0.8);
    silk(p, QRectF(10, 326, 140, 10), "POZIOM  L", f, colours::kSilkDim, Qt::AlignLeft | Qt::AlignVCenter);
    silk(p, QRectF(164, 326, 110, 10), QString::fromUtf8("KIERUNEK 3D"), f, colours::kSilkDim,
         Qt::AlignLeft | Qt::AlignVCenter);
    silk(p, QRectF(490, 326, 140, 10), "POZIOM  P", f, colours::kSilkDim, Qt::AlignRight | Qt::AlignVCenter);
}

void drawRightColumn(QPainter& p) {
    const QFont small = labelFont(8, true, true, 0.8);
    silk(p, QRectF(548, 2, 84, 9), "CZAS", small, colours::kSilkDim, Qt::AlignLeft | Qt::AlignVCenter);
    recess(p, QRectF(L::kLcdWindow), 3, QColor(16, 12, 8));
    // The colon between minutes and seconds, lit like the digits.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The second digit ends 20 pixels into the display and the third starts at 31, so dots 2
    // pixels wide at 26 stand in the middle of that gap. Moving the digits means moving this too.
    const int cx = L::kLcdX + 26;
    for (int y : {L::kLcdY + 6, L::kLcdY + 13}) {
        // The area given to the glow reaches 5 pixels past the dot on both sides and 4 above and
        // below, leaving room for the halo to fade out.
        glow(p, QRect(cx - 5, y - 4, 12, 10), colours::kAmber, 0.5, 2,
             [&](QPainter& gp) { gp.drawRect(QRectF(cx, y, 2, 2)); });
        // Painted after the glow, so the dot keeps a hard bright core.
        p.fillRect(QRect(cx, y, 2, 2), QColor(255, 196, 90));
    }
    p.restore();
    // These sockets stay in the panel image beneath the buttons that addMainPanel adds at the same
    // rectangles. The track buttons get theirs in the loop below, the volume buttons in
    // drawVolumeArea.
    for (const QRect& r : {L::kPlay, L::kPause, L::kNew, L::kLoad, L::kSave, L::kDrums, L::kWave, L::kSolo, L::kEax})
        buttonSocket(p, r);
    silk(p, QRectF(544, L::kTrackLabelY, 92, 9), QString::fromUtf8("ŚCIEŻKA"), small, colours::kSilkDim,
         Qt::AlignLeft | Qt::AlignVCenter);
    for (int t = 0; t < 4; ++t) buttonSocket(p, L::track(t));
    silk(p, QRectF(544, L::kModulesLabelY, 92, 9), QString::fromUtf8("MODUŁY"), small, colours::kSilkDim,
         Qt::AlignLeft | Qt::AlignVCenter);
    silk(p, QRectF(544, L::kReverbLabelY, 92, 9), QString::fromUtf8("POGŁOS"), small, colours::kSilkDim,
         Qt::AlignLeft | Qt::AlignVCenter);
}

void drawMeterWindow(QPainter& p, const QRect& window, bool left) {
    recess(p, QRectF(window), 3, QColor(12, 13, 15));
    const QFont f = labelFont(7, true, true, 0.0);
    for (int k = 0; k < 8; ++k) {
        // Takes the rectangle from the same functions that place the meter pictures, so a label
        // follows its bar if the layout moves it. The text box is wider than the bar and centred
        // on it.
        const QRect bar = left ? L::meterLeft(k) : L::meterRight(k);
        text(p, QRectF(bar.center().x() - 9, L::kMeterY + L::kMeterH + 2, 20, 9), kBandNames[k], f,
             QColor(112, 116, 124));
    }
}

void drawLogo(QPainter& p) {
    const QRectF r(L::kLogo);
    plate(p, r, 4, QColor(70, 72, 78), QColor(44, 45, 50));
    // One screw in each corner, 6 pixels in from both edges.
    for (QPointF c : {r.topLeft() + QPointF(6, 6), r.topRight() + QPointF(-6, 6), r.bottomLeft() + QPointF(6, -6),
                      r.bottomRight() + QPointF(-6, -6)})
        screw(p, c);
    silk(p, QRectF(r.left(), r.top() + 8, r.width(), 22), "ZELKORA", labelFont(19, true, false, 3.0),
         QColor(222, 224, 230));
    p.fillRect(QRectF(r.left() + 22, r.top() + 31, r.width() - 44, 1), colours::kAmberDim);
    silk(p, QRectF(r.left(), r.top() + 34, r.width(), 10), QString::fromUtf8("SAMPLER · SEKWENCER 3D"),
         labelFont(7, true, true, 0.9), QColor(200, 150, 70));
}

void drawVolumeArea(QPainter& p) {
    silk(p, QRectF(490, 429, 140, 10), QString::fromUtf8("GŁOŚNOŚĆ"), labelFont(8, true, true, 0.8),
         colours::kSilkDim, Qt::AlignLeft | Qt::AlignVCenter);
    // Only the well is drawn here; the segments come from volumePicture, which has one image for
    // each level.
    recess(p, QRectF(L::kVolumeWell), 2, QColor(12, 13, 15));
    buttonSocket(p, L::kVolumeMinus);
    buttonSocket(p, L::kVolumePlus);
    const QFont f = labelFont(7, true, true);
    text(p, QRectF(511, 465, 30, 9), "0", f, QColor(112, 116, 124), Qt::AlignLeft | Qt::AlignTop);
    text(p, QRectF(580, 465, 30, 9), "100%", f, QColor(112, 116, 124), Qt::AlignRight | Qt::AlignTop);
}

// Paints the fixed part of the panel, from the metal upwards: recesses and plates have to come
// after the metal that they are set into. All control pictures that depend on what lies behind
// them are cut from this image.
QImage drawPanel() {
    QImage img(L::kWidth, L::kHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    // Works on the image itself, and so runs before `p` is opened: Qt allows one active painter
    // per image.
    brushedMetal(img, img.rect(), colours::kMetalTop, colours::kMetalBottom, 7);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The bed the pads sit in.
    recess(p, QRectF(98, 17, 436, 304), 5, QColor(22, 23, 26));
    drawSeam(p);
    drawRightColumn(p);
    drawMeterWindow(p, L::kMeterWindowLeft, true);
    drawMeterWindow(p, L::kMeterWindowRight, false);
    recess(p, QRectF(L::kPanel3d), 5, QColor(12, 12, 12));
    drawLogo(p);
    drawVolumeArea(p);
    return img;
}

// --- Controls ------------------------------------------------------------------------------

}  // namespace

// Bands behind the rows of a list, the row's number in a gutter left of its text (the
// program's text starts 14 pixels into the list).
void rowBands(QPainter& p, const QRect& list, int firstTop, int rows) {
    // Measured from the layout's list position and not from `list`, because the text column is
    // fixed by that position. The gutter line at 12 leaves 2 pixels before the text at 14.
    const int gutterRight = layout::kListX + 12;
    p.fillRect(QRect(list.left() + 2, firstTop, gutterRight - list.left() - 2, rows * layout::kRowPitch),
               QColor(12, 10, 7));
    // One-pixel line between numbers and text; the bands start one pixel to its right.
    p.fillRect(QRect(gutterRight, firstTop, 1, rows * layout::kRowPitch), QColor(58, 46, 28));
    for (int k = 0; k < rows; ++k) {
        const int top = firstTop + k * layout::kRowPitch;
        // Tints every second row, starting with the one numbered 2. The others keep the colour the
        // caller has already painted, so the list's recess must be drawn before this function is
        // called.
        if (k % 2)
            p.fillRect(QRect(gutterRight + 1, top, list.right() - gutterRight - 2, layout::kRowPitch), QColor(27, 23, 16));
        const QString n = QString::number(k + 1);
        // Right-aligned: the start moves left by the width of the number, so 9 and 10 end in the
        // same column, one pixel short of the gutter line.
        pixelDigits(p, gutterRight - 1 - pixelDigitsWidth(n), top + 7, n, QColor(112, 86, 46));
    }
}

namespace {

// Corners are rounded by the path given to cutout, and the same radius is absent from the recess,
// which lies one pixel further in with a smaller one.
QImage listPicture(const QImage& panel) {
    const QRect r = L::kList;
    return cutout(panel, r, roundedRect(QRectF(r), 3), [&](QPainter& p) {
        recess(p, QRectF(r).adjusted(1, 1, -1, -1), 2, colours::kDisplay);
        // Bands behind the rows, level with the Track Editor's lanes; the row's number in the
        // margin left of its text matches the number on its pad.
        rowBands(p, r, L::kLaneY, 16);
        text(p, QRectF(r.left(), 313, r.width(), 8), QString::fromUtf8("PRÓBKI"), labelFont(7, true, true, 1.0),
             QColor(150, 112, 54));
    });
}

// The seven segments of a digit in its 10 × 20 box: a b c d e f g.
const QRect kSegments[7] = {{2, 0, 6, 2}, {8, 2, 2, 7}, {8, 11, 2, 7}, {2, 18, 6, 2},
                            {0, 11, 2, 7}, {0, 2, 2, 7}, {2, 9, 6, 2}};
// Lit segments for digits 0 to 9, in the letters of kSegments: 1 is b and c, 7 adds a, and 8
// lights all seven.
const char* const kDigitSegments[10] = {"abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"};

// Drawn at the place of the first digit only; the program shifts the same picture for the other
// three. The unlit segments are painted in each variant, so a new digit fully covers the one
// before it.
QImage lcdDigit(const QImage& panel, int digit) {
    const QRect r(L::kLcdX, L::kLcdY, L::kDigitW, L::kDigitH);
    QPainterPath box;
    box.addRect(QRectF(r));
    return cutout(panel, r, box, [&](QPainter& p) {
        const QString on = kDigitSegments[digit];
        // kSegments counts from the corner of the digit's box, while the painter works in panel
        // coordinates, hence the shift.
        auto segment = [&](int s) { return kSegments[s].translated(r.topLeft()); };
        for (int s = 0; s < 7; ++s)
            if (!on.contains(QChar('a' + s))) p.fillRect(segment(s), QColor(44, 30, 14));
        // Three passes in a fixed order: dim segments, then the glow that may spread over them,
        // then the lit segments on top with sharp edges. Another order would dull the lit ones or
        // cut off the halo.
        glow(p, r, colours::kAmber, 0.7, 1, [&](QPainter& gp) {
            for (int s = 0; s < 7; ++s)
                if (on.contains(QChar('a' + s))) gp.drawRect(segment(s));
        });
        for (int s = 0; s < 7; ++s)
            if (on.contains(QChar('a' + s))) p.fillRect(segment(s), QColor(255, 186, 70));
    });
}

// Counted from the bottom: segments 0 to 6 are green, 7 to 9 amber, 10 and 11 red.
QColor meterColour(int segment) {
    if (segment >= 10) return colours::kRed;
    if (segment >= 7) return colours::kAmber;
    return QColor(70, 230, 100);
}

// `level` is the number of lit segments, so 0 leaves all 12 dark and 12 lights the full bar. Dark
// segments are drawn too, which lets a lower level replace a higher one.
QImage meterPicture(const QImage& panel, const QRect& r, int level) {
    QPainterPath box;
    box.addRect(QRectF(r));
    return cutout(panel, r, box, [&](QPainter& p) {
        for (int s = 0; s < 12; ++s) {
            // Segment 0 ends on the bottom row of the bar and each further one starts one segment
            // height above it. The drawn height is one less than that step, which leaves a
            // single-pixel gap between neighbours.
            const QRect seg(r.left(), r.bottom() - (s + 1) * L::kMeterSegmentH + 2, r.width(), L::kMeterSegmentH - 1);
            ledSegment(p, seg, meterColour(s), s < level);
        }
    });
}

QImage volumePicture(const QImage& panel, int level) {
    const QRect r = L::kVolumeBar;
    QPainterPath box;
    box.addRect(QRectF(r));
    return cutout(panel, r, box, [&](QPainter& p) {
        // 19 segments rising like a wedge: level n lights the first n.
        for (int s = 0; s < 19; ++s) {
            // Integer arithmetic rounds half of s to the nearest pixel: s = 0 gives 5, s = 1 gives
            // 6, s = 9 gives 10 and s = 18 gives 14.
            const int h = 5 + (s * 9 + 9) / 18;
            // Segments are 4 pixels wide in steps of 5 and stand on the bottom row, so only their
            // tops rise.
            const QRect seg(r.left() + 5 * s, r.bottom() - h + 1, 4, h);
            // The share in the mix grows from 0 for the first segment to 0.6 for the last, so the
            // wedge changes colour evenly along its length.
            ledSegment(p, seg, mix(colours::kAmber, QColor(255, 236, 190), s / 18.0 * 0.6), s < level);
        }
    });
}

// Built from back to front: backdrop, haze, floor, spokes, rings, labels, and the listener last.
// The marker is not part of it but an element of its own, as it has to move.
QImage panel3dPicture(const QImage& panel) {
    const QRect r = L::kPanel3d;
    return cutout(panel, r, roundedRect(QRectF(r), 5), [&](QPainter& p) {
        const QRectF rf(r);
        QLinearGradient sky(rf.topLeft(), rf.bottomLeft());
        sky.setColorAt(0, QColor(20, 19, 17));
        sky.setColorAt(1, QColor(12, 11, 10));
        p.fillPath(roundedRect(rf, 5), sky);
        p.fillRect(QRectF(rf.left() + 1, rf.top() + 1, rf.width() - 2, 1), QColor(0, 0, 0, 140));
        // The half pixel puts the centre in the middle of the listener's pixel, so that shapes
        // around it come out symmetrical.
        const QPointF c(L::kListenerX + 0.5, L::kListenerY + 0.5);
        // A haze over the far edge of the floor, for depth.
        QRadialGradient haze(QPointF(c.x(), 380), 190);
        haze.setColorAt(0, QColor(120, 86, 36, 70));
        haze.setColorAt(1, QColor(120, 86, 36, 0));
        p.save();
        p.translate(c.x(), 380);
        // Flattens the round haze about the line y = 380: its radius of 190 stays across but
        // shrinks to about 42 up and down. The translations before and after keep that line in
        // place while the scale acts.
        p.scale(1.0, 0.22);
        p.translate(-c.x(), -380);
        p.fillRect(QRectF(rf.left(), 380 - 190, rf.width(), 380), haze);
        p.restore();
        // The floor: a disc seen at a slant, with rings and spokes every 45 degrees.
        QRadialGradient floor(c, L::kDiscRx);
        floor.setColorAt(0, QColor(58, 46, 26));
        floor.setColorAt(0.7, QColor(36, 29, 18));
        floor.setColorAt(1, QColor(26, 21, 14));
        p.save();
        p.translate(c);
        p.scale(1.0, L::kDiscRy / L::kDiscRx);
        p.setPen(Qt::NoPen);
        p.setBrush(floor);
        p.drawEllipse(QPointF(0, 0), L::kDiscRx, L::kDiscRx);
        p.restore();
        // `f` is the ring's share of the full disc, used on both radii so that the rings keep the
        // slant of the floor. Without the empty brush a ring would fill itself and hide the
        // spokes.
        auto ellipse = [&](double f, const QPen& pen) {
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(c, L::kDiscRx * f, L::kDiscRy * f);
        };
        for (int a = 0; a < 8; ++a) {
            // Cosine goes with the wide radius and sine with the flat one, so each spoke ends on
            // the rim. On the screen the angles look uneven: a = 2 points straight down and is
            // only kDiscRy long.
            const double t = a * M_PI / 4;
            p.setPen(QPen(QColor(84, 66, 36), 1));
            p.drawLine(c, c + QPointF(std::cos(t) * L::kDiscRx, std::sin(t) * L::kDiscRy));
        }
        ellipse(1.0 / 3, QPen(QColor(92, 72, 38), 1));
        ellipse(2.0 / 3, QPen(QColor(92, 72, 38), 1));
        // The rim is drawn last, over the ends of the spokes, and is brighter and thicker than the
        // inner rings.
        ellipse(1.0, QPen(QColor(176, 124, 48), 1.4));
        // Front lies up the screen (the listener faces away from the viewer).
        const QFont f = labelFont(8, true, true, 0.8);
        silk(p, QRectF(c.x() - 40, 366, 80, 11), QString::fromUtf8("PRZÓD"), f, QColor(210, 160, 80));
        text(p, QRectF(c.x() - 40, 468, 80, 10), QString::fromUtf8("TYŁ"), labelFont(7, true, true, 0.8),
             QColor(150, 116, 62));
        text(p, QRectF(168, 418, 12, 12), "L", f, QColor(210, 160, 80));
        text(p, QRectF(454, 418, 12, 12), "P", f, QColor(210, 160, 80));
        // The listener seen from above: head, ears and nose pointing ahead.
        p.setPen(QPen(QColor(20, 18, 16), 1));
        p.setBrush(QColor(196, 198, 204));
        // Ears and nose go first because the head, drawn over them, hides their inner ends. The
        // head has a radius of 5.5: an ear reaches from 4.5 to 8.5, and the nose starts inside the
        // circle and ends 9 pixels ahead.
        p.drawEllipse(c + QPointF(-6.5, 0), 2.0, 2.6);
        p.drawEllipse(c + QPointF(6.5, 0), 2.0, 2.6);
        QPainterPath nose;
        nose.moveTo(c + QPointF(-2.5, -4.5));
        nose.lineTo(c + QPointF(0, -9));
        nose.lineTo(c + QPointF(2.5, -4.5));
        nose.closeSubpath();
        p.drawPath(nose);
        QRadialGradient head(c + QPointF(-1.5, -1.5), 7);
        head.setColorAt(0, QColor(236, 238, 242));
        head.setColorAt(1, QColor(140, 142, 150));
        p.setBrush(head);
        p.drawEllipse(c, 5.5, 5.5);
    });
}

// Made without the panel image, unlike the fixed controls: the marker appears at changing places,
// so no background may be baked into it.
QImage markerPicture(bool highlighted) {
    return standalone(QSize(L::kMarker, L::kMarker), [&](QPainter& p) {
        const QPointF c(5.5, 5.5);
        p.setPen(QPen(QColor(12, 10, 8), 1.2));
        QRadialGradient g(c - QPointF(1.2, 1.2), 5.5);
        if (highlighted) {
            g.setColorAt(0, QColor(255, 255, 255));
            g.setColorAt(0.45, QColor(170, 255, 190));
            g.setColorAt(1, QColor(40, 190, 80));
        } else {
            g.setColorAt(0, QColor(255, 236, 180));
            g.setColorAt(0.5, colours::kAmber);
            g.setColorAt(1, QColor(170, 100, 20));
        }
        p.setBrush(g);
        // Radius 4.9 plus half of the 1.2 pen makes 5.5, so the disc with its outline spans
        // exactly 0 to 11 and is not clipped.
        p.drawEllipse(c, 4.9, 4.9);
        // A small inner ring marks the highlighted state by shape as well as by colour.
        if (highlighted) {
            p.setPen(QPen(QColor(12, 10, 8), 1));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(c, 2.0, 2.0);
        }
    });
}

// The Track Editor's handle: flat on top, rounded below. Variant 0 hangs from the top edge
// (pull the editor down), variant 1 from the open editor (push it back up).
QImage editorButtonPicture(const QImage& panel, int variant, Press press) {
    const QRect r = L::kEditorButton;
    // The shape starts 4 pixels above the button, as much as its corner radius, and the
    // intersection below cuts those rows off. This removes both upper corners and leaves a
    // straight top edge.
    QPainterPath tab = roundedRect(QRectF(r).adjusted(0, -4, 0, 0), 4);
    QPainterPath clip;
    clip.addRect(QRectF(r));
    tab = tab.intersected(clip);
    Face face;
    face.label = "TRACK EDITOR";
    face.labelPixels = 8;
    face.labelSpacing = 0;
    face.iconPixels = 6;
    // `variant` is captured by value since the function is stored in the face and called later by
    // the drawing code.
    face.icon = [variant](QPainter& p, const QRectF& b, const QColor& ink) { iconArrow(p, b, ink, variant ? 2 : 3); };
    // The button body uses the same raised rectangle and radius as the outline, so the two curves
    // meet at the bottom.
    return cutout(panel, r, tab, [&](QPainter& p) { drawButton(p, QRectF(r).adjusted(0, -4, 0, 0), press, face, 4); });
}

// Base for the faces of this panel; light, LED and icon are left at their defaults for the caller
// to fill in.
Face labelFace(const QString& label, int pixels = 9, int spacing = 1) {
    Face f;
    f.label = label;
    f.labelPixels = pixels;
    f.labelSpacing = spacing;
    return f;
}

Face iconFace(const QString& label, Icon icon, int pixels = 9, int spacing = 1) {
    Face f = labelFace(label, pixels, spacing);
    f.icon = std::move(icon);
    return f;
}

}  // namespace

// Adds the elements of the main panel to the book and returns a second image: the panel with the
// idle pads and the closed editor's handle drawn in. No other control is in the returned picture.
// `panel` itself stays untouched, since all the control pictures are cut from it.
QImage addMainPanel(SkinBook& book) {
    const QImage panel = drawPanel();
    // The copy shares its pixels with `panel` only until it is painted on; Qt then separates the
    // two, so drawing pads here does not reach the source of the cutouts.
    QImage resting = panel;
    QPainter rest(&resting);

    book.comment("Zelkora skin, written by the build (tools/skin). Positions are surface pixels.");
    book.comment("Black is transparent; every picture of a control covers the same pixels in all");
    book.comment("its variants, so showing one never leaves parts of another behind.");
    book.comment("");
    book.comment("Main panel");
    book.begin("Background", 0, 0);
    book.add(0, {panel, {}});

    for (int k = 0; k < 16; ++k) {
        const QRect r = L::pad(k);
        if (k == 0) book.comment("Sound pads: variant 0 idle, 1 armed, 2 sounding; image 1 up, image 2 down");
        book.begin("Key" + std::to_string(k), r.x(), r.y());
        for (int v = 0; v < 3; ++v) {
            // The variant number is cast straight to PadLight, so the order of that enum must stay
            // idle, armed, sounding.
            const PadLight light = PadLight(v);
            book.add(v, {padPicture(panel, r, light, Press::Up, kPadKeys[k], k + 1), {}},
                     Picture{padPicture(panel, r, light, Press::Down, kPadKeys[k], k + 1), {}});
        }
        // Reads back the element just filled, so it has to run before the next begin. Variant 0,
        // image 1 is the idle pad, not pressed.
        rest.drawImage(r.topLeft(), book.elements().back().variants[0].image1.image);
    }

    book.comment("Sound list: rows of text at (x + 14, y + 18 + 19 k), in line with the editor's lanes");
    book.begin("SamplesList", L::kListX, L::kListY);
    // The list's frame does not begin at the element's position, from which the program counts its
    // text rows, so the picture is stored with an offset.
    book.add(0, placedAt(listPicture(panel), L::kList, L::kListX, L::kListY));

    {
        book.comment("Play: variant 0 stopped, 1 running; image 1 up, image 2 down");
        Face stopped = iconFace("GRAJ", [](QPainter& p, const QRectF& b, const QColor& c) { iconPlay(p, b, c); }, 10);
        // An LED colour without ledOn gives a dark lamp; the running face sets the flag and adds
        // the green light.
        stopped.led = colours::kGreen;
        stopped.iconPixels = 9;
        Face running = iconFace("STOP", [](QPainter& p, const QRectF& b, const QColor& c) { iconStop(p, b, c); }, 10);
        running.led = colours::kGreen;
        running.ledOn = true;
        running.light = colours::kGreen;
        running.iconPixels = 8;
        const QRect r = L::kPlay;
        book.begin("Play", r.x(), r.y());
        // Running is a variant and pressed an image, so the button has four pictures and can show
        // a press in either state.
        book.add(0, {buttonPicture(panel, r, Press::Up, stopped), {}}, Picture{buttonPicture(panel, r, Press::Down, stopped), {}});
        book.add(1, {buttonPicture(panel, r, Press::Up, running), {}}, Picture{buttonPicture(panel, r, Press::Down, running), {}});
    }
    // Go by rectangle and label here, not by element name: "Stop" is the button labelled PAUZA at
    // kPause, and "Pause" further down is the one labelled NOWA at kNew.
    addButton(book, "Stop", panel, L::kPause,
              iconFace("PAUZA", [](QPainter& p, const QRectF& b, const QColor& c) { iconPause(p, b, c); }, 8, 0));
    addButton(book, "Save", panel, L::kSave, labelFace("ZAPISZ", 8, 0));
    addButton(book, "Rhythmex", panel, L::kDrums, labelFace("DRUM MACHINE", 9));
    addButton(book, "Sonarex", panel, L::kWave, labelFace("WAVE EDITOR", 9));
    addButton(book, "SOLO", panel, L::kSolo, labelFace("SOLO COMPOSER", 9));
    book.comment("Track buttons: image 2 (down) while the track is the current one");
    for (int t = 0; t < 4; ++t) {
        Face f = labelFace(QString::number(t + 1), 10);
        // Just the down image gets the amber light, as it also marks the current track. Tracks
        // count from 0 here, but from 1 in the label and the element name.
        Face current = f;
        current.light = colours::kAmber;
        const QRect r = L::track(t);
        book.begin("Play_track" + std::to_string(t + 1), r.x(), r.y());
        book.add(0, {buttonPicture(panel, r, Press::Up, f), {}}, Picture{buttonPicture(panel, r, Press::Down, current), {}});
    }
    addButton(book, "Volume_minus", panel, L::kVolumeMinus,
              iconFace("", [](QPainter& p, const QRectF& b, const QColor& c) { iconMinus(p, b, c); }, 9));
    addButton(book, "Volume_plus", panel, L::kVolumePlus,
              iconFace("", [](QPainter& p, const QRectF& b, const QColor& c) { iconPlus(p, b, c); }, 9));
    book.comment("Volume: variant = level 0-19");
    book.begin("Volume_bar", L::kVolumeBar.x(), L::kVolumeBar.y());
    // Level 0 is a variant of its own with all segments dark, so 19 segments need 20 variants.
    for (int v = 0; v < L::kVolumeLevels; ++v) book.add(v, {volumePicture(panel, v), {}});
    addButton(book, "Load", panel, L::kLoad, labelFace("WCZYTAJ", 8, 0));

    book.comment("3D direction panel; the marker is centred on its point: variant 0 normal, 1 highlighted");
    book.begin("Panel3d", L::kPanel3d.x(), L::kPanel3d.y());
    book.add(0, {panel3dPicture(panel), {}});
    // Steps back by half the marker's size, which centres it on the listener in the middle of the
    // disc.
    book.begin("Kierunek", L::kListenerX - L::kMarker / 2, L::kListenerY - L::kMarker / 2);
    book.add(0, {markerPicture(false), {}});
    book.add(1, {markerPicture(true), {}});

    addButton(book, "Pause", panel, L::kNew, labelFace("NOWA", 8, 0));

    book.comment("Level meters: variant = level 0-12; PasekLewy00 / PasekPrawy00 show the highest band");
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < 8; ++k) {
            // Each of the 16 meters gets its own set of pictures, cut at its own place on the
            // panel. The loop writes the eight on the left first, then the eight on the right.
            const QRect r = side == 0 ? L::meterLeft(k) : L::meterRight(k);
            book.begin((side == 0 ? "PasekLewy0" : "PasekPrawy0") + std::to_string(k), r.x(), r.y());
            for (int v = 0; v < L::kMeterLevels; ++v) book.add(v, {meterPicture(panel, r, v), {}});
        }

    book.comment("Song time: variant = digit, drawn at x offsets 0, 11, 31 and 42");
    book.begin("LCDCyfry", L::kLcdX, L::kLcdY);
    // The variant number is the digit itself, and one element serves all four places of the
    // display.
    for (int d = 0; d < 10; ++d) book.add(d, {lcdDigit(panel, d), {}});

    addButton(book, "EAX", panel, L::kEax, labelFace("EAX", 9));

    book.comment("Track Editor handle: variant 0 at the top edge (closed), 1 below the open editor");
    {
        const QRect r = L::kEditorButton;
        book.begin("Track_Editor_Button", r.x(), r.y());
        // The variant picks the arrow of the handle, and both are cut at the closed position,
        // although variant 1 is shown below the open editor.
        for (int v = 0; v < 2; ++v)
            book.add(v, {editorButtonPicture(panel, v, Press::Up), {}},
                     Picture{editorButtonPicture(panel, v, Press::Down), {}});
        // Takes the closed, unpressed handle, in the same way as the pads above.
        rest.drawImage(r.topLeft(), book.elements().back().variants[0].image1.image);
    }
    // Ends painting before the image is handed to the caller.
    rest.end();
    return resting;
}

}  // namespace zk::skin
