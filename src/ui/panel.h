#pragma once
// Panel: a control that shows a vertical list of text rows over its picture (the sample list,
// the drum list). Rows are counted from the first visible row; the active area starts 6
// pixels above the first text row, so a row's band is centred on its text. The subclasses say
// what the rows hold and where they sit. User-interface thread.

#include <cstdint>
#include <string>

#include "ui/control.h"

namespace zk::ui {

class Panel : public Control {
public:
    // Slot 1: as Control, but a hit hovers with the row under the pointer (−1 outside the
    // rows), counted from the first visible row.
    bool mouseMove(int x, int y) override;
    // Slot 7: the picture (variant 0, image 1), then the visible rows' texts, each cut to
    // maxChars() characters with ">" appended when it was longer, drawn as plain text at
    // (screen x + leftMargin, screen y + topMargin + k × rowHeight).
    void paint() override;
    // Slots 8 and 9: pressAt and releaseAt.
    void press(int x, int y, int button) override;
    void release(int x, int y, int button) override;
    // Slot 12: every file of the drop, at the pointer position the window stored, into
    // consecutive rows from the row under it (acceptFile(first visible + row + i, path));
    // nothing outside the rows.
    void dropFiles(const FileDrop& drop) override;

    // Slots 13 to 23: the rows, as each subclass defines them. Texts are Windows-1250.
    virtual std::string rowText(int index) const = 0;
    virtual void rowColour(int index, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) const = 0;
    // index −1: outside the rows.
    virtual void pressRow(int index, int button);
    virtual void releaseRow(int index, int button);
    virtual int rowCount() const = 0;
    virtual int leftMargin() const = 0;
    virtual int topMargin() const = 0;
    virtual int rowWidth() const { return 96; }
    virtual int rowHeight() const = 0;
    virtual int maxChars() const = 0;
    virtual int visibleRows() const = 0;
    // Slots 24 and 25: the row under (x, y), then pressRow or releaseRow with first visible
    // row + row, or −1 outside the rows.
    virtual void pressAt(int x, int y, int button);
    virtual void releaseAt(int x, int y, int button);

    int firstVisibleRow() const { return firstVisibleRow_; }
    void setFirstVisibleRow(int row) { firstVisibleRow_ = row; }

    // The row under surface (x, y) counted from the first visible row, or −1 outside the area
    // 0 ≤ rx ≤ rowWidth, 0 ≤ ry ≤ visibleRows × rowHeight (rx, ry from the first text row's
    // left margin, 6 pixels above it). The bottom edge belongs to the area, so its row is
    // visibleRows.
    int rowUnder(int x, int y) const;

private:
    int firstVisibleRow_ = 0;
};

// The row geometry of the program's two Panels.
struct PanelRows {
    int rowCount, leftMargin, topMargin, rowWidth, rowHeight, maxChars, visibleRows;
};
inline constexpr PanelRows kSampleListRows{16, 14, 18, 96, 19, 9, 16};
inline constexpr PanelRows kDrumListRows{20, 14, 18, 96, 19, 9, 20};

}  // namespace zk::ui
