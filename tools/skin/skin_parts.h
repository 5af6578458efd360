#pragma once
// The skin's recurring controls: push buttons, sound pads, LED segments, icons.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

namespace zk::skin {

enum class Press { Up, Down };

using Icon = std::function<void(QPainter&, const QRectF& box, const QColor& ink)>;

struct Face {
    QString label;
    int labelPixels = 9;
    int labelSpacing = 1;  // extra pixels between letters
    Icon icon;          // drawn before the label, in a square the label's height
    int iconPixels = 0;  // 0: the label's height
    QColor ink = QColor(214, 216, 222);
    std::optional<QColor> light;  // backlight: the body glows and the label shines in it
    std::optional<QColor> led;    // a status lamp in the upper right corner, lit in this colour
    bool ledOn = false;
};

// The recess in the panel a button sits in (part of the panel picture).
void buttonSocket(QPainter& p, const QRectF& r, double radius = 3.0);
// A push button in `r`, up or pressed.
void drawButton(QPainter& p, const QRectF& r, Press press, const Face& face, double radius = 3.0);
// The button as a control picture over `backdrop`.
QImage buttonPicture(const QImage& backdrop, const QRect& r, Press press, const Face& face, double radius = 3.0);

enum class PadLight { Off, Armed, Sounding };
// A sound pad: rubber with a light guide, its PC key in the middle and its number above.
QImage padPicture(const QImage& backdrop, const QRect& r, PadLight light, Press press, const QString& key,
                  int number);

// Icons, filled with `ink` inside `box`.
void iconPlay(QPainter& p, const QRectF& box, const QColor& ink);
void iconStop(QPainter& p, const QRectF& box, const QColor& ink);
void iconPause(QPainter& p, const QRectF& box, const QColor& ink);
void iconArrow(QPainter& p, const QRectF& box, const QColor& ink, int direction);  // 0 left 1 right 2 up 3 down
// A crisp arrow of whole pixels, for buttons too small for a smooth one.
void iconPixelArrow(QPainter& p, const QRectF& box, const QColor& ink, int direction);
void iconPlus(QPainter& p, const QRectF& box, const QColor& ink);
void iconMinus(QPainter& p, const QRectF& box, const QColor& ink);

// A lit or unlit LED segment filling `r` (pixel-exact, for meters and step lamps).
void ledSegment(QPainter& p, const QRect& r, const QColor& colour, bool on);

}  // namespace zk::skin
