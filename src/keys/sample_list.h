#pragma once
// SampleList: the list beside the keys, one row per key of the current track. Through it a
// sound is loaded onto a key, removed, its track cleared, its channel switched, its parameters
// edited. User-interface thread.

#include <string>

#include "ui/panel.h"

namespace zk::keys {

class LivePlay;

// Context menu entries of a row.
enum SampleMenu : int {
    kMenuLoad = 1,
    kMenuRemove = 2,
    kMenuParameters = 3,
    kMenuClearTrack = 5,
    kMenuEnabled = 6,
    kMenuOnlyThis = 7,
    kMenuAllChannels = 8,
};

class SampleList : public ui::Panel {
public:
    explicit SampleList(LivePlay& play) : play_(play) {}

    std::string rowText(int index) const override;
    void rowColour(int index, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) const override;
    void pressRow(int index, int button) override;
    void hover(int x, int y, int row) override;
    // Loads the file onto key `row` of the current track (nothing while the song runs).
    void acceptFile(int row, const std::string& path) override;

    int rowCount() const override { return ui::kSampleListRows.rowCount; }
    int leftMargin() const override { return ui::kSampleListRows.leftMargin; }
    int topMargin() const override { return ui::kSampleListRows.topMargin; }
    int rowWidth() const override { return ui::kSampleListRows.rowWidth; }
    int rowHeight() const override { return ui::kSampleListRows.rowHeight; }
    int maxChars() const override { return ui::kSampleListRows.maxChars; }
    int visibleRows() const override { return ui::kSampleListRows.visibleRows; }

    int selectedRow() const { return selected_; }
    void setSelected(int row) { selected_ = row; }
    void repaint() { redraw(); }

private:
    void contextMenu(int row);

    LivePlay& play_;
    int selected_ = -1;
};

}  // namespace zk::keys
