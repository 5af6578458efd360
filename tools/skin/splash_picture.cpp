/*
 * Paints the start-up picture in code and saves it as a bitmap that the program's own reader has
 * accepted. drawSplash lays down metal and then hands one painter to vignette, bezel, display,
 * pads and loading in turn, each painting over what is already there. The layers share only that
 * painter and the fixed rectangles below. Once the painter is gone, liftToFloor raises pixels that
 * are too dark, and writeSplash encodes the result, checks it and writes it.
 */
#include "splash_picture.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>

#include "bmp_file.h"
#include "skin_layout.h"
#include "skin_style.h"
#include "ui/sprite.h"

namespace zk::skin {
namespace {

namespace L = layout;

// The darkest the picture gets: black would be a hole in it.
constexpr int kFloorR = 6, kFloorG = 7, kFloorB = 9;

// Both rectangles are centred on a 640-wide surface: 64 + 512 + 64 and 76 + 488 + 76. Moving or
// resizing one means recomputing its left edge by hand.
const QRectF kWindow(64, 92, 512, 184);
const QRectF kPadBed(76, 304, 488, 46);
// The row takes 16 × 22 + 15 × 8 = 472 pixels, which leaves 8 at either end of the 488-wide bed,
// the same as the gap between pads.
constexpr int kPads = 16, kPadSize = 22, kPadGap = 8;

// Edges fall off into shade, as the panel under a lamp.
void vignette(QPainter& p) {
    // The centre sits above the middle of the picture, so the bottom darkens more. A bottom corner
    // is about 425 pixels away, 0.90 of the radius, giving alpha near 122; a top corner is about
    // 377 away, giving near 93.
    QRadialGradient g(QPointF(320, 200), 470);
    g.setColorAt(0, QColor(0, 0, 0, 0));
    g.setColorAt(0.55, QColor(0, 0, 0, 20));
    g.setColorAt(1, QColor(0, 0, 0, 150));
    p.fillRect(QRect(0, 0, L::kWidth, L::kHeight), g);
}

// The front plate's edge: a dark groove a few pixels in, lit on its lower side.
void bezel(QPainter& p) {
    // The half-pixel offset puts a one-pixel pen on pixel centres; on whole coordinates
    // antialiasing would smear the line over two rows.
    const QRectF r(7.5, 7.5, L::kWidth - 15, L::kHeight - 15);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(10, 11, 13, 210), 1));
    p.drawRoundedRect(r, 6, 6);
    p.setPen(QPen(QColor(255, 255, 255, 26), 1));
    p.drawRoundedRect(r.translated(0, 1).adjusted(1, 1, -1, -1), 5, 5);
    for (QPointF c : {QPointF(20, 20), QPointF(620, 20), QPointF(20, 460), QPointF(620, 460)}) screw(p, c);
}

