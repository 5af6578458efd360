/*
 * Turns presses and releases of a pad into previews or into recorded starts and stops. Each press
 * works on the current track's record and, while the song runs, moves it between idle, start
 * armed, sounding and stop armed. Those changes hold the engine lock because the clock thread
 * carries out the armed ones; painting follows once the lock is released.
 */
#include "keys/sound_key.h"

#include <mutex>

#include "keys/live_play.h"
#include "ui/control_owner.h"
#include "ui/cp1250.h"

namespace zk::keys {

void SoundKey::paint() {
    const std::uint32_t s = record(play_.state().currentTrack).state;
    show(s == kStopArmed ? int(kStartArmed) : int(s), down_ ? 1 : 0);
}

void SoundKey::repaint() { paint(); }

void SoundKey::press(int, int, int button) {
    PlayState& ps = play_.state();
    play_.selectKey(index_);
    play_.services().repaintPanel3D();
    // Comes before songRunning is tested, so that the press which sets an armed song going can
    // itself count as a press in a running song.
    if (play_.services().playArmedToStart()) play_.services().startArmedPlay();
    const int track = ps.currentTrack;
    KeyRecord& r = record(track);
    if (!ps.songRunning) {
        if (button != 0) {
            // Returning here, or below for an empty key, skips down_, so the pad is not drawn
            // pressed.
            play_.sampleList().pressRow(index_, 1);
            return;
        }
        if (!r.hasSound()) return;
        play_.services().stopAll();
        play_.engine().triggerChannel(r.waveSlot, r.waveSlot);
    } else {
        // The clock thread reads and changes the states: every change under the lock.
        std::lock_guard guard(play_.engine().lock());
        // Button 0 acts at once, the other button only arms or disarms: pressed twice on an idle
        // key with a sound, it gives start armed, then idle again.
        switch (r.state.load()) {
            case kIdle:
                if (!r.hasSound()) break;
                if (button == 0) play_.startNow(index_, track);
                else r.state = kStartArmed;
                break;
            case kStartArmed:
                if (button == 0) play_.startNow(index_, track);
                else r.state = kIdle;
                break;
            case kSounding:
                if (button == 0) play_.stopNow(index_, track);
                else r.state = kStopArmed;
                break;
            default:
                r.state = kSounding;  // the armed stop is cancelled
                break;
        }
    }
    down_ = true;
    paint();
}

void SoundKey::release(int, int, int) {
    PlayState& ps = play_.state();
    const int track = ps.currentTrack;
    KeyRecord& r = record(track);
    if (r.spring == 1 && ps.songRunning) {
        std::lock_guard guard(play_.engine().lock());
        // Tested under the lock, as the clock thread may just have changed the state. A start
        // armed with the second button is not kSounding yet, so it outlives the release.
        if (r.state == kSounding) play_.stopNow(index_, track);
    }
    down_ = false;
    paint();
}

void SoundKey::hover(int, int, int) {
    if (!owner()) return;
    const KeyRecord& r = record(play_.state().currentTrack);
    owner()->setCursor(platform::kCursorHand);
    if (!r.hasSound()) {
        owner()->setTooltipText("");
        return;
    }
    const std::string text = r.name + " (" + (r.spring ? "sprężynujący" : "przełączany") + ")";
    owner()->setTooltipText(ui::toCp1250(text));
}

void SoundKey::acceptFile(int, const std::string& path) { play_.sampleList().acceptFile(index_, path); }

}  // namespace zk::keys
