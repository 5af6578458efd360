// The Drum Machine screen: the step grid with its cell pictures, the drum list, the position
// lamps above the grid, transport, zoom and scroll controls.

#include <QLinearGradient>
#include <QRadialGradient>

#include "skin_layout.h"
#include "skin_panels.h"
#include "skin_parts.h"
#include "skin_style.h"

namespace zk::skin {
namespace {

namespace L = layout;

// Cell states as the grid names them: 0 empty, 1 hit, 2 another step of the cell holds a hit,
// 3 silent hit. Highlighted cells start on a multiple of 16 steps.
void drawCell(QPainter& p, const QRect& cell, int state, bool highlighted) {
    // One painter draws the whole grid and the legend through this function, so the pen, brush and
    // antialiasing hint set here must not leak into the next cell.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // Leaves the last column and row of the cell for the dark grid lines: a 14 x 19 cell has a 13
    // x 18 face. Face and lines together cover the full rectangle, so nothing of what lay below
    // shows through.
    const QRect inner(cell.left(), cell.top(), cell.width() - 1, cell.height() - 1);
    QLinearGradient g(inner.topLeft(), inner.bottomLeft());
    g.setColorAt(0, highlighted ? QColor(58, 60, 70) : QColor(38, 40, 45));
    g.setColorAt(1, highlighted ? QColor(46, 48, 57) : QColor(30, 32, 36));
    p.fillRect(inner, g);
    p.fillRect(QRect(inner.left(), inner.top(), inner.width(), 1), highlighted ? QColor(76, 79, 92) : QColor(50, 52, 58));
    p.fillRect(QRect(cell.right(), cell.top(), 1, cell.height()), QColor(13, 14, 16));
    p.fillRect(QRect(cell.left(), cell.bottom(), cell.width(), 1), QColor(13, 14, 16));
    // Two pixels of face stay visible around the mark, so 13 x 18 shrinks to a pad of 9 x 14.
    // Antialiasing was off for the straight edges and comes back on for the rounded marks.
    const QRect pad = inner.adjusted(2, 2, -2, -2);
    p.setRenderHint(QPainter::Antialiasing, true);
    switch (state) {
        case 1: {
            QLinearGradient lit(pad.topLeft(), pad.bottomLeft());
            lit.setColorAt(0, QColor(255, 214, 130));
            lit.setColorAt(0.5, colours::kAmber);
            lit.setColorAt(1, QColor(214, 128, 24));
            p.fillPath(roundedRect(QRectF(pad), 1.5), lit);
            break;
        }
        case 2:
            // Smaller and duller than a full hit: the 9 x 14 pad shrinks to 5 x 6, which tells the
            // user that zooming in will show a hit elsewhere in the cell.
            p.fillPath(roundedRect(QRectF(pad.adjusted(2, 4, -2, -4)), 1.0), QColor(150, 96, 30));
            break;
        case 3:
            p.setPen(QPen(QColor(230, 160, 60), 1));
            p.setBrush(Qt::NoBrush);
            // The half-pixel inset puts the centre of the 1-pixel pen on pixel centres, which
            // keeps the outline one pixel wide instead of smeared over two.
            p.drawRoundedRect(QRectF(pad).adjusted(0.5, 0.5, -0.5, -0.5), 1.5, 1.5);
            break;
        default:
            break;
    }
    p.restore();
}

// Paints everything on the screen that does not change, and the result is also what the functions
// below cut their control pictures from. Coordinates are those of the whole screen. In the empty
// grid each fourth cell is highlighted, because four cells of 4 steps make 16 steps.
QImage drawScreen() {
    QImage img(L::kWidth, L::kHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    brushedMetal(img, img.rect(), QColor(58, 60, 66), QColor(36, 37, 41), 11);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    recess(p, QRectF(L::kProgress).adjusted(-1, -1, 1, 1), 2, QColor(12, 13, 15));
    recess(p, QRectF(L::kGrid).adjusted(-1, -1, 1, 1), 2, QColor(12, 13, 15));
    // The empty grid at the starting zoom of 4 steps a cell.
    for (int r = 0; r < L::kGridRows; ++r)
        for (int c = 0; c < L::kGridCols; ++c)
            drawCell(p, QRect(L::kGridX + c * L::kCellW, L::kGridY + r * L::kCellH, L::kCellW, L::kCellH), 0, c % 4 == 0);
    // Right column.
    plate(p, QRectF(L::kDrumTitle), 3, QColor(74, 76, 83), QColor(48, 50, 55));
    silk(p, QRectF(L::kDrumTitle).adjusted(6, 2, -16, -14), "DRUM", labelFont(10, true, false, 1.6),
         QColor(226, 228, 234), Qt::AlignLeft | Qt::AlignVCenter);
    silk(p, QRectF(L::kDrumTitle).adjusted(6, 13, -4, -2), "MACHINE", labelFont(8, true, true, 1.6),
         QColor(210, 150, 64), Qt::AlignLeft | Qt::AlignVCenter);
    recess(p, QRectF(L::kLamp).adjusted(-1, -1, 1, 1), 7, QColor(10, 10, 10));
    const QFont small = labelFont(8, true, true, 0.8);
    silk(p, QRectF(550, 34, 86, 9), "SEKWENCJA", small, colours::kSilkDim, Qt::AlignLeft | Qt::AlignVCenter);
    silk(p, QRectF(550, 150, 86, 9), "WIDOK", small, colours::kSilkDim, Qt::AlignLeft | Qt::AlignVCenter);
    // The sockets belong to the background, and the buttons themselves are added later in
    // addDrumMachine from the same rectangles. A button added there needs its rectangle in this
    // list too, or it will sit on bare metal.
    for (const QRect& r : {L::kDrumPlay, L::kDrumTime, L::kDrumSave, L::kZoomIn, L::kZoomOut, L::kDrumExit,
                           L::kDrumScrollLeft, L::kDrumScrollRight})
        buttonSocket(p, r);
    recess(p, QRectF(L::kDrumScrollBar), 2, QColor(14, 15, 17));
    // What the cells show.
    silk(p, QRectF(550, 226, 86, 9), "LEGENDA", small, colours::kSilkDim, Qt::AlignLeft | Qt::AlignVCenter);
    const char* const legend[4] = {"uderzenie", "ciche", "w komórce", "co 16 kroków"};
    // Runs parallel to `legend`, which is not in state order: the second entry is state 3, the
    // third state 2. The last one shows an empty cell, drawn highlighted through `i == 3`.
    const int states[4] = {1, 3, 2, 0};
    for (int i = 0; i < 4; ++i) {
        const QRect cell(552, 238 + 22 * i, L::kCellW, L::kCellH);
        // drawCell gives a cell lines only on its right and bottom, since in the grid the
        // neighbours supply the other two. A cell standing alone needs this frame to look closed
        // on the left and top.
        p.fillRect(cell.adjusted(-1, -1, 1, 1), QColor(13, 14, 16));
        drawCell(p, cell, states[i], i == 3);
        text(p, QRectF(cell.right() + 5, cell.top(), 70, cell.height()), QString::fromUtf8(legend[i]),
             labelFont(9, false, true, 0.2), QColor(170, 174, 182), Qt::AlignLeft | Qt::AlignVCenter);
    }
    silk(p, QRectF(550, 350, 86, 9), "PANEL", small, colours::kSilkDim, Qt::AlignLeft | Qt::AlignVCenter);
    // How to play it, printed under the grid.
    const QFont hint = labelFont(9, false, true, 0.2);
    const QColor ink(170, 174, 182), key(226, 170, 82);
    const QRectF box(100, 420, 440, 12);
    const char* const lines[4][2] = {
        {"Lewy klik", " – wstaw lub usuń uderzenie;  Shift + lewy klik – ciche uderzenie"},
        {"Prawy klik na siatce", " – wypełnij lub wyczyść wiersz"},
        {"Prawy klik na liście", " – wczytaj inny dźwięk do wiersza"},
        {"Klawisze 1…0, Q…P", " – zagraj wiersz; w trakcie odtwarzania – nagraj uderzenie"},
    };
    for (int i = 0; i < 4; ++i) {
        const QString head = QString::fromUtf8(lines[i][0]);
        // Lines lie 13 pixels apart, so their tops fall at 420, 433, 446 and 459.
        const QRectF line = box.translated(0, 13 * i);
        text(p, line, head, labelFont(9, true, true, 0.2), key, Qt::AlignLeft | Qt::AlignVCenter);
        // Measured with the same bold font the head was drawn in, because the explanation starts
        // exactly where the head ends. Change one font without the other and the two parts overlap
        // or drift apart.
        const double w = QFontMetricsF(labelFont(9, true, true, 0.2)).horizontalAdvance(head);
        text(p, line.adjusted(w, 0, 0, 0), QString::fromUtf8(lines[i][1]), hint, ink, Qt::AlignLeft | Qt::AlignVCenter);
    }
    silk(p, QRectF(2, 402, 92, 10), "ZESTAW", small, colours::kSilkDim);
    plate(p, QRectF(8, 430, 80, 40), 4, QColor(70, 72, 78), QColor(44, 45, 50));
    silk(p, QRectF(8, 436, 80, 16), "ZELKORA", labelFont(12, true, false, 1.6), QColor(222, 224, 230));
    silk(p, QRectF(8, 453, 80, 10), "RYTM", labelFont(7, true, true, 2.0), QColor(200, 150, 70));
    return img;
}

// Shares rowBands with the main panel's sound list, but starts the bands at the grid's top edge
// and uses the grid's row count, so that each name stands level with its row of steps.
QImage listPicture(const QImage& screen) {
    const QRect r = L::kDrumList;
    return cutout(screen, r, roundedRect(QRectF(r), 3), [&](QPainter& p) {
        recess(p, QRectF(r).adjusted(1, 1, -1, -1), 2, colours::kDisplay);
        rowBands(p, r, L::kGridY, L::kGridRows);
    });
}

// Drawn once, at the grid's first cell. As drawCell paints over the whole rectangle, the picture
// carries no trace of that place and fits any other cell of the grid.
QImage cellPicture(const QImage& screen, int state, bool highlighted) {
    const QRect r(L::kGridX, L::kGridY, L::kCellW, L::kCellH);
    QPainterPath box;
    box.addRect(QRectF(r));
    return cutout(screen, r, box, [&](QPainter& p) { drawCell(p, r, state, highlighted); });
}

// The position lamps: variant 0 the row of dark lamps, variant i + 1 lamp i alone, drawn 14 × i
// further right. Every fourth lamp, where a beat of the grid begins, burns amber.
QImage progressPicture(const QImage& screen, int lit) {
    // The full row is painted in either case, and a single lamp is then copied out of it, so a lit
    // lamp matches the dark one it will cover in size and place.
    const QRect r = L::kProgress;
    QPainterPath box;
    box.addRect(QRectF(r));
    QImage img = cutout(screen, r, box, [&](QPainter& p) {
        p.fillRect(r, QColor(12, 13, 15));
        for (int i = 0; i < 32; ++i) {
            // Each lamp is 10 pixels wide in a step of 14, with 2 pixels of margin on either side;
            // 32 lamps take 448 pixels.
            const QRect lamp(r.left() + 14 * i + 2, r.top() + 2, 10, 5);
            const QColor c = i % 4 == 0 ? colours::kAmber : QColor(80, 230, 110);
            // With `lit` 0 no index matches and the whole row stays dark.
            ledSegment(p, lamp, c, i + 1 == lit);
        }
    });
    if (lit == 0) return img;
    // Only the lamp itself, at the left of a 14-pixel step.
    QImage one(14, r.height(), QImage::Format_ARGB32_Premultiplied);
    // Pixels around the lamp have to stay clear, so that laying the picture over the dark row
    // changes nothing but the lamp.
    one.fill(Qt::transparent);
    QPainter op(&one);
    // For `lit` 5 the source starts at 14 × 4 + 2 = 58. Put at x 2 here and drawn 56 pixels
    // further right by the program, the lamp lands on 58 again.
    op.drawImage(QPoint(2, 2), img.copy(14 * (lit - 1) + 2, 2, 10, 5));
    op.end();
    return one;
}

QImage lampPicture(const QImage& screen) {
    const QRect r = L::kLamp;
    QPainterPath round;
    round.addEllipse(QRectF(r));
    return cutout(screen, r, round, [&](QPainter& p) {
        // The bright centre sits up and to the left of the middle, which makes the flat disc look
        // like a lit bulb.
        QRadialGradient g(QPointF(r.center()) + QPointF(-1.5, -1.5), 7);
        g.setColorAt(0, QColor(255, 244, 200));
        g.setColorAt(0.35, QColor(255, 178, 60));
        g.setColorAt(1, QColor(150, 70, 10));
        p.setPen(QPen(QColor(20, 14, 8), 1));
        p.setBrush(g);
        p.drawEllipse(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
    });
}

// Takes a separate face for the pressed image, because for Play that image also stands for the
// playing state. Both images are cut from the same rectangle and so cover the same pixels.
void addButton(SkinBook& book, const char* name, const QImage& screen, const QRect& r, const Face& up,
               const Face& down) {
    book.begin(name, r.x(), r.y());
    book.add(0, {buttonPicture(screen, r, Press::Up, up), {}}, Picture{buttonPicture(screen, r, Press::Down, down), {}});
}

// Sets only what the buttons here share; LED and light keep the defaults of Face unless the caller
// changes them, as is done for Play. An omitted icon leaves an empty function.
Face face(const QString& label, int pixels, Icon icon = {}) {
    Face f;
    f.label = label;
    f.labelPixels = pixels;
    f.icon = std::move(icon);
    return f;
}

QImage scrollBarPicture(const QImage& screen, const QRect& r) {
    QPainterPath box;
    box.addRect(QRectF(r));
    return cutout(screen, r, box, [&](QPainter& p) {
        // Two rows of frame above the trough the thumb fills (from y + 2 down).
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), QColor(86, 88, 96));
        p.fillRect(QRect(r.left(), r.top() + 1, r.width(), 1), QColor(22, 23, 26));
        // Both ends have x 0, so the shade changes only from top to bottom, starting below the two
        // frame rows.
        QLinearGradient g(0, r.top() + 2, 0, r.bottom());
        g.setColorAt(0, QColor(12, 13, 15));
        g.setColorAt(1, QColor(26, 27, 31));
        p.fillRect(QRect(r.left(), r.top() + 2, r.width(), r.height() - 2), g);
    });
}

}  // namespace

// Draws the screen once and hands the same image to each picture function. begin opens an element
// and the add calls after it fill that element, so the two must stay together and in this order.
void addDrumMachine(SkinBook& book) {
    const QImage screen = drawScreen();
    book.comment("");
    book.comment("Drum Machine");
    book.begin("Rhx_Background", 0, 0);
    book.add(0, {screen, {}});
    book.begin("Rhx_Lamp", L::kLamp.x(), L::kLamp.y());
    book.add(0, {lampPicture(screen), {}});

    const Icon back = [](QPainter& p, const QRectF& b, const QColor& c) { iconArrow(p, b, c, 0); };
    addButton(book, "Rhx_Exit", screen, L::kDrumExit, face("POWRÓT", 9, back), face("POWRÓT", 9, back));
    const Icon play = [](QPainter& p, const QRectF& b, const QColor& c) { iconPlay(p, b, c); };
    Face idle = face("GRAJ", 11, play);
    idle.led = colours::kGreen;
    // Copying `idle` keeps label, icon and LED colour equal in both faces; only the green light
    // and the burning LED differ.
    Face playing = idle;
    playing.light = colours::kGreen;
    playing.ledOn = true;
    book.comment("Rhx_Play: image 2 (down) also while the sequence plays");
    addButton(book, "Rhx_Play", screen, L::kDrumPlay, idle, playing);
    addButton(book, "Rhx_Time", screen, L::kDrumTime, face(QString::fromUtf8("DŁUGOŚĆ"), 9), face(QString::fromUtf8("DŁUGOŚĆ"), 9));
    addButton(book, "Rhx_Save", screen, L::kDrumSave, face("ZAPISZ WAV", 9), face("ZAPISZ WAV", 9));

    book.comment("Drum list: rows of text at (x + 14, y + 18 + 19 k), in line with the grid rows");
    book.begin("Rhx_List", 0, 0);
    // The element sits at 0, 0 and the picture brings its own offset, so the text positions named
    // in the comment count from the screen's corner, not from the edge of the list.
    book.add(0, {listPicture(screen), L::kDrumList.topLeft()});

    const Icon plus = [](QPainter& p, const QRectF& b, const QColor& c) { iconPlus(p, b, c); };
    const Icon minus = [](QPainter& p, const QRectF& b, const QColor& c) { iconMinus(p, b, c); };
    addButton(book, "Rhx_Zoom_In", screen, L::kZoomIn, face(QString::fromUtf8("POWIĘKSZ"), 9, plus),
              face(QString::fromUtf8("POWIĘKSZ"), 9, plus));
    addButton(book, "Rhx_Zoom_Out", screen, L::kZoomOut, face("ZMNIEJSZ", 9, minus), face("ZMNIEJSZ", 9, minus));
    book.begin("Rhx_Scroll_Bar", L::kDrumScrollBar.x(), L::kDrumScrollBar.y());
    book.add(0, {scrollBarPicture(screen, L::kDrumScrollBar), {}});
    const Icon left = [](QPainter& p, const QRectF& b, const QColor& c) { iconPixelArrow(p, b, c, 0); };
    const Icon right = [](QPainter& p, const QRectF& b, const QColor& c) { iconPixelArrow(p, b, c, 1); };
    // The empty label leaves these two buttons with just their arrow.
    addButton(book, "Rhx_Scroll_Left", screen, L::kDrumScrollLeft, face("", 7, left), face("", 7, left));
    addButton(book, "Rhx_Scroll_Right", screen, L::kDrumScrollRight, face("", 7, right), face("", 7, right));

    book.comment("Position lamps: variant 0 all dark, variant i + 1 lamp i, drawn at x + 14 i");
    book.begin("Rhx_ProgressBar", L::kProgress.x(), L::kProgress.y());
    // Runs to 32 inclusive: one variant for the dark row and one for each of the 32 lamps, 33 in
    // all.
    for (int v = 0; v <= 32; ++v) book.add(v, {progressPicture(screen, v), {}});

    book.comment("Grid cell at the grid's origin (96, 13), 14 x 19: variant = state (0 empty, 1 hit,");
    book.comment("2 hit on another step of the cell, 3 silent hit); image 2 the highlighted form");
    book.comment("for cells that start on a multiple of 16 steps");
    book.begin("Rhx_Cell", L::kGridX, L::kGridY);
    // The variant number is passed on as the state, so the order here is fixed by the cases in
    // drawCell.
    for (int s = 0; s < 4; ++s)
        book.add(s, {cellPicture(screen, s, false), {}}, Picture{cellPicture(screen, s, true), {}});
}

}  // namespace zk::skin