// The name lit in amber behind glass, the subtitle printed under it.
void display(QPainter& p) {
    recess(p, kWindow, 8, colours::kDisplay);
    p.save();
    // Keeps the glass lines and the sheen inside the rounded corners. The clip is dropped again
    // before the lettering.
    p.setClipPath(roundedRect(kWindow, 8));
    // Faint lines of the display's glass, every third row.
    for (int y = int(kWindow.top()) + 2; y < kWindow.bottom(); y += 3)
        p.fillRect(QRectF(kWindow.left(), y, kWindow.width(), 1), QColor(255, 176, 46, 5));
    // A sheen across the glass's upper half.
    QLinearGradient sheen(kWindow.topLeft(), kWindow.topLeft() + QPointF(0, kWindow.height() * 0.5));
    sheen.setColorAt(0, QColor(255, 255, 255, 12));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(kWindow, sheen);
    p.restore();

    const QFont title = labelFont(76, true, false, 10.0);
    const QRectF titleBox(kWindow.left(), kWindow.top() + 22, kWindow.width(), 92);
    // The halo goes down first and the sharp letters on top. Both passes need the same font, box,
    // alignment and string, or the light would sit beside the text.
    glow(p, kWindow.toAlignedRect(), colours::kAmber, 0.75, 7, [&](QPainter& gp) {
        gp.setPen(colours::kAmber);
        gp.setFont(title);
        gp.drawText(titleBox.toAlignedRect(), Qt::AlignCenter, "ZELKORA");
    });
    // The gradient runs from y 136 to 184, inset from the box so that the colour change falls on
    // the letters and not on the empty space around them.
    QLinearGradient ink(titleBox.topLeft() + QPointF(0, 22), titleBox.bottomLeft() - QPointF(0, 22));
    ink.setColorAt(0, QColor(255, 222, 150));
    ink.setColorAt(1, QColor(255, 168, 40));
    p.save();
    p.setFont(title);
    p.setPen(QPen(QBrush(ink), 1));
    p.drawText(titleBox.toAlignedRect(), Qt::AlignCenter, "ZELKORA");
    p.restore();

    const double ruleY = kWindow.top() + 122;
    QLinearGradient rule(QPointF(kWindow.left() + 60, 0), QPointF(kWindow.right() - 60, 0));
    // The ends use the amber of the middle at zero alpha, so the rule fades out without changing
    // hue.
    rule.setColorAt(0, QColor(120, 84, 30, 0));
    rule.setColorAt(0.5, colours::kAmberDim);
    rule.setColorAt(1, QColor(120, 84, 30, 0));
    p.fillRect(QRectF(kWindow.left() + 60, ruleY, kWindow.width() - 120, 1), rule);
    const QRectF subBox(kWindow.left(), ruleY + 10, kWindow.width(), 26);
    glow(p, kWindow.toAlignedRect(), colours::kAmber, 0.35, 3, [&](QPainter& gp) {
        gp.setPen(colours::kAmber);
        gp.setFont(labelFont(19, true, true, 2.0));
        gp.drawText(subBox.toAlignedRect(), Qt::AlignCenter, QString::fromUtf8("sampler · sekwencer · 3D"));
    });
    text(p, subBox, QString::fromUtf8("sampler · sekwencer · 3D"), labelFont(19, true, true, 2.0),
         QColor(214, 160, 76));
}

// Sixteen small pads in their bed, a beat of them lit: the panel's pads in miniature.
void pads(QPainter& p) {
    recess(p, kPadBed, 5, QColor(20, 21, 24));
    // Works out to left 84 and top 316, both whole numbers. The half-pixel insets below count on
    // that for crisp outlines.
    const double left = kPadBed.center().x() - (kPads * kPadSize + (kPads - 1) * kPadGap) / 2.0;
    const double top = kPadBed.center().y() - kPadSize / 2.0;
    for (int i = 0; i < kPads; ++i) {
        const QRectF r(left + i * (kPadSize + kPadGap), top, kPadSize, kPadSize);
        // Pads 1, 5, 9 and 13 are lit; i == 4, pad 5, is the green one.
        const bool beat = i % 4 == 0, sounding = i == 4;
        const QColor lamp = sounding ? colours::kGreen : colours::kAmber;
        QColor upper(70, 72, 78), lower(44, 46, 51);
        if (beat) upper = mix(upper, lamp, 0.62), lower = mix(lower, lamp, 0.46);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, upper);
        g.setColorAt(1, lower);
        // Painted before the pad body, which then covers the middle of the light. The 8-pixel
        // margin equals the gap, so the glow stops at the neighbouring pads' edges.
        if (beat)
            glow(p, r.adjusted(-8, -8, 8, 8).toAlignedRect(), lamp, 0.8, 3,
                 [&](QPainter& gp) { gp.drawPath(roundedRect(r.adjusted(1, 1, -1, -1), 4)); });
        p.setPen(QPen(QColor(8, 8, 10), 1));
        p.setBrush(g);
        p.drawPath(roundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(beat ? mix(lamp, Qt::white, 0.3) : QColor(88, 78, 60), 1));
        p.drawPath(roundedRect(r.adjusted(3.5, 3.5, -3.5, -3.5), 2));
        p.setPen(QPen(QColor(255, 255, 255, 30), 1));
        p.drawLine(r.topLeft() + QPointF(4, 1.5), r.topRight() + QPointF(-4, 1.5));
        const QString number = QString::number(i + 1);
        pixelDigits(p, int(r.center().x()) - pixelDigitsWidth(number) / 2, int(kPadBed.bottom()) + 6, number,
                    beat ? QColor(170, 128, 62) : colours::kSilkDim);
    }
}

