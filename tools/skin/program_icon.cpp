#include "program_icon.h"

#include <QLinearGradient>
#include <QPolygonF>
#include <QRadialGradient>

#include "skin_style.h"

namespace zk::skin {
namespace {

const QRectF kTile(8, 8, 240, 240);
constexpr double kTileRadius = 46;
const QRectF kPad(34, 34, 188, 188);
constexpr double kPadRadius = 28;

// A "Z" of straight bars filling `box`, its strokes `bar` thick: heavy enough to read at 16 pixels.
QPolygonF letterZ(const QRectF& box, double bar) {
    const double l = box.left(), r = box.right(), t = box.top(), b = box.bottom();
    const double slant = bar * 1.45;  // the diagonal's width along a bar, for about `bar` across
    return QPolygonF({{l, t}, {r, t}, {r, t + bar}, {l + slant, b - bar}, {r, b - bar}, {r, b}, {l, b}, {l, b - bar},
                      {r - slant, t + bar}, {l, t + bar}});
}

void tile(QPainter& p) {
    QImage metal(kIconSize, kIconSize, QImage::Format_RGB32);
    brushedMetal(metal, metal.rect(), QColor(74, 76, 82), QColor(36, 37, 41), 23);
    const QPainterPath shape = roundedRect(kTile, kTileRadius);
    p.save();
    p.setClipPath(shape);
    p.drawImage(0, 0, metal);
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 44), 2));
    p.drawPath(roundedRect(kTile.adjusted(2, 2, -2, -2), kTileRadius - 2));
    p.setPen(QPen(QColor(8, 8, 10, 230), 2));
    p.drawPath(roundedRect(kTile.adjusted(1, 1, -1, -1), kTileRadius - 1));
}

// The pad, lit amber from below like an armed pad of the panel, its light guide around it.
void pad(QPainter& p) {
    recess(p, kPad.adjusted(-4, -4, 4, 4), kPadRadius + 4, QColor(18, 19, 22));
    const QPainterPath body = roundedRect(kPad, kPadRadius);
    glow(p, kPad.adjusted(-14, -14, 14, 14).toAlignedRect(), colours::kAmber, 0.7, 6,
         [&](QPainter& gp) { gp.drawPath(body); });
    QLinearGradient g(kPad.topLeft(), kPad.bottomLeft());
    g.setColorAt(0, QColor(255, 196, 92));
    g.setColorAt(1, QColor(224, 136, 30));
    p.fillPath(body, g);
    p.save();
    p.setClipPath(body);
    QRadialGradient core(kPad.center() + QPointF(0, 10), kPad.width() * 0.6);
    core.setColorAt(0, QColor(255, 236, 180, 130));
    core.setColorAt(1, QColor(255, 236, 180, 0));
    p.fillRect(kPad, core);
    QLinearGradient sheen(kPad.topLeft(), kPad.topLeft() + QPointF(0, kPad.height() * 0.45));
    sheen.setColorAt(0, QColor(255, 255, 255, 70));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillPath(roundedRect(kPad.adjusted(6, 5, -6, -kPad.height() * 0.5), kPadRadius - 6), sheen);
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 240, 200, 200), 3));
    p.drawPath(roundedRect(kPad.adjusted(10, 10, -10, -10), kPadRadius - 9));
    p.setPen(QPen(QColor(60, 34, 6, 220), 2));
    p.drawPath(roundedRect(kPad.adjusted(1, 1, -1, -1), kPadRadius - 1));
}

void letter(QPainter& p) {
    // On whole 16ths of the tile: at 16 × 16 its bars fall on whole pixels, two thick.
    const QPolygonF z = letterZ(QRectF(80, 64, 96, 128), 32);
    p.setPen(Qt::NoPen);
    // Printed into the rubber: a lit edge below, the ink dark graphite.
    p.setBrush(QColor(255, 230, 170, 150));
    p.drawPolygon(z.translated(0, 2.5));
    p.setBrush(QColor(34, 30, 27));
    p.drawPolygon(z);
}

}  // namespace

QImage drawProgramIcon() {
    QImage img(kIconSize, kIconSize, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        tile(p);
        pad(p);
        letter(p);
    }
    return img.convertToFormat(QImage::Format_ARGB32);
}

bool writeProgramIcon(const std::filesystem::path& dataDir, std::string& why) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const std::filesystem::path path = dataDir / "zelkora.png";
    if (!drawProgramIcon().save(QString::fromStdString(path.string()), "PNG")) {
        why = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace zk::skin
