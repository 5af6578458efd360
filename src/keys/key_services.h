#pragma once
// What the keys and the sample list ask of the application around them. The App implements
// it; tests use a fake. User-interface thread unless said otherwise.

namespace zk::keys {

class SoundParametersModel;

class KeyServices {
public:
    virtual ~KeyServices() = default;
    // Stops everything that plays and tidies the recorded events.
    virtual void stopAll() = 0;
    // Whether Shift+Play armed the song to start with the next key, and that start (the
    // Play button's release with the left button).
    virtual bool playArmedToStart() const = 0;
    virtual void startArmedPlay() = 0;
    // The UiMode bits (1 main panel, 2 Track Editor shown, 4 Drum Machine, 8 Track Editor open).
    // Read on the clock thread too.
    virtual unsigned uiMode() const = 0;
    // The meters and the song time for `position`, on the user-interface thread.
    virtual void refreshDisplays(double position) = 0;
    // The song's sync time was defined anew by a first sound: the drum sequence and the
    // composer follow it.
    virtual void syncTimeChanged() {}
    // The Track Editor lane of `row` (−1: all 16) and the 3D direction panel, once they exist.
    virtual void redrawLanes(int row) {}
    virtual void repaintPanel3D() {}
    // Runs "Parametry dźwięku" on `model`: 1 for OK (the model holds the choices), 0 cancelled.
    virtual int runSoundParameters(SoundParametersModel& model) = 0;
};

}  // namespace zk::keys
