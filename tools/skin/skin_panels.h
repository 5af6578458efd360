#pragma once
// The three groups of the skin, each added to the book in its script order.

#include <QImage>
#include <QPainter>
#include <QRect>

#include "skin_book.h"

namespace zk::skin {

// Adds the main panel's elements. Returns the panel as it looks with every control in its
// resting state: the Track Editor's cover picture is cut from it.
QImage addMainPanel(SkinBook& book);
void addDrumMachine(SkinBook& book);
void addTrackEditor(SkinBook& book, const QImage& restingPanel);

// Bands behind the rows of a list at x 0 (rows 19 pixels from `firstTop`), with each row's
// number in a gutter left of where the program draws the row's text.
void rowBands(QPainter& p, const QRect& list, int firstTop, int rows);

}  // namespace zk::skin
