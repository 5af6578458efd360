/*
 * Brings the program up in steps, then feeds window events to the control tree until shutdown.
 * construct opens the data archive, draws the splash, loads the skin, asks for preferences,
 * creates the engine and finally binds the panel; a failing step shows its message and stops the
 * sequence. Input is dropped until showPanel sets the flags behind acceptsInput, so the handlers
 * can count on an engine being there. Teardown goes the other way, panel before engine, after
 * pending window events have been processed.
 */
#include "app/app.h"

#include <cctype>

#include "app/data_archive.h"
#include "app/data_file.h"
#include "app/data_folder.h"
#include "app/song_commands.h"
#include "base/result_code.h"
#include "ui/dispatch.h"
#include "ui/skin_script.h"
#include "ui/sprite.h"
#include "wave/analysis_choice.h"
#include "wave/cpu_info.h"

namespace zk::app {
namespace {

// Set by the constructor, and cleared by the destructor only if it still names that same object.
App* theApp = nullptr;

// The PC keys of the 16 sound keys, then of the 20 drum rows.
constexpr char kKeyCharacters[] = "1234qwerasdfzxcv1234567890qwertyuiop";
constexpr const char* kFontFile = "data\\7x10.fnt";
constexpr const char* kSplashFile = "data\\splash.bmp";
constexpr const char* kHelpFile = "help\\index.html";

// Program data files through the archive, then the data folder.
std::optional<std::vector<std::uint8_t>> readData(const std::string& name) {
    // An empty optional means the read failed. This is also the loader passed to loadSkin, so the
    // font, the splash and the skin are looked up the same way.
    std::vector<std::uint8_t> bytes;
    if (!dataReadAll(name, bytes)) return std::nullopt;
    return bytes;
}

}  // namespace

App::App(platform::Host& host, DialogHost& dialogs, platform::SoundDeviceFactory devices)
    : host_(host), dialogs_(dialogs), devices_(std::move(devices)), screenWindow_(host), owner_(&screen_, &skin_, &host) {
    // keyDown receives letters in upper case, so the table is folded to match: 'q' is stored as
    // 81, the code of 'Q'. The 36 characters fill keyCodes_ exactly, the first 16 being the sound
    // keys.
    theApp = this;
    for (std::size_t i = 0; i < keyCodes_.size(); ++i)
        keyCodes_[i] = std::toupper(static_cast<unsigned char>(kKeyCharacters[i]));
    owner_.setRoot(root_);
}

App::~App() {
    shutdown();
    if (theApp == this) theApp = nullptr;
}

App* App::instance() { return theApp; }

bool App::construct() {
    // The archive has to be mounted before initScreen, which reads its font, splash and skin
    // through it.
    appDirectory_ = dataFolder();
    mountArchive(resolveDataPath("Zelkora.dat"));  // optional: a missing archive is ignored
    startingUp_ = true;
    if (!initScreen()) return false;

    wave::CpuInfo cpu{};
    // A failed detection counts as type 0. The type is only a proposal: what the dialog returns
    // replaces it, and a 0 there passes false to chooseAnalysis.
    if (wave::detectProcessor(cpu) != kOk) cpu.cpuType = 0;
    Preferences preferences;
    preferences.cpuType = cpu.cpuType;
    preferences = dialogs_.runPreferences(PreferencesDialogModel(preferences));
    wave::applyAnalysisChoice(wave::chooseAnalysis(preferences.cpuType, preferences.cpuType != 0));
    host_.processEvents();

    if (!createEngine(preferences)) return false;

    // The panel hands its controls to the binding before bind gets the root, and install follows.
    // showPanel comes last because it opens the gate for input.
    panel_ = std::make_unique<MainPanel>(*this);
    panel_->provideControls(binding_);
    binding_.bind(root_);
    panel_->install();
    showPanel();
    return true;
}

bool App::initScreen() {
    if (screen_.init(&screenWindow_) != kOk) {
        host_.messageBox("Brak pamięci na ekran programu.", "Zelkora", platform::MessageButtons::Ok,
                         platform::MessageIcon::Error);
        return false;
    }
    // The test for a missing file comes first, so the font is dereferenced only when it was read.
    const auto font = readData(kFontFile);
    std::string why;
    if (!font || screen_.font().load(*font, &why) != kOk) {
        host_.messageBox("Nie można wczytać czcionki \"data\\7x10.fnt\".", "Zelkora", platform::MessageButtons::Ok,
                         platform::MessageIcon::Error);
        return false;
    }
    // The splash, while the skin loads.
    if (const auto splash = readData(kSplashFile)) {
        // The splash is optional: if the file can't be read, the program's name is drawn in its
        // place and start-up goes on.
        auto sprite = std::make_shared<ui::Sprite>();
        if (ui::convertBitmap(*splash, *sprite) == kOk) screen_.drawSprite({640, 480, sprite}, 0, 0);
    } else {
        screen_.drawPlainText(292, 236, 230, 230, 230, "Zelkora");
    }
    // Processing events here lets the splash be painted before the skin load, whose callback keeps
    // the window served meanwhile. Clicks and keys arriving then are ignored, as ready_ is still
    // false.
    host_.invalidate(0, 0, ui::kScreenWidth, ui::kScreenHeight);
    host_.processEvents();

    ui::SkinLoadReport report;
    const int code = ui::loadSkin(readData, skin_, &report, [this] { host_.processEvents(); });
    if (code != kOk) {
        const std::string text = "Nie można wczytać skóry programu (\"data\\script.txt\").\n" + report.error;
        host_.messageBox(text, "Zelkora", platform::MessageButtons::Ok, platform::MessageIcon::Error);
        return false;
    }
    return true;
}

bool App::createEngine(const Preferences& preferences) {
    engine_ = std::make_unique<AppSoundEngine>(host_, preferences.sampleRate(), preferences.bits);
    engine_->setDeviceFactory(devices_);
    if (engine_->initDevice(engine::kMaxChannels, nullptr, preferences.use3D != 0) != kOk) {
        host_.messageBox("Nie można zainicjować miksera dźwięku", "Mixer Dżwięków", platform::MessageButtons::Ok,
                         platform::MessageIcon::None);
        // With the engine gone, engine() returns null and shutdown skips its engine steps.
        engine_.reset();
        return false;
    }
    // The device has said it on stderr itself; the window says it to the user.
    if (platform::SoundDevice* device = engine_->device(); device && !device->status().empty()) {
        host_.setStatusText(device->status());
    }
    // The factor turns milliseconds into periods, so one period lasts kPlaceholderSyncMs.
    engine_->setTimeFactor(1.0 / keys::kPlaceholderSyncMs);
    return true;
}

void App::showPanel() {
    uiMode_ = kModeMainPanel;
    if (ui::Control* background = binding_.find("Background")) background->redraw();
    host_.invalidate(0, 0, ui::kScreenWidth, ui::kScreenHeight);
    startingUp_ = false;
    ready_ = true;
}

void App::loadStartupSong() {
    if (!ready_) return;
    loadSongOfPath(*this, "Demo.zks");
}

void App::shutdown() {
    if (shutDown_) return;
    // Set before any work, so a later call, such as the destructor's, returns at once.
    shutDown_ = true;
    if (engine_) {
        // Cleared first: channel events already posted to this thread test the handler when they
        // run, so those handled by processEvents below do nothing.
        engine_->channelEventHandler = nullptr;
        if (panel_) panel_->stopAll();
        engine_->stop();
        engine_->songRunning = false;
    }
    // Display work the clock thread posted must not outlive the engine it names.
    host_.processEvents();
    // The controls leave the tree before the engine they play goes.
    panel_.reset();
    engine_.reset();
    ready_ = false;
}

// --- the main window's events --------------------------------------------------------------

void App::paint(const ui::Rect& rect, ui::PresentTarget& target) const { screen_.present(rect, target); }

void App::mouseMove(int x, int y) {
    if (!acceptsInput()) return;
    screen_.setMousePosition(x, y);
    ui::dispatchMove(root_, x, y);
}

void App::button(int x, int y, bool release, int button) {
    if (!acceptsInput()) return;
    // A negative button is a cancel, not a click, so its coordinates must not become the mouse
    // position.
    if (button >= 0) screen_.setMousePosition(x, y);
    // The wave view over the keys goes with the next press, which does nothing else.
    if (!release && panel_ && panel_->waveViewShown()) {
        panel_->closeWaveView();
        return;
    }
    // Shift+Play armed the start: a release anywhere but on Play cancels it.
    if (release && panel_ && engine_->playArmed && !panel_->play().hitTest(x, y)) panel_->cancelPlayArming();
    ui::dispatchButton(root_, x, y, release, button);
}

void App::dropFiles(int x, int y, const std::vector<std::string>& paths) {
    if (!acceptsInput() || !root_.visible()) return;
    screen_.setMousePosition(x, y);
    ui::dispatchDrop(root_, x, y, ui::FileDrop{paths});
}

void App::pointerLeft() {
    if (!acceptsInput() || owner_.captured()) return;
    // The point (-1, -1) lies outside the surface, and the cancel code makes this a cancelled
    // press instead of a click.
    ui::dispatchButton(root_, -1, -1, true, ui::Control::kCancelled);
}

void App::keyDown(int key) {
    if (!acceptsInput()) return;
    if (key == kKeyF1) host_.openHelp(resolveDataPath(kHelpFile));
    const bool shift = host_.shiftHeld();
    ui::Control* play = binding_.find("Play");
    if (uiMode_ & (kModeMainPanel | kModeTrackEditor)) {
        // The last argument is the mouse button: Space acts on Play as the left one and Enter as
        // the right one. keyUp releases with the same numbers.
        if (play && key == kKeySpace) play->press(0, 0, 0);
        if (play && key == kKeyEnter) play->press(0, 0, 1);
    }
    if (uiMode_ & kModeMainPanel) {
        // Only the first 16 codes are searched. The digit 1 stands at index 0 and again at index
        // 16 among the drum rows, but here it plays Key0.
        for (int i = 0; i < 16; ++i) {
            if (keyCodes_[i] != key) continue;
            if (keyHeld_[i]) break;  // auto-repeat
            // A held key sends more presses; the first one sets the flag and the rest stop at the
            // test above until keyUp clears it.
            keyHeld_[i] = true;
            if (ui::Control* k = binding_.find("Key" + std::to_string(i))) k->press(0, 0, shift ? 1 : 0);
            break;
        }
    }
}

void App::keyUp(int key) {
    if (!acceptsInput()) return;
    ui::Control* play = binding_.find("Play");
    if (uiMode_ & (kModeMainPanel | kModeTrackEditor)) {
        if (play && key == kKeySpace) play->release(0, 0, 0);
        if (play && key == kKeyEnter) play->release(0, 0, 1);
    }
    if (uiMode_ & kModeMainPanel) {
        for (int i = 0; i < 16; ++i) {
            // A release counts only if its press was recorded, so a key pressed before input was
            // accepted releases nothing.
            if (keyCodes_[i] != key || !keyHeld_[i]) continue;
            keyHeld_[i] = false;
            if (ui::Control* k = binding_.find("Key" + std::to_string(i))) k->release(0, 0, 0);
            break;
        }
    }
}

bool App::requestClose() {
    if (!ready_) return false;  // no exit while starting up
    return host_.messageBox("Utracisz nie zapisane zmiany.\nJesteś pewien?", "Wyjdź z programu",
                            platform::MessageButtons::YesNo, platform::MessageIcon::Question) == platform::kAnswerYes;
}

}  // namespace zk::app
