/*
 * Turns presses on the main panel into engine, dialog and mode changes, and paints the result back
 * onto the controls. provideControls comes first, then the skin binding, then install, which
 * starts the flow of channel events to the key lamps. The engine's songRunning and playArmed flags
 * steer most actions: Play and Stop change them, while loading, saving, New song and the drum
 * machine refuse to start during a song. Key records hold each sound's slot and 3D position, and
 * stopAll copies those positions to the engine and repairs the recorded events before most larger
 * changes.
 */
#include "app/main_panel.h"

#include <chrono>
#include <cstdio>
#include <cmath>
#include <mutex>

#include "app/app.h"
#include "app/song_commands.h"
#include "base/result_code.h"
#include "engine/eax_reverb.h"
#include "keys/sound_parameters_model.h"
#include "keys/wave_sketch.h"
#include "ui/screen.h"
#include "ui/control_owner.h"
#include "ui/cp1250.h"

namespace zk::app {
namespace {

constexpr const char* kPlayText = "Odegraj/nagraj piosenkę";
constexpr const char* kStopText = "Zatrzymaj piosenkę";
const std::vector<platform::FileFilter> kWaveFilter = {{"Plik Wave", "*.wav"}};

// Takes UTF-8 and converts it to CP1250 for the owner. A control that has no owner yet is skipped,
// so hovering it changes nothing.
void tooltip(const ui::Control& c, const std::string& utf8, int cursor) {
    if (!c.owner()) return;
    c.owner()->setTooltipText(ui::toCp1250(utf8));
    c.owner()->setCursor(cursor);
}

}  // namespace

// --- the controls ----------------------------------------------------------------------------

void PlayButton::paint() { show(panel_.live().state().songRunning ? 1 : 0, 0); }
void PlayButton::press(int, int, int) { panel_.playPress(); }
void PlayButton::release(int, int, int button) { panel_.playRelease(button); }
void PlayButton::hover(int, int, int) {
    tooltip(*this, panel_.live().state().songRunning ? kStopText : kPlayText, platform::kCursorHand);
}

// The second argument is the pressed look, so the current track's button stays down until another
// track is selected and the buttons are painted again.
void TrackButton::paint() { show(0, panel_.live().state().currentTrack == track_ ? 1 : 0); }
void TrackButton::press(int, int, int) { panel_.selectTrack(track_); }
void TrackButton::hover(int, int, int) {
    tooltip(*this, "Wybierz ścieżkę numer " + std::to_string(track_ + 1), platform::kCursorHand);
}

void EaxButton::press(int, int, int) {
    down_ = true;
    paint();
}
// The down flag is cleared and painted before the menu opens, because popupMenu returns only with
// a result and the button would otherwise look pressed for that whole time. A release without a
// press here, or a cancelled one, opens nothing.
void EaxButton::release(int, int, int button) {
    const bool act = down_ && button != kCancelled;
    down_ = false;
    paint();
    if (act) panel_.eaxMenu();
}
void EaxButton::hover(int, int, int) { tooltip(*this, "Environmental Audio Extension", platform::kCursorHand); }

// The handle's position picks its picture. Opening moves it down by 324, so a handle resting at y
// = 0 stands at 324 when open, past the limit of 100, and gets picture 1.
void TrackEditorButton::paint() { show(y() >= 100 ? 1 : 0, 0); }
void TrackEditorButton::release(int, int, int button) {
    if (button != kCancelled && pressed()) panel_.slideTrackEditor();
}
void TrackEditorButton::hover(int, int, int) {
    tooltip(*this, open_ ? "Ukryj Track Editor" : "Track Editor", platform::kCursorHand);
}

MeterLevels computeMeterLevels(const std::array<MeterInput, engine::kMaxChannels>& channels) {
    MeterLevels out;
    for (int b = 0; b < 8; ++b) {
        double l = 0.0, r = 0.0;
        // The order of the channels matters because pan acts on the running sum. Take two
        // contributions of 1, one centred and one with pan 0.5: centred first gives left (1 + 1) *
        // 0.5 = 1, while centred last gives 1 * 0.5 + 1 = 1.5.
        for (const MeterInput& c : channels) {
            const double d = std::sqrt(double(c.x) * c.x + double(c.y) * c.y + double(c.z) * c.z);
            // Positive x lowers the left sum and negative x the right one. At x = 6.9545455 pan is
            // 0.5 and halves the left side; beyond twice that x the weight drops below zero, and a
            // sum that ends negative is shown as level 0.
            const double pan = c.x / 6.9545455 / 2.0;
            const double contribution = 4.0 * c.bands[b] / (d + 4.0);
            l += contribution;
            r += contribution;
            // The weight also scales the sums so far, as the meters have always done.
            if (pan > 0) l *= 1.0 - pan;
            if (pan < 0) r *= 1.0 + pan;
        }
        l = std::min(l / 6.0, 1.0);
        r = std::min(r / 6.0, 1.0);
        // Bands are stored in reverse, so band 0 lands at index 7 and band 7 at index 0, the order
        // in which the meter bars are numbered.
        out.left[7 - b] = std::min(12, std::max(0, int(std::trunc(l * 12.0))));
        out.right[7 - b] = std::min(12, std::max(0, int(std::trunc(r * 12.0))));
    }
    return out;
}

// --- the panel -------------------------------------------------------------------------------

MainPanel::MainPanel(App& app) : app_(app), engine_(*app.engine()) {
    live_ = std::make_unique<keys::LivePlay>(engine_, engine_, app.host(), *this);
    for (int t = 0; t < 4; ++t) tracks_[t] = std::make_unique<TrackButton>(*this, t);
    volumeBar_.setButtons(volumeMinus_, volumePlus_);
    volumeBar_.onVolume = [this](std::int32_t v) { engine_.setMasterVolume(v); };

    // Stop can be pressed only during a song; pause tests the flag again on release, because the
    // song may have ended in between.
    stop_.canPress = [this] { return bool(engine_.songRunning); };
    stop_.onRelease = [this](int) { pause(); };
    newSong_.onRelease = [this](int) { newSong(); };
    // Loading is refused while a song runs. Otherwise stopAll silences the engine and closes open
    // recordings before the load command takes over.
    load_.onRelease = [this](int) {
        if (engine_.songRunning) return;
        stopAll();
        loadSongOfPath(app_, "");
    };
    save_.onRelease = [this](int button) {
        if (engine_.songRunning) return;
        if (button == ui::Control::kRightButton) saveMenu();
        else saveSongCommand(app_);
    };
    rhythmex_.onRelease = [this](int) { openDrumMachine(); };
    sonarex_.onRelease = [this](int) { showWaveView(); };
    rhxExit_.onRelease = [this](int) { closeDrumMachine(); };
}

// The handler captures this and calls into live_, so it is detached while the members still exist;
// the engine belongs to the app and is not destroyed here.
MainPanel::~MainPanel() {
    engine_.channelEventHandler = nullptr;
}

// The strings are the control names of the skin and need not match the actions. "Pause" is the New
// song button, while "Stop" is the one that calls pause. Track names count from 1, so tracks_[0]
// is "Play_track1".
void MainPanel::provideControls(ui::SkinBinding& binding) {
    for (int k = 0; k < keys::kKeys; ++k) binding.provide("Key" + std::to_string(k), live_->key(k));
    binding.provide("SamplesList", live_->sampleList());
    binding.provide("Play", play_);
    binding.provide("Stop", stop_);
    binding.provide("Pause", newSong_);
    binding.provide("Load", load_);
    binding.provide("Save", save_);
    binding.provide("Rhythmex", rhythmex_);
    binding.provide("Rhx_Exit", rhxExit_);
    binding.provide("Sonarex", sonarex_);
    binding.provide("SOLO", solo_);
    for (int t = 0; t < 4; ++t) binding.provide("Play_track" + std::to_string(t + 1), *tracks_[t]);
    binding.provide("Volume_minus", volumeMinus_);
    binding.provide("Volume_plus", volumePlus_);
    binding.provide("Volume_bar", volumeBar_);
    binding.provide("LCDCyfry", lcd_);
    for (int i = 0; i < 8; ++i) {
        binding.provide("PasekLewy0" + std::to_string(i), left_[i]);
        binding.provide("PasekPrawy0" + std::to_string(i), right_[i]);
    }
    binding.provide("EAX", eax_);
    binding.provide("Track_Editor_Button", trackEditor_);
}

void MainPanel::install() {
    live_->install();
    // A replayed Start lights the key's lamp, a Stop puts it out; the key shows it when its
    // track is the one shown.
    engine_.channelEventHandler = [this](int channel, std::uint32_t kind) {
        // A report still on its way when the song stopped must not light a reset key.
        if (!engine_.songRunning || channel < 0 || channel >= engine::kMaxChannels || kind == engine::kPosition)
            return;
        // Channels are numbered track by track. With 16 keys, channel 37 is key 37 % 16 = 5 on
        // track 37 / 16 = 2, both counted from 0. Wave slots use the same numbering throughout.
        const int key = channel % keys::kKeys, track = channel / keys::kKeys;
        {
            // The record is updated for every track, shown or not, so that a later track switch
            // finds the right lamp state. The lock covers only the write, and the repaint happens
            // after it is released.
            std::lock_guard guard(engine_.lock());
            live_->record(key, track).state = kind == engine::kStart ? keys::kSounding : keys::kIdle;
        }
        if (track == engine_.currentTrack && (uiMode() & kModeMainPanel)) live_->key(key).repaint();
    };
}

bool MainPanel::playArmedToStart() const { return engine_.playArmed; }
// Acts as a left release, so an armed song starts from the beginning. It works only because arming
// leaves accepted_ set; playRelease returns at once without it.
void MainPanel::startArmedPlay() { playRelease(ui::Control::kLeftButton); }
unsigned MainPanel::uiMode() const { return app_.uiMode(); }

void MainPanel::refreshDisplays(double position) {
    updateMeters();
    // The position times songSyncMs is in milliseconds: position 8 with a sync time of 500 gives
    // 4000, shown as 4.0 seconds.
    showSongTime(position * engine_.songSyncMs / 1000.0);
}

int MainPanel::runSoundParameters(keys::SoundParametersModel& model) { return app_.dialogs().runSoundParameters(model); }

void MainPanel::stopAll() {
    // Read before the engine stops, since this is the time given to the closing Stop events added
    // below.
    const double p = engine_.position();
    engine_.stop();
    std::lock_guard guard(engine_.lock());
    for (int i = 0; i < engine::kMaxWaves; ++i) {
        engine::SlotWave* w = engine_.wave(i);
        if (!w) continue;
        const keys::KeyRecord& r = live_->record(i % keys::kKeys, i / keys::kKeys);
        // Both the wave and its channel get the record's position, so the key record overrides
        // whatever 3D position playback left behind.
        w->set3DPosition(r.x, r.y, r.z);
        engine_.setChannel3DPosition(i, r.x, r.y, r.z);
    }
    for (int i = 0; i < engine::kMaxChannels; ++i) {
        engine::Channel* ch = engine_.channel(i);
        if (!ch) continue;
        // Tracks whether a Start is waiting for its Stop. Start, Start, Stop, Stop is reduced to
        // Start, Stop; a final lone Start gets a Stop at p and its channel is released. Other
        // event kinds are left alone.
        bool open = false;
        for (engine::ChannelEvent* e = ch->firstEvent; e;) {
            // Taken before a possible removal, so the walk does not read the event after
            // removeEvent has had it.
            engine::ChannelEvent* next = e->next;
            if (e->kind == engine::kStart) {
                if (open) engine_.removeEvent(i, e);
                else open = true;
            } else if (e->kind == engine::kStop) {
                if (!open) engine_.removeEvent(i, e);
                else open = false;
            }
            e = next;
        }
        if (open) {
            engine_.addEvent(i, engine::ChannelEvent::stop(p, std::uint32_t(i)));
            engine_.releaseChannel(i);
        }
    }
}

void MainPanel::playPress() {
    // Without a defined sync time the press is ignored, and accepted_ stays false so that the
    // matching release does nothing either.
    if (!engine_.syncTimeDefined) return;
    play_.show(engine_.songRunning ? 1 : 0, 1);
    play_.accepted_ = true;
}

// Finishes a click on Play: it stops a running song, arms a stopped one when Shift is held, or
// starts it. A left release starts at 0.0, another button at the position saved by pause. When
// Play is already armed, Shift is not considered again, so the second release starts the song
// instead of arming it once more.
void MainPanel::playRelease(int button) {
    if (!play_.accepted_) return;
    // Kept in a local so that the choice between stopping and starting below rests on the state at
    // the time of the release.
    const bool running = engine_.songRunning;
    if (running) {
        play_.show(1, 0);
    } else if (!engine_.playArmed && button != ui::Control::kCancelled && app_.host().shiftHeld()) {
        engine_.playArmed = true;  // the next key, or a click elsewhere, decides
        return;
    } else {
        play_.show(0, 0);
    }
    if (button == ui::Control::kCancelled) {
        cancelPlayArming();
        return;
    }
    play_.accepted_ = false;
    engine_.playArmed = false;
    live_->clearPendingLanes();
    live_->resetStates();
    platform::Host& host = app_.host();
    if (running) {
        // Set here directly because the song state changes while the pointer may rest on the
        // button, with no new hover to pick the other text.
        host.setTooltipText(ui::toCp1250(kPlayText));
        stopSong();
        return;
    }
    stopAll();
    host.setTooltipText(ui::toCp1250(kStopText));
    // stopAll has positioned only the channels whose slot holds a wave; this covers all of them
    // before playback begins.
    positionsToChannels();
    const double start = button == ui::Control::kLeftButton ? 0.0 : engine_.pausePosition;
    live_->songStarted(start);
    engine_.play(start);
    // Set before the paint, which chooses between the play and stop pictures by this flag. The
    // event handler also drops reports while it is false.
    engine_.songRunning = true;
    play_.paint();
}

void MainPanel::cancelPlayArming() {
    engine_.playArmed = false;
    play_.accepted_ = false;
    play_.paint();
}

void MainPanel::stopSong() {
    // Must run before the flag is cleared and the displays are painted, so that the meters and
    // lanes show the silenced engine and the repaired events.
    stopAll();
    engine_.songRunning = false;
    play_.paint();
    updateMeters();
    lcd_.paint();
    redrawLanes(-1);
    repaintPanel3D();
}

void MainPanel::pause() {
    if (!engine_.songRunning) return;
    // The position has to be saved before stopSong stops the engine. A later Play with a button
    // other than the left one continues from it.
    engine_.pausePosition = engine_.position();
    stopSong();
    live_->resetStates();
}

void MainPanel::newSong() {
    if (engine_.songRunning) return;
    NewSongDialogModel model;
    const int bits = app_.dialogs().runNewSong(model);
    // Zero means the dialog was cancelled, and nothing has been touched yet. Any other value
    // resets all 3D positions, even if neither clear bit is set.
    if (bits == 0) return;
    for (int t = 0; t < keys::kTracks; ++t)
        for (int k = 0; k < keys::kKeys; ++k) {
            keys::KeyRecord& r = live_->record(k, t);
            // Done ahead of stopAll, which copies the records into the waves and channels; in the
            // opposite order the engine would keep the old positions.
            r.x = r.y = r.z = 0.0f;
        }
    stopAll();
    if (bits & NewSongDialogModel::kClearTracks) {
        std::lock_guard guard(engine_.lock());
        engine_.removeAllEvents();
    }
    if (bits & NewSongDialogModel::kClearInstruments) {
        // With the sounds gone the sync time no longer holds, and Play refuses presses until it is
        // defined again.
        engine_.syncTimeDefined = false;
        for (int t = 0; t < keys::kTracks; ++t)
            for (int k = 0; k < keys::kKeys; ++k) live_->removeSound(k, t);
        engine_.loadedSounds = 0;
        live_->sampleList().repaint();
        live_->repaintKeys();
    }
    redrawLanes(-1);
}

void MainPanel::selectTrack(int track) {
    {
        std::lock_guard guard(engine_.lock());
        engine_.currentTrack = track;
    }
    // In the Track Editor each lane is queued and the parts that depend on the track are repainted
    // one by one; in the other modes the whole screen is redrawn.
    if (uiMode() & kModeTrackEditor) {
        for (int row = 0; row < keys::kKeys; ++row) live_->queueLane(row);
        for (auto& t : tracks_) t->paint();
        live_->sampleList().repaint();
        redrawLanes(-1);
        repaintPanel3D();
    } else {
        app_.root().redraw();
    }
}

void MainPanel::updateMeters() {
    // Levels and positions are copied under the lock, then computed and painted without it, so the
    // clock thread is not held up by drawing.
    std::array<MeterInput, engine::kMaxChannels> inputs{};
    {
        // The clock thread changes the channels' voices.
        std::lock_guard guard(engine_.lock());
        for (int c = 0; c < engine::kMaxChannels; ++c) {
            for (int b = 0; b < 8; ++b) inputs[c].bands[b] = engine_.channelBandLevel(c, b);
            engine_.channel3DPosition(c, inputs[c].x, inputs[c].y, inputs[c].z);
        }
    }
    const MeterLevels levels = computeMeterLevels(inputs);
    for (int i = 0; i < 8; ++i) {
        left_[i].setLevel(levels.left[i]);
        right_[i].setLevel(levels.right[i]);
        left_[i].paint();
        right_[i].paint();
    }
}

void MainPanel::showSongTime(double seconds) {
    lcd_.setSeconds(seconds);
    lcd_.paint();
}

void MainPanel::saveMenu() {
    const std::vector<platform::MenuItem> items = {{kSaveMenuSong, "Zapisz piosenkę…"},
                                                   {kSaveMenuWav, "Zapisz jako plik WAV…"}};
    int x = -1, y = -1;
    app_.host().pointerPosition(x, y);
    switch (app_.host().popupMenu(items, x, y)) {
        case kSaveMenuSong:
            saveSongCommand(app_);
            break;
        case kSaveMenuWav:
            renderSong();
            break;
        default:
            break;
    }
}

void MainPanel::renderSong() {
    if (engine_.songRunning || engine_.renderRunning) return;
    platform::Host& host = app_.host();
    engine::RenderParameters parameters;
    parameters.rateChoice = 3;
    parameters.stereo = 1;
    // The proposed length in seconds: a song end of 60000 with a time factor of 2 gives 30. The
    // renderer is later given milliseconds again, taken from the parameters the dialog returned.
    parameters.lengthSeconds = engine_.songEnd() / engine_.timeFactor() / 1000.0;
    if (app_.dialogs().runRenderDialog(engine::RenderDialogModel(parameters), parameters) != 1) return;
    auto path =
        host.saveFileDialog("Zapisz jako plik WAV", kWaveFilter, suggestedFileName(app_.songName(), ".wav"), "wav");
    if (!path) return;
    stopAll();
    // Raised before the progress window opens, because its cancel callback acts only while the
    // flag is set. It is lowered before the window closes, so a late cancel does not reach a
    // finished render.
    engine_.renderRunning = true;
    host.openProgress("Zapisywanie pliku WAV", [this] {
        if (engine_.renderRunning) engine_.cancelRender();
    });
    engine_.setProgressOpen(true);
    const int code = engine_.renderToWave(*path, parameters.sampleRate(), parameters.stereo != 0, 0.0,
                                          parameters.lengthSeconds * 1000.0);
    engine_.setProgressOpen(false);
    engine_.renderRunning = false;
    host.closeProgress();
    if (code != kOk) {
        host.messageBox("Nie udało się zapisać pliku WAV \"" + *path + "\" (błąd " + std::to_string(code) +
                            ").\nSprawdź, czy folder istnieje i czy jest na dysku miejsce.",
                        "Zelkora", platform::MessageButtons::Ok, platform::MessageIcon::Error);
    }
}

void MainPanel::eaxMenu() {
    if (!engine_.reverbSupported()) return;
    std::vector<platform::MenuItem> items;
    for (int i = 0; i < engine::kReverbMenuEntries; ++i)
        items.push_back({engine::kReverbMenuFirstId + i, engine::kReverbMenu[i].menuText});
    int x = -1, y = -1;
    app_.host().pointerPosition(x, y);
    // Menu ids run on from kReverbMenuFirstId, so the difference is the index into kReverbMenu. A
    // result outside the table leaves the reverb as it is.
    const int id = app_.host().popupMenu(items, x, y) - engine::kReverbMenuFirstId;
    if (id >= 0 && id < engine::kReverbMenuEntries) engine_.setReverbEnvironment(engine::kReverbMenu[id].environment);
}

// Runs the whole animation before returning and pumps host events between frames. Until the
// slide-in ends the mode lacks the kModeTrackEditorOpen bit. If the skin has no editor group or
// key group, nothing happens.
void MainPanel::slideTrackEditor() {
    ui::SkinBinding& b = app_.binding();
    ui::Control* g = b.find("Track_Editor_Background");
    ui::Control* keysGroup = b.find(ui::kKeyGroup);
    if (!g || !keysGroup) return;
    platform::Host& host = app_.host();
    constexpr double kSlideMs = 600.0;
    constexpr int kButtonTravel = 324;
    const int gx = g->x();
    // Negative when the group is taller than the handle, so the group starts above its place with
    // only a strip left in view. With heights of 30 and 354, travel is -324 and the slide-in
    // stands at -162 after 300 ms.
    const int travel = trackEditor_.height() - g->height();
    const auto start = std::chrono::steady_clock::now();
    const auto elapsedMs = [start] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    TrackEditorButton& button = trackEditor_;
    if (!button.open_) {
        button.open_ = true;
        app_.setUiMode(kModeTrackEditor);
        g->setVisible(true);
        keysGroup->setVisible(false);
        host.setTooltipText("");
        // Each position comes from the clock and not from a frame count, so slow drawing gives
        // fewer frames but not a longer slide. The last frame falls short of the end, which is why
        // the group is set to 0 afterwards.
        for (double t = elapsedMs(); t < kSlideMs; t = elapsedMs()) {
            g->setPosition(gx, int(std::trunc((1.0 - t / kSlideMs) * travel)));
            g->show(0, 0);  // the closing left variant 1 shown
            g->redraw();
            host.processEvents();
        }
        g->setPosition(gx, 0);
        button.setPosition(button.x(), button.y() + kButtonTravel);
        g->show(0, 0);
        g->redraw();
        button.paint();
        app_.setUiMode(kModeTrackEditor | kModeTrackEditorOpen);
        repaintPanel3D();
        host.processEvents();
        return;
    }
    app_.setUiMode(kModeTrackEditor);
    keysGroup->setVisible(true);
    host.setTooltipText("");
    button.setPosition(button.x(), button.y() - kButtonTravel);
    for (double t = elapsedMs(); t < kSlideMs; t = elapsedMs()) {
        // The picture that covers what the editor leaves, then the editor further up.
        g->setPosition(gx, 0);
        g->show(1, 0);
        g->setPosition(gx, int(std::trunc(t / kSlideMs * travel)));
        g->redraw();
        host.processEvents();
    }
    g->setVisible(false);
    // Back to its resting place while hidden, as the slide left it moved up by nearly the full
    // travel.
    g->setPosition(gx, 0);
    button.open_ = false;
    app_.setUiMode(kModeMainPanel);
    if (ui::Control* background = b.find("Background")) background->redraw();
    repaintPanel3D();
}

void MainPanel::showWaveView() {
    // The view is drawn straight onto the screen over the pads, so it needs the main panel mode,
    // where the pads are shown.
    if (engine_.songRunning || !(uiMode() & kModeMainPanel)) return;
    const keys::KeyRecord& r = live_->currentRecord(engine_.currentKey);
    engine::SlotWave* w = engine_.wave(r.waveSlot);
    ui::Control* first = app_.binding().find("Key0");
    ui::Control* last = app_.binding().find("Key15");
    ui::Screen& screen = app_.screen();
    if (!w || !first || !last) {
        app_.host().beep();
        return;
    }
    // Over the pads: their box from the first to the last.
    const int x0 = first->screenX(), y0 = first->screenY();
    const int width = last->screenX() + last->width() - x0, height = last->screenY() + last->height() - y0;
    if (width < 40 || height < 40) return;
    keys::WaveSketch sketch;
    {
        // The sketch is a separate result, so the lock is needed only while the wave is read. It
        // is asked for 16 columns less than the box, a margin of 8 on each side.
        std::lock_guard guard(engine_.lock());
        sketch = keys::sketchWave(*w, width - 16);
    }
    screen.fillRect(x0, y0, width, height, ui::rgb(14, 18, 22));
    char title[300];
    // Output is limited to the buffer, so a very long name is cut and may push out the duration.
    std::snprintf(title, sizeof title, "%s  %.3f s", ui::toCp1250(r.name).c_str(), sketch.durationMs / 1000.0);
    screen.drawPlainText(x0 + 8, y0 + 6, 240, 208, 127, title);
    const int top = y0 + 22, bottom = y0 + height - 8;
    const int mid = (top + bottom) / 2, half = (bottom - top) / 2;
    screen.drawLine(x0 + 8, mid, x0 + width - 8, mid, ui::rgb(60, 70, 80));
    for (std::size_t c = 0; c < sketch.columns.size(); ++c) {
        const int x = x0 + 8 + int(c);
        // Screen y grows downwards, so positive samples lie above mid. With half = 60, high 0.5
        // and low -0.5 span mid - 30 to mid + 30, a line of 61 pixels; silence still gets one
        // pixel.
        const int hi = mid - int(sketch.columns[c].high * half), lo = mid - int(sketch.columns[c].low * half);
        screen.drawVLine(x, hi, std::max(1, lo - hi + 1), ui::rgb(110, 200, 150));
    }
    // The envelope above and below, level 8 at full height.
    for (std::size_t c = 1; c < sketch.levels.size(); ++c) {
        const int xa = x0 + 8 + int(c) - 1, xb = xa + 1;
        const int ya = sketch.levels[c - 1] * half / 8, yb = sketch.levels[c] * half / 8;
        screen.drawLine(xa, mid - ya, xb, mid - yb, ui::rgb(255, 190, 80));
        screen.drawLine(xa, mid + ya, xb, mid + yb, ui::rgb(255, 190, 80));
    }
    app_.host().invalidate(x0, y0, x0 + width, y0 + height);
    waveViewShown_ = true;
}

// No control owns the drawing, so redrawing the background group is what removes it. Calls with no
// view shown cost nothing.
void MainPanel::closeWaveView() {
    if (!waveViewShown_) return;
    waveViewShown_ = false;
    if (ui::Control* background = app_.binding().find("Background")) background->redraw();
}

void MainPanel::openDrumMachine() {
    if (engine_.songRunning) return;
    // The mode is remembered so that closing returns to the panel or to the editor, whichever was
    // in use.
    drumSavedMode_ = app_.uiMode();
    app_.setUiMode(kModeDrumMachine);
    ui::SkinBinding& b = app_.binding();
    if (ui::Control* c = b.find("Background")) c->setVisible(false);
    if (ui::Control* c = b.find("Track_Editor_Background")) c->setVisible(false);
    if (ui::Control* c = b.find("Rhx_Background")) {
        c->setVisible(true);
        c->redraw();
    }
}

void MainPanel::closeDrumMachine() {
    app_.setUiMode(drumSavedMode_);
    ui::SkinBinding& b = app_.binding();
    if (ui::Control* c = b.find("Background")) c->setVisible(true);
    if (ui::Control* c = b.find("Rhx_Background")) c->setVisible(false);
    // The Track Editor group shows only while the editor is open or sliding.
    if (ui::Control* c = b.find("Track_Editor_Background")) c->setVisible((drumSavedMode_ & kModeTrackEditor) != 0);
    app_.root().redraw();
}

void MainPanel::positionsToChannels() {
    for (int i = 0; i < engine::kMaxChannels; ++i) {
        const keys::KeyRecord& r = live_->record(i % keys::kKeys, i / keys::kKeys);
        engine_.setChannel3DPosition(i, r.x, r.y, r.z);
    }
}

// The reverse of positionsToChannels: the engine writes through the references and overwrites the
// positions in the key records.
void MainPanel::positionsFromChannels() {
    for (int i = 0; i < engine::kMaxChannels; ++i) {
        keys::KeyRecord& r = live_->record(i % keys::kKeys, i / keys::kKeys);
        engine_.channel3DPosition(i, r.x, r.y, r.z);
    }
}

// Slot i belongs to key i % kKeys of track i / kKeys. Empty slots clear their record, so no sound
// of the previous song remains, and a wave without a path gets an empty name.
void MainPanel::rebuildKeyRecords() {
    int count = 0;
    for (int i = 0; i < engine::kMaxWaves; ++i) {
        keys::KeyRecord& r = live_->record(i % keys::kKeys, i / keys::kKeys);
        const std::string* path = engine_.wavePath(i);
        if (engine_.wave(i)) {
            r.waveSlot = i;
            r.name = path ? keys::soundName(*path) : std::string();
            ++count;
        } else {
            r.clearSound();
        }
    }
    engine_.loadedSounds = count;
}

}  // namespace zk::app