// "Wczytywanie…" with a lit lamp before it.
void loading(QPainter& p) {
    const QFont f = labelFont(12, true, true, 1.5);
    const QString s = QString::fromUtf8("Wczytywanie…");
    const int width = QFontMetrics(f).horizontalAdvance(s);
    // Centres lamp and text as one group: the text starts 14 pixels after the lamp's left side, so
    // those 14 count towards the width.
    const double left = (L::kWidth - width - 14) / 2.0;
    const QPointF lamp(left + 3, 428);
    glow(p, QRect(int(lamp.x()) - 10, int(lamp.y()) - 10, 20, 20), colours::kAmber, 1.2, 3,
         [&](QPainter& gp) { gp.drawEllipse(lamp, 2.5, 2.5); });
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 204, 110));
    p.drawEllipse(lamp, 2.2, 2.2);
    silk(p, QRectF(left + 14, 420, width + 4, 16), s, f, colours::kSilkDim, Qt::AlignLeft | Qt::AlignVCenter);
}

// Works per channel, so (3, 20, 4) becomes (6, 20, 9) and brighter values stay as they are. The
// cast to QRgb needs a 32-bit image, and qRgb sets alpha to 255.
void liftToFloor(QImage& img) {
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            line[x] = qRgb(std::max(qRed(line[x]), kFloorR), std::max(qGreen(line[x]), kFloorG),
                           std::max(qBlue(line[x]), kFloorB));
    }
}

}  // namespace

QImage drawSplash() {
    QImage img(L::kWidth, L::kHeight, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so this fill must cover the whole picture before
    // anything is blended over it. The fixed seed keeps the grain identical between runs.
    brushedMetal(img, img.rect(), QColor(56, 58, 63), QColor(32, 33, 37), 11);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // Comes before the display and pads so that their light is not dimmed by the shade.
        vignette(p);
        bezel(p);
        display(p);
        pads(p);
        loading(p);
    }
    // Has to be last, since any later drawing could bring back darker pixels. The block above ends
    // the painter before the pixels are edited directly.
    liftToFloor(img);
    return img;
}

// Both checks run on the encoded bytes in memory, so a rejected picture leaves an existing
// splash.bmp untouched. `why` is set only on failure.
bool writeSplash(const std::filesystem::path& dataDir, std::string& why) {
    const std::vector<std::uint8_t> bytes = encodeBmp(drawSplash());
    zk::ui::Sprite sprite;
    std::string reason;
    if (zk::ui::convertBitmap(bytes, sprite, &reason) != 0) {
        why = "splash.bmp: the program's reader refuses it: " + reason;
        return false;
    }
    // A successful conversion is not enough, because the reader may return a smaller sprite; only
    // an unchanged size shows that no edge was cut off.
    if (sprite.width != L::kWidth || sprite.height != L::kHeight) {
        why = "splash.bmp: black edges would trim it to " + std::to_string(sprite.width) + "x" +
              std::to_string(sprite.height);
        return false;
    }
    std::error_code ec;
    // The error code keeps this from throwing and is not examined; the result of the write below
    // decides success.
    std::filesystem::create_directories(dataDir, ec);
    if (!writeBytes(dataDir / "splash.bmp", bytes)) {
        why = "cannot write " + (dataDir / "splash.bmp").string();
        return false;
    }
    return true;
}

}  // namespace zk::skin
