#pragma once
// The look shared by every picture of the skin: dark brushed metal, recessed displays, rubber
// buttons with backlit labels, amber display light. All drawing is in surface pixels.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>

namespace zk::skin {

namespace colours {
inline const QColor kMetalTop(62, 64, 69);
inline const QColor kMetalBottom(38, 39, 43);
inline const QColor kWell(13, 14, 16);
inline const QColor kDisplay(18, 15, 11);     // warm black behind amber texts
inline const QColor kSilk(196, 199, 205);     // printed labels
inline const QColor kSilkDim(128, 132, 140);
inline const QColor kAmber(255, 176, 46);
inline const QColor kAmberDim(120, 84, 30);
inline const QColor kGreen(96, 240, 128);
inline const QColor kRed(255, 72, 52);
inline const QColor kListText(240, 208, 127);  // the colour the program draws list rows in
}  // namespace colours

QColor mix(const QColor& a, const QColor& b, double t);
QColor scaled(const QColor& c, double factor);

// Registers the DejaVu fonts found in `dir`; false when none could be read.
bool loadFonts(const QString& dir);
// The label face: DejaVu Sans (condensed unless told), bold unless told, hinted for small sizes.
QFont labelFont(int pixelSize, bool bold = true, bool condensed = true, double spacing = 0.0);

// Deterministic noise, the same on every run and machine.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    double next();  // uniform in [−1, 1)

private:
    std::uint32_t state_;
};

// Fills `area` of `img` with horizontally brushed metal shading from `top` to `bottom`.
void brushedMetal(QImage& img, const QRect& area, const QColor& top, const QColor& bottom, std::uint32_t seed);

// A recessed window: a bevel that lights its lower edge and shades its upper one, filled with
// `fill` and an inner shadow along the top.
void recess(QPainter& p, const QRectF& r, double radius, const QColor& fill);
// A raised plate with a lit upper edge.
void plate(QPainter& p, const QRectF& r, double radius, const QColor& top, const QColor& bottom);
// A small countersunk screw head.
void screw(QPainter& p, const QPointF& centre);

// Text in `box` with the given alignment, pixel-snapped.
void text(QPainter& p, const QRectF& box, const QString& s, const QFont& f, const QColor& c,
          int align = Qt::AlignCenter);
// Printed text with a faint dark line under it, as silk-screen on metal.
void silk(QPainter& p, const QRectF& box, const QString& s, const QFont& f, const QColor& c,
          int align = Qt::AlignCenter);

// Adds, through `p`, a soft light of colour `c` around what `shape` paints, within `clip`.
void glow(QPainter& p, const QRect& clip, const QColor& c, double strength, int radius,
          const std::function<void(QPainter&)>& shape);

// Digits in a 3×5 pixel face (one pixel apart), for lane and row numbers too small for text.
void pixelDigits(QPainter& p, int x, int y, const QString& digits, const QColor& c);
int pixelDigitsWidth(const QString& digits);

// A control picture: `paint` draws in surface coordinates over `backdrop` (the picture
// beneath the control); the result is `rect`-sized, transparent outside `shape` and opaque
// inside it, its antialiased edge blended into the backdrop.
QImage cutout(const QImage& backdrop, const QRect& rect, const QPainterPath& shape,
              const std::function<void(QPainter&)>& paint);
// A picture drawn on nothing, for sprites that move over changing ground: opaque where the
// painted coverage reaches half, transparent elsewhere.
QImage standalone(const QSize& size, const std::function<void(QPainter&)>& paint);

QPainterPath roundedRect(const QRectF& r, double radius);

}  // namespace zk::skin
