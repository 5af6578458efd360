// The Track Editor drawer: its frame around the 16 lanes the program paints, the time ruler
// above them, the scroll controls below, the cover picture it leaves behind when it closes,
// and the pins of the 3D points.

#include <QLinearGradient>

#include "skin_layout.h"
#include "skin_panels.h"
#include "skin_parts.h"
#include "skin_style.h"

namespace zk::skin {
namespace {

namespace L = layout;

QImage drawerPicture(const QImage& under) {
    const QRect r = L::kEditor;
    QImage img = under.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    brushedMetal(img, r, QColor(54, 56, 62), QColor(40, 41, 46), 23);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Edges of the drawer: lit on the left, shaded on the right and along the bottom lip.
    p.fillRect(QRect(r.left(), 0, 1, r.height()), QColor(96, 98, 106));
    p.fillRect(QRect(r.right(), 0, 1, r.height()), QColor(12, 12, 14));
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), QColor(8, 8, 10));
    p.fillRect(QRect(r.left() + 1, r.bottom() - 1, r.width() - 2, 1), QColor(28, 29, 32));
    // The ruler: a click here sets the song position, a right click zooms.
    const QRect ruler(L::kLaneX, 0, L::kLaneW, L::kLaneY);
    QLinearGradient g(0, 0, 0, L::kLaneY);
    g.setColorAt(0, QColor(96, 80, 44));
    g.setColorAt(1, QColor(58, 48, 28));
    p.fillRect(ruler, g);
    p.fillRect(QRect(ruler.left(), ruler.bottom(), ruler.width(), 1), QColor(20, 17, 10));
    p.fillRect(QRect(ruler.left(), 0, ruler.width(), 1), QColor(136, 114, 66));
    // Lanes as the program paints them, so the drawer looks right before they are drawn.
    for (int k = 0; k < L::kLanes; ++k) {
        const int y = L::kLaneY + 19 * k;
        p.fillRect(QRect(L::kLaneX, y, L::kLaneW, 17), QColor(0x51, 0x4A, 0x30));
        p.fillRect(QRect(L::kLaneX, y + 17, L::kLaneW, 2), QColor(0x55, 0x55, 0x55));
        const QString n = QString::number(k + 1);
        p.fillRect(QRect(r.left() + 3, y + 1, 10, 15), QColor(22, 20, 16));
        pixelDigits(p, r.left() + 12 - pixelDigitsWidth(n), y + 6, n, QColor(200, 150, 70));
    }
    // Right frame: a groove with a notch level with each lane.
    p.fillRect(QRect(L::kLaneX + L::kLaneW + 5, L::kLaneY, 1, 19 * L::kLanes), QColor(18, 18, 20));
    p.fillRect(QRect(L::kLaneX + L::kLaneW + 6, L::kLaneY, 1, 19 * L::kLanes), QColor(82, 84, 90));
    // The strip the scroll controls sit in.
    p.fillRect(QRect(L::kLaneX, 314, L::kLaneW, 9), QColor(14, 15, 17));
    p.end();
    return img;
}

QImage scrollBarPicture(const QImage& drawer) {
    const QRect r = L::kEditorScrollBar;
    QPainterPath box;
    box.addRect(QRectF(r));
    return cutout(drawer, r, box, [&](QPainter& p) {
        // Two rows of frame; the program fills the thumb from y + 2 to the bottom.
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), QColor(86, 88, 96));
        p.fillRect(QRect(r.left(), r.top() + 1, r.width(), 1), QColor(22, 23, 26));
        QLinearGradient g(0, r.top() + 2, 0, r.bottom());
        g.setColorAt(0, QColor(10, 11, 12));
        g.setColorAt(1, QColor(26, 27, 31));
        p.fillRect(QRect(r.left(), r.top() + 2, r.width(), r.height() - 2), g);
    });
}

QImage arrowPicture(const QImage& drawer, const QRect& r, int direction, Press press) {
    Face f;
    f.labelPixels = 7;
    f.iconPixels = 6;
    f.icon = [direction](QPainter& p, const QRectF& b, const QColor& c) { iconPixelArrow(p, b, c, direction); };
    return buttonPicture(drawer, r, press, f, 2);
}

// A pin whose stem stands on the event's column, its flag to the right of it.
QImage pointPicture(bool selected) {
    QImage img(L::kPointW, L::kPointH, QImage::Format_ARGB32);
    img.fill(0);
    const QRgb stem = selected ? qRgb(255, 255, 255) : qRgb(150, 226, 255);
    const QRgb flag = selected ? qRgb(255, 84, 60) : qRgb(80, 196, 255);
    const QRgb edge = selected ? qRgb(120, 20, 10) : qRgb(16, 60, 96);
    for (int y = 0; y < L::kPointH; ++y) img.setPixel(0, y, stem);
    const int widths[7] = {3, 5, 6, 6, 5, 3, 1};
    for (int row = 0; row < 7; ++row)
        for (int x = 1; x <= widths[row]; ++x)
            img.setPixel(x, row, x == widths[row] || row == 0 || row == 6 ? edge : flag);
    img.setPixel(1, 15, stem);
    img.setPixel(1, 16, stem);
    return img;
}

}  // namespace

void addTrackEditor(SkinBook& book, const QImage& restingPanel) {
    const QRect r = L::kEditor;
    const QImage drawer = drawerPicture(restingPanel);
    book.comment("");
    book.comment("Track Editor, open at y 0; variant 1 is the panel it uncovers when it closes");
    book.begin("Track_Editor_Background", r.x(), r.y());
    book.add(0, {drawer.copy(r), {}});
    book.add(1, {restingPanel.copy(r), {}});

    book.begin("Track_Scroll_Bar", L::kEditorScrollBar.x(), L::kEditorScrollBar.y());
    book.add(0, {scrollBarPicture(drawer), {}});
    for (int side = 0; side < 2; ++side) {
        const QRect a = side ? L::kEditorScrollRight : L::kEditorScrollLeft;
        book.begin(side ? "Track_Scroll_Right" : "Track_Scroll_Left", a.x(), a.y());
        book.add(0, {arrowPicture(drawer, a, side, Press::Up), {}},
                 Picture{arrowPicture(drawer, a, side, Press::Down), {}});
    }

    book.comment("3D point pins, drawn with their left edge on the event's column: variant 0 image 1");
    book.comment("normal and image 2 selected; variant 1 image 1 selected as well");
    book.begin("Track_3DPoint", 0, 0);
    book.add(0, {pointPicture(false), {}}, Picture{pointPicture(true), {}});
    book.add(1, {pointPicture(true), {}});
}

}  // namespace zk::skin
