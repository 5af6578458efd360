#pragma once
// The App: the program's one application object. It runs the start-up sequence, owns the
// engine, the screen, the skin and the control tree, turns the main window's events into the
// controls' dispatch, and tears everything down in order. No toolkit here: the window system is
// reached through the Host and the DialogHost. User-interface thread unless said otherwise.

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "app/app_sound_engine.h"
#include "app/dialog_host.h"
#include "app/main_panel.h"
#include "app/main_window_client.h"
#include "platform/host.h"
#include "platform/sound_device.h"
#include "ui/control.h"
#include "ui/control_owner.h"
#include "ui/host_screen_window.h"
#include "ui/screen.h"
#include "ui/skin_binding.h"
#include "ui/skin_item.h"

namespace zk::app {

// UiMode bits.
enum UiMode : unsigned {
    kModeMainPanel = 1,
    kModeTrackEditor = 2,
    kModeDrumMachine = 4,
    kModeTrackEditorOpen = 8,
};

// Key codes the main window passes to keyDown/keyUp: the ASCII code of a digit or of an
// upper-case letter as the keyboard layout types it, and these for the other keys.
enum KeyCode : int {
    kKeyEnter = 13,
    kKeyShift = 16,
    kKeySpace = 32,
    kKeyAdd = 107,       // numeric +
    kKeySubtract = 109,  // numeric -
    kKeyF1 = 112,
};

class App : public MainWindowClient {
public:
    App(platform::Host& host, DialogHost& dialogs, platform::SoundDeviceFactory devices);
    ~App() override;
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The process-wide App (set by the constructor).
    static App* instance();

    // The start-up sequence up to the panel shown; false when it stopped (after its message),
    // in which case the program ends.
    bool construct();
    bool ready() const { return ready_; }
    // Loads "Demo.zks" (the current folder, else the data folder) and plays it.
    void loadStartupSong();
    // The teardown, in order; the destructor runs it when the caller has not.
    void shutdown();

    // --- The main window's events (surface coordinates) ---
    // Paints `rect` of the surface (the splash while starting up).
    void paint(const ui::Rect& rect, ui::PresentTarget& target) const override;
    bool acceptsInput() const override { return ready_ && !startingUp_; }
    void mouseMove(int x, int y) override;
    // button 0 left, 1 right; a release with button -1 cancels every pressed control.
    void button(int x, int y, bool release, int button) override;
    void dropFiles(int x, int y, const std::vector<std::string>& paths) override;
    // Auto-repeated presses are filtered here: one press, one release per key.
    void keyDown(int key) override;
    void keyUp(int key) override;
    // The pointer left the window (or the window lost the pointer): a pressed control is
    // cancelled unless it holds the pointer capture.
    void pointerLeft() override;
    // The main window's close request: asks "Utracisz nie zapisane zmiany.\nJesteś pewien?".
    // Returns true when the program should end.
    bool requestClose() override;

    ui::Screen& screen() { return screen_; }
    AppSoundEngine* engine() const { return engine_.get(); }
    // The main panel's controls and the live play of the keys (after construct).
    MainPanel* panel() const { return panel_.get(); }
    platform::Host& host() const { return host_; }
    DialogHost& dialogs() const { return dialogs_; }
    // Read on the clock thread too.
    unsigned uiMode() const { return uiMode_.load(); }
    void setUiMode(unsigned mode) { uiMode_ = mode; }
    // The folder data files are found in (see app/data_folder.h).
    const std::string& applicationDirectory() const { return appDirectory_; }
    const std::string& songName() const { return songName_; }
    void setSongName(const std::string& name) { songName_ = name; }
    ui::SkinBinding& binding() { return binding_; }
    ui::Control& root() { return root_; }

    // Raised by threads while they draw into the screen.
    std::atomic<int>& busy() { return busy_; }

private:
    bool initScreen();
    bool createEngine(const Preferences& preferences);
    void showPanel();

    platform::Host& host_;
    DialogHost& dialogs_;
    platform::SoundDeviceFactory devices_;
    ui::HostScreenWindow screenWindow_;
    ui::Screen screen_;
    ui::SkinTable skin_;
    ui::ControlOwner owner_;
    ui::Control root_;
    ui::SkinBinding binding_;
    std::unique_ptr<AppSoundEngine> engine_;
    std::unique_ptr<MainPanel> panel_;
    std::string appDirectory_;
    std::string songName_ = "ZelkoraSong";
    std::atomic<unsigned> uiMode_{kModeMainPanel};
    std::array<int, 36> keyCodes_{};
    std::array<bool, 16> keyHeld_{};
    std::atomic<int> busy_{0};
    bool startingUp_ = true;
    bool ready_ = false;
    bool shutDown_ = false;
};

}  // namespace zk::app
