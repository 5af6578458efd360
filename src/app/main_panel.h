#pragma once
// MainPanel: the controls of the main panel and what they do — Play, Pause, New song, Load,
// Save (with the WAV render on its menu), the track buttons, the master volume, the LCD time,
// the level meters, the Drum Machine and Track Editor switches and "EAX" — and the live play
// of the keys (keys::LivePlay), for which it provides the services. User-interface thread
// unless said otherwise.

#include <array>
#include <cstdint>
#include <memory>

#include "app/panel_controls.h"
#include "keys/key_services.h"
#include "keys/live_play.h"
#include "ui/skin_binding.h"

namespace zk::app {

class App;
class AppSoundEngine;
class MainPanel;

class PlayButton : public ui::Control {
public:
    explicit PlayButton(MainPanel& panel) : panel_(panel) {}
    void paint() override;
    void press(int x, int y, int button) override;
    void release(int x, int y, int button) override;
    void hover(int x, int y, int row) override;
    bool accepted() const { return accepted_; }

private:
    friend class MainPanel;
    MainPanel& panel_;
    bool accepted_ = false;
};

class TrackButton : public ui::Control {
public:
    TrackButton(MainPanel& panel, int track) : panel_(panel), track_(track) {}
    void paint() override;
    void press(int x, int y, int button) override;
    void hover(int x, int y, int row) override;

private:
    MainPanel& panel_;
    int track_;
};

class EaxButton : public ui::Control {
public:
    explicit EaxButton(MainPanel& panel) : panel_(panel) {}
    void paint() override { show(0, down_ ? 1 : 0); }
    void press(int x, int y, int button) override;
    void release(int x, int y, int button) override;
    void hover(int x, int y, int row) override;

private:
    MainPanel& panel_;
    bool down_ = false;
};

// The handle that slides the Track Editor in and out over the keys.
class TrackEditorButton : public ui::Control {
public:
    explicit TrackEditorButton(MainPanel& panel) : panel_(panel) {}
    void paint() override;
    void press(int x, int y, int button) override {}
    void release(int x, int y, int button) override;
    void hover(int x, int y, int row) override;
    bool open() const { return open_; }

private:
    friend class MainPanel;
    MainPanel& panel_;
    bool open_ = false;
};

// The eight bands' levels 0..12 of the left and right meters (index 0 shows band 7).
struct MeterLevels {
    std::array<int, 8> left{}, right{};
};
// One channel's contribution to the meters: its band levels and its 3D position.
struct MeterInput {
    std::array<double, 8> bands{};
    float x = 0, y = 0, z = 0;
};
MeterLevels computeMeterLevels(const std::array<MeterInput, engine::kMaxChannels>& channels);

// Save's menu entries.
inline constexpr int kSaveMenuSong = 1, kSaveMenuWav = 2;

class MainPanel : public keys::KeyServices {
public:
    explicit MainPanel(App& app);
    ~MainPanel() override;

    // Hands every control to the binding (before it binds).
    void provideControls(ui::SkinBinding& binding);
    // After the binding: the position callback and the key lamps.
    void install();

    keys::LivePlay& live() { return *live_; }
    PlayButton& play() { return play_; }
    VolumeBar& volumeBar() { return volumeBar_; }
    Lcd& lcd() { return lcd_; }
    MeterBar& meter(bool right, int index) { return right ? right_[index] : left_[index]; }

    // --- KeyServices ---
    // Stops the engine and tidies the recorded events: a Start while a sound is open is
    // dropped, so is a Stop while none is; a sound still open gets its Stop at the position
    // where the song stopped.
    void stopAll() override;
    bool playArmedToStart() const override;
    void startArmedPlay() override;
    unsigned uiMode() const override;
    void refreshDisplays(double position) override;
    void syncTimeChanged() override {}
    int runSoundParameters(keys::SoundParametersModel& model) override;

    // --- the controls' actions ---
    void playPress();
    void playRelease(int button);
    void pause();
    // Stops the running song and shows it stopped (Play, meters, LCD, lanes, 3D panel).
    void stopSong();
    void newSong();
    void selectTrack(int track);
    void saveMenu();
    // "Zapisz jako plik WAV…": the dialog, the file name, the cancellable render.
    void renderSong();
    void eaxMenu();
    // Slides the Track Editor group in (600 ms) or out again.
    void slideTrackEditor();
    TrackEditorButton& trackEditorButton() { return trackEditor_; }
    // "Sonarex": the current key's prepared sound and its level envelope, drawn over the keys
    // until the next press anywhere (song stopped).
    void showWaveView();
    void closeWaveView();
    bool waveViewShown() const { return waveViewShown_; }
    void openDrumMachine();
    void closeDrumMachine();
    // Cancels Shift+Play's arming (a click elsewhere).
    void cancelPlayArming();

    // Meters from the channels' voices now.
    void updateMeters();
    void showSongTime(double seconds);
    // The 64 key records from the song's waves after a load; counts the loaded sounds.
    void rebuildKeyRecords();
    // Every channel gets the 3D position of its key record (and the record the channel's).
    void positionsToChannels();
    void positionsFromChannels();

private:
    App& app_;
    AppSoundEngine& engine_;
    std::unique_ptr<keys::LivePlay> live_;
    PlayButton play_{*this};
    PanelButton stop_{"Pauza piosenki", platform::kCursorHand};
    PanelButton newSong_{"Nowa piosenka", platform::kCursorHand};
    PanelButton load_{"Wczytaj piosenkę", platform::kCursorHand};
    PanelButton save_{"Zapisz piosenkę", platform::kCursorHand};
    PanelButton rhythmex_{"Drum Machine", platform::kCursorHand};
    PanelButton rhxExit_{"Ukryj Drum Machine", platform::kCursorHand};
    PanelButton sonarex_{"Wave Editor", platform::kCursorHand};
    PanelButton solo_{"Solo Composer", platform::kCursorHand};
    std::array<std::unique_ptr<TrackButton>, 4> tracks_;
    VolumeBar volumeBar_;
    VolumeButton volumeMinus_{-1, volumeBar_};
    VolumeButton volumePlus_{+1, volumeBar_};
    Lcd lcd_;
    std::array<MeterBar, 8> left_, right_;
    EaxButton eax_{*this};
    TrackEditorButton trackEditor_{*this};
    unsigned drumSavedMode_ = 1;
    bool waveViewShown_ = false;
};

}  // namespace zk::app
