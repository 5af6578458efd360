#pragma once
// SoundKey: one of the 16 pads of the main panel. It plays the sound its record holds on the
// current track: a preview while the song is stopped, a recorded start or stop while it runs
// (armed for the next quarter period with the second button). User-interface thread.

#include <array>
#include <string>

#include "keys/key_record.h"
#include "ui/control.h"

namespace zk::keys {

class LivePlay;

class SoundKey : public ui::Control {
public:
    SoundKey(LivePlay& play, int index) : play_(play), index_(index) {}

    int index() const { return index_; }
    KeyRecord& record(int track) { return records_[track]; }
    const KeyRecord& record(int track) const { return records_[track]; }

    // The current track's state image (an armed stop looks armed), up or down.
    void paint() override;
    // Button 0: left button, a PC key or a MIDI note; other: right button or Shift.
    void press(int x, int y, int button) override;
    void release(int x, int y, int button) override;
    void hover(int x, int y, int row) override;
    // A file dropped on the key loads onto it.
    void acceptFile(int index, const std::string& path) override;

    // Paints the current image without changing the pressed look.
    void repaint();

private:
    LivePlay& play_;
    int index_;
    bool down_ = false;
    std::array<KeyRecord, kTracks> records_{};
};

}  // namespace zk::keys
