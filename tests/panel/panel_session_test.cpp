// Scripted sessions on the main panel: sounds loaded onto keys, the song played and recorded
// with both buttons, the armed quarters, spring keys, stop, pause, tracks, volume and the
// render offered on Save. The clock runs for real on a time source the test moves, so every
// recorded time lies on the 40 ms grid of the ticks the test lets through.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <deque>
#include <mutex>
#include <thread>

#include "app/app.h"
#include "app/data_folder.h"
#include "app/song_commands.h"
#include "fakes/test_files.h"
#include "platform/null/null_sound_device.h"
#include "keys/wave_sketch.h"
#include "ui/cp1250.h"

namespace zk::app {
namespace {

using platform::MenuItem;
using ui::rgb;

// Stands in for both the window system and the dialogs. What the program shows is stored in fields
// for the test to compare, and questions are answered from fields the test sets beforehand. An
// answer stays in force until the test changes it, so one menuAnswer serves several menus in a
// row.
class FakeWindows : public platform::Host, public DialogHost {
public:
    void setTooltipText(std::string_view t) override { tooltip = ui::fromCp1250(t); }
    void setCursor(int c) override { cursor = c; }
    void invalidate(int, int, int, int) override {}
    void setPointerCapture(bool) override {}
    // Yes/No questions are answered No and other boxes Ok. Only the text is kept, so tests count
    // messages to tell whether a box appeared.
    int messageBox(std::string_view text, std::string_view, platform::MessageButtons buttons,
                   platform::MessageIcon) override {
        messages.emplace_back(text);
        return buttons == platform::MessageButtons::YesNo ? platform::kAnswerNo : platform::kAnswerOk;
    }
    void beep() override { ++beeps; }
    std::optional<std::string> openFileDialog(std::string_view, const std::vector<platform::FileFilter>&,
                                              std::string_view) override {
        return openAnswer;
    }
    std::optional<std::string> saveFileDialog(std::string_view caption, const std::vector<platform::FileFilter>&,
                                              std::string_view name, std::string_view) override {
        saveCaptions.emplace_back(caption);
        saveNames.emplace_back(name);
        return saveAnswer;
    }
    int popupMenu(const std::vector<MenuItem>& items, int, int) override {
        menus.push_back(items);
        return menuAnswer;
    }
    // Keeps the cancel callback just while the progress window is open; closeProgress() drops it,
    // so nothing it captured outlives the operation.
    void openProgress(std::string_view caption, std::function<void()> onCancel) override {
        progressCaptions.emplace_back(caption);
        cancel = std::move(onCancel);
    }
    void closeProgress() override { cancel = nullptr; }
    bool shiftHeld() override { return shift; }
    // Calls may arrive from the running clock while the test thread is busy, so they are queued
    // here under the lock and run later by processEvents().
    void postToUi(std::function<void()> call) override {
        std::lock_guard guard(queueLock);
        queue.push_back(std::move(call));
    }
    // Drains the queue in order on the calling thread, including calls that are posted by the ones
    // being run.
    void processEvents() override {
        for (;;) {
            std::function<void()> call;
            {
                std::lock_guard guard(queueLock);
                if (queue.empty()) return;
                // The call is moved out and popped under the lock but run after the lock is
                // released. A call that posts another would otherwise lock the same non-recursive
                // mutex twice and hang.
                call = std::move(queue.front());
                queue.pop_front();
            }
            call();
        }
    }

    Preferences runPreferences(const PreferencesDialogModel& model) override {
        return model.accept(false, PreferencesDialogModel::kRate22050, PreferencesDialogModel::kBits16, false);
    }
    // newSongBits picks the answer: 0 cancels, 1 clicks the instruments box once before accepting,
    // and another value such as the default 3 accepts the model as it was opened.
    int runNewSong(NewSongDialogModel& model) override {
        if (newSongBits == 1) model.clickInstruments();  // leaves "Wyczyść ścieżki" alone
        return newSongBits == 0 ? 0 : model.accept();
    }
    // Records the length the model offers, then accepts that same text at 11025 Hz, so the test
    // can check both the proposed length and the size of the rendered file.
    int runRenderDialog(const engine::RenderDialogModel& model, engine::RenderParameters& parameters) override {
        renderLength = model.lengthText();
        return model.accept(model.lengthText(), engine::RenderDialogModel::kRate11025, false, parameters);
    }
    // Without a callback the dialog counts as cancelled and returns 0. With one, the callback
    // plays the user: it changes the model, and the 1 returned afterwards means accepted.
    int runSoundParameters(keys::SoundParametersModel& model) override {
        if (!soundParameters) return 0;
        soundParameters(model);
        return 1;
    }

    std::string tooltip;
    int cursor = 0, beeps = 0, menuAnswer = 0, newSongBits = 3;
    bool shift = false;
    std::vector<std::string> messages, progressCaptions, saveCaptions, saveNames;
    std::vector<std::vector<MenuItem>> menus;
    // An empty optional is what a file dialog returns when the user gives no file, so a test that
    // sets neither field has its file dialogs cancelled.
    std::optional<std::string> openAnswer, saveAnswer;
    std::function<void()> cancel;
    std::function<void(keys::SoundParametersModel&)> soundParameters;
    std::string renderLength;
    // Guards the queue alone. The other fields are plain, so they are read and written without it.
    std::mutex queueLock;
    std::deque<std::function<void()>> queue;
};

// A mono 16-bit sine of the given length at 22050 Hz.
test::Bytes sineWav(double seconds, double hz = 220.0) {
    // Rounded to whole samples, so a length can differ slightly from the one asked for: 0.75 s is
    // 16537.5 samples, becomes 16538 and lasts 750.02 ms. The sync time checks allow 0.1 ms for
    // this.
    std::vector<int> samples(std::size_t(std::lround(seconds * 22050.0)));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = int(12000.0 * std::sin(2.0 * M_PI * hz * double(i) / 22050.0));
    return test::wavFile(22050, 16, 1, samples);
}

// The part of a channel event the tests compare. Equality is exact on the time, which works
// because events() rounds it first.
struct Event {
    double time;
    std::uint32_t kind;
    bool operator==(const Event&) const = default;
};
// Lets a failed comparison print readable lists; a kind of zero is shown as Start and any other as
// Stop.
std::ostream& operator<<(std::ostream& o, const Event& e) { return o << (e.kind ? "Stop@" : "Start@") << e.time; }

// Each test gets a complete App of its own, with a null sound device and a clock that reads nowMs.
// Tests act through surface clicks, drops and keys, then look at the engine, the key records and
// what FakeWindows stored.
class PanelSession : public ::testing::Test {
protected:
    // The engine and panel pointers are fetched after construct(), and the time source is replaced
    // before a test can start the song, so song time depends on nowMs from the first Play.
    PanelSession() {
        setDataFolder(ZK_DATA_FOLDER);
        EXPECT_TRUE(app.construct());
        e = app.engine();
        panel = app.panel();
        e->setTimeSource([this] { return nowMs.load(); });
    }
    // Shut down in the destructor body, while the members still exist. nowMs is declared after app
    // and so is destroyed before it, yet the time source installed in the engine reads nowMs.
    ~PanelSession() override { app.shutdown(); }

    // The name must belong to a bound control, since the result of find() is dereferenced
    // directly.
    ui::Control& control(const std::string& name) { return *app.binding().find(name); }
    // A surface point where the control is hit.
    std::pair<int, int> spot(const std::string& name) {
        // Scans rows from the top, each from its middle column to the right, and takes the first
        // point that passes hitTest(). A fixed point such as a corner could fall on a part of the
        // picture that does not react.
        ui::Control& c = control(name);
        for (int y = c.screenY(); y < c.screenY() + c.height(); ++y)
            for (int x = c.screenX() + c.width() / 2; x < c.screenX() + c.width(); ++x)
                if (c.hitTest(x, y)) return {x, y};
        // This failure does not end the test: the caller goes on with the point (-1, -1), so later
        // failures may just follow from this one.
        ADD_FAILURE() << "no hit point on " << name;
        return {-1, -1};
    }
    // Button 0 is the left one and 1 the right. The third argument of app.button() is false for
    // down and true for up.
    void press(const std::string& name, int button = 0) {
        const auto [x, y] = spot(name);
        app.button(x, y, false, button);
    }
    void release(const std::string& name, int button = 0) {
        // The point is looked up anew rather than kept from the press, so the release follows a
        // control that has moved in between.
        const auto [x, y] = spot(name);
        app.button(x, y, true, button);
    }
    void click(const std::string& name, int button = 0) {
        press(name, button);
        release(name, button);
    }
    void hover(const std::string& name) {
        const auto [x, y] = spot(name);
        app.mouseMove(x, y);
    }
    void drop(const std::string& name, const std::string& path) {
        const auto [x, y] = spot(name);
        app.dropFiles(x, y, {path});
    }
    std::string wav(const std::string& name, double seconds) {
        const std::string path = dir.file(name);
        test::writeFile(path, sineWav(seconds));
        return path;
    }
    // Lets the clock reach song time `ms` after the play start and waits for its tick.
    void advanceTo(double ms) {
        // Moves the clock first and then waits for the engine to notice. Song positions count sync
        // periods, not seconds: with a sync time of 1000 ms, 280 ms after a start at 0 is position
        // 0.28, and 40 ms after a start at 12.5 is 12.54.
        nowMs = playStartMs + ms;
        const double expected = startPosition + ms / e->songSyncMs;
        // The deadline uses real time, because nowMs stands still during the wait and could not
        // end it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::abs(e->position() - expected) > 1e-9 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // A fatal check leaves just this helper, not the test that called it, so a missed tick can
        // be followed by more failures in the test.
        ASSERT_NEAR(e->position(), expected, 1e-9);
        // One more tick: the callback of the tick that set the position has returned.
        { std::lock_guard guard(e->lock()); }
        // Runs what the tick posted to the UI on the test thread, so displays and key records are
        // up to date when the test looks at them.
        windows.processEvents();
    }
    // Call this before nowMs moves on from the moment the song starts. Both values are the origin
    // for advanceTo(): the position is 0 for a fresh start and the pause position for a resumed
    // one.
    void startClock(double position) {
        playStartMs = nowMs.load();
        startPosition = position;
    }
    // Copies the channel's list while holding the engine lock, since a tick may add events to it
    // at the same time.
    std::vector<Event> events(int channel) {
        std::lock_guard guard(e->lock());
        std::vector<Event> out;
        for (const engine::ChannelEvent* ev = e->channel(channel)->firstEvent; ev; ev = ev->next)
            out.push_back({std::round(ev->time * 1e6) / 1e6, ev->kind});
        return out;
    }
    // Key and track count from 0. The matching channel and wave slot is 16 * track + key, so key 5
    // on track 2 is 37.
    keys::KeyRecord& record(int key, int track) { return panel->live().record(key, track); }

    test::TempDir dir;
    // Declared before app, which holds on to it as both window host and dialog host; members are
    // destroyed in reverse order, so it outlives app.
    FakeWindows windows;
    App app{windows, windows, [] { return platform::createNullSoundDevice(false); }};
    AppSoundEngine* e = nullptr;
    MainPanel* panel = nullptr;
    // Atomic because the running clock reads it while the test thread changes it. The start value
    // is not 0, so a song position taken from the raw clock instead of the time since Play would
    // show up.
    std::atomic<double> nowMs{100000.0};
    double playStartMs = 0.0, startPosition = 0.0;
};

// Follows the sync time from undefined, through the first sound that sets it, to a second sound
// that is stretched to it and a bad file that must leave it alone.
TEST_F(PanelSession, FirstSoundSetsTheSyncTimeAndLaterOnesAreFitted) {
    // Play does nothing before a sync time exists.
    click("Play");
    EXPECT_FALSE(e->songRunning);

    drop("Key0", wav("Bass Loop.WAV", 2.5));
    ASSERT_EQ(windows.messages.size(), 1u);
    EXPECT_EQ(windows.messages[0],
              "To był pierwszy wczytany dźwięk. \nCzas synchronizacji piosenki zostanie ustawiony na długość tego "
              "dźwięku (2.500s)");
    EXPECT_EQ(windows.progressCaptions.back(), "Wczytywanie dźwięku: Bass Loop.WAV");
    EXPECT_TRUE(e->syncTimeDefined);
    EXPECT_NEAR(e->songSyncMs, 2500.0, 0.1);
    EXPECT_NEAR(e->drumLengthMs, 2500.0, 0.1);
    // The factor turns milliseconds into periods: at 2500 ms a 40 ms step is 0.016 of a period.
    EXPECT_NEAR(e->timeFactor(), 1.0 / 2500.0, 1e-9);
    EXPECT_EQ(panel->live().sampleList().rowText(0), "Bass Loop");
    EXPECT_EQ(record(0, 0).waveSlot, 0);

    // Shorter than the 2500 ms period, so fitting stretches 1800 ms by a factor of about 1.39. The
    // 2 ms tolerance leaves room for the stretching.
    drop("Key1", wav("pad.wav", 1.8));
    EXPECT_EQ(windows.messages.size(), 1u);  // no second message
    ASSERT_NE(e->wave(1), nullptr);
    EXPECT_TRUE(e->wave(1)->isSynchronised());
    EXPECT_TRUE(e->wave(1)->isFitted());
    EXPECT_NEAR(e->waveDurationMs(1), 2500.0, 2.0);  // stretched to the sync time
    EXPECT_EQ(e->loadedSounds, 2);

    hover("Key1");
    EXPECT_EQ(windows.tooltip, "pad (przełączany)");
    // Hovered straight after a key with a tooltip, so the empty text proves that the old one was
    // cleared and not merely left unset.
    hover("Key5");
    EXPECT_EQ(windows.tooltip, "");

    // A file that is no WAV: a beep, the key stays empty, the timing unchanged.
    const std::string junk = dir.file("junk.wav");
    test::writeFile(junk, {'n', 'o', 'p', 'e'});
    drop("Key2", junk);
    EXPECT_EQ(windows.beeps, 1);
    EXPECT_EQ(record(2, 0).waveSlot, -1);
    EXPECT_NEAR(e->songSyncMs, 2500.0, 0.1);
}

TEST_F(PanelSession, SampleListMenuAndSoundParameters) {
    drop("Key0", wav("one.wav", 1.0));
    keys::SampleList& list = panel->live().sampleList();
    // An empty row: everything but loading greyed, "Włączony" ticked.
    list.pressRow(3, 1);
    ASSERT_EQ(windows.menus.size(), 1u);
    const auto& empty = windows.menus[0];
    ASSERT_EQ(empty.size(), 8u);
    EXPECT_EQ(empty[1].text, "Usuń dźwięk");
    for (std::size_t i : {1u, 2u, 3u, 5u, 6u, 7u}) EXPECT_FALSE(empty[i].enabled) << i;
    EXPECT_TRUE(empty[0].enabled);
    EXPECT_TRUE(empty[5].checked);
    EXPECT_EQ(empty[4].id, 0);  // separator

    // The parameters of a loaded row: one-shot, looped, spring, half volume, an octave up.
    windows.menuAnswer = keys::kMenuParameters;
    // Runs inside the dialog. The two checks confirm the defaults of a new sound before they are
    // changed: synchronised, and volume position 20, which is full volume.
    windows.soundParameters = [](keys::SoundParametersModel& m) {
        EXPECT_TRUE(m.synchronised());
        EXPECT_EQ(m.volumePosition(), 20);
        m.choosePlayMode(false);
        m.setLooped(true);
        m.setSpring(true);
        m.setVolumePosition(10);
        m.setPitchPosition(0);
    };
    list.pressRow(0, 1);
    EXPECT_EQ(windows.menus.back()[1].text, "Usuń dźwięk 'one'");
    EXPECT_FALSE(e->wave(0)->isSynchronised());
    EXPECT_TRUE(e->wave(0)->isLooped());
    // The pitch slider runs downwards: position 0 is the highest setting, 12 semitones up.
    EXPECT_EQ(e->wave(0)->getPitch(), 12);
    // Position 10 of 20 is half the amplitude, and 2000 * log10(0.5) is about -602 in hundredths
    // of a decibel.
    EXPECT_EQ(e->channelVolume(0), -602);
    EXPECT_EQ(record(0, 0).spring, 1u);
    hover("Key0");
    EXPECT_EQ(windows.tooltip, "one (sprężynujący)");

    // Only this channel, then all again.
    windows.menuAnswer = keys::kMenuOnlyThis;
    list.pressRow(0, 1);
    EXPECT_TRUE(e->isChannelEnabled(0));
    EXPECT_FALSE(e->isChannelEnabled(1));
    // Channel 63 is the last of the 64 (4 tracks of 16 keys), so the choice reaches beyond the
    // track on display.
    EXPECT_FALSE(e->isChannelEnabled(63));
    std::uint8_t r, g, b;
    // Row 1 is disabled and not selected, which gives the dim colour; the enabled, selected row 0
    // is white.
    list.rowColour(1, r, g, b);
    EXPECT_EQ(rgb(r, g, b), rgb(120, 104, 63));
    list.rowColour(0, r, g, b);  // the selected row
    EXPECT_EQ(rgb(r, g, b), rgb(255, 255, 255));
    windows.menuAnswer = keys::kMenuAllChannels;
    list.pressRow(0, 1);
    EXPECT_TRUE(e->isChannelEnabled(63));
    windows.menuAnswer = keys::kMenuEnabled;
    list.pressRow(0, 1);
    EXPECT_FALSE(e->isChannelEnabled(0));
    // Row 0 is still selected but its channel is now off, which gives a third colour, so selection
    // does not hide the disabled state.
    list.rowColour(0, r, g, b);
    EXPECT_EQ(rgb(r, g, b), rgb(170, 170, 170));

    // Clearing the row's track removes its recordings and keeps its sound.
    {
        std::lock_guard guard(e->lock());
        // Added straight to the engine, hence the lock; this gives the clear command something to
        // remove without playing the song.
        e->addEvent(0, engine::ChannelEvent::start(0.25, 0));
    }
    windows.menuAnswer = keys::kMenuClearTrack;
    list.pressRow(0, 1);
    EXPECT_EQ(events(0), std::vector<Event>{});
    EXPECT_NE(e->wave(0), nullptr);

    // Removing the only sound frees the sync time: the next sound defines a new one.
    windows.menuAnswer = keys::kMenuRemove;
    list.pressRow(0, 1);
    EXPECT_EQ(e->wave(0), nullptr);
    EXPECT_EQ(list.rowText(0), "");
    EXPECT_FALSE(e->syncTimeDefined);
    EXPECT_EQ(e->loadedSounds, 0);
    drop("Key4", wav("two.wav", 0.5));
    // The message count shows when a sound was taken as the first one: one message for the start
    // of the test, a second here, and a third when the only sound is replaced.
    EXPECT_EQ(windows.messages.size(), 2u);
    EXPECT_NEAR(e->songSyncMs, 500.0, 0.1);

    // Loading onto the key that holds the only sound redefines the sync time.
    drop("Key4", wav("three.wav", 0.75));
    EXPECT_EQ(windows.messages.size(), 3u);
    EXPECT_NEAR(e->songSyncMs, 750.0, 0.1);
    EXPECT_EQ(e->loadedSounds, 1);
}

// One session with three keys at the same time: key 0 toggled at once, key 1 armed with the right
// button, key 2 as a spring key. With a period of 1000 ms the quarters lie at 0.25, 0.5 and 0.75.
TEST_F(PanelSession, LiveRecordingWithBothButtonsArmedQuartersAndSpring) {
    drop("Key0", wav("a.wav", 1.0));  // sync time 1000 ms: a tick is 0.04 periods
    drop("Key1", wav("b.wav", 1.0));
    drop("Key2", wav("c.wav", 1.0));
    // Set directly in the record, without the parameters dialog, before the song runs.
    record(2, 0).spring = 1;
    click("Play");
    startClock(0.0);
    ASSERT_TRUE(e->songRunning);
    hover("Play");
    EXPECT_EQ(windows.tooltip, "Zatrzymaj piosenkę");

    advanceTo(120);
    click("Key0");  // toggle: starts now, keeps sounding after the release
    EXPECT_EQ(record(0, 0).state, keys::kSounding);
    click("Key1", 1);  // armed for the next quarter
    EXPECT_EQ(record(1, 0).state, keys::kStartArmed);
    EXPECT_EQ(events(1), std::vector<Event>{});
    // Position 0.24 is still short of the quarter at 0.25, so the armed key must wait. When it
    // fires, the time recorded is that of the tick, 0.28, and not the quarter itself.
    advanceTo(240);
    EXPECT_EQ(events(1), std::vector<Event>{});
    advanceTo(280);  // the first tick past 0.25
    EXPECT_EQ(record(1, 0).state, keys::kSounding);
    EXPECT_EQ(events(1), (std::vector<Event>{{0.28, engine::kStart}}));

    // An armed start taken back before its quarter records nothing.
    click("Key1", 1);  // sounding: stop armed
    // The second right click takes back the armed stop. That no event was recorded is confirmed at
    // the end, where channel 1 holds just its Start at 0.28 and the Stop from the end of the song.
    click("Key1", 1);  // cancelled
    EXPECT_EQ(record(1, 0).state, keys::kSounding);

    // Spring: down starts, up stops.
    advanceTo(320);
    press("Key2");
    advanceTo(400);
    release("Key2");
    EXPECT_EQ(record(2, 0).state, keys::kIdle);
    EXPECT_EQ(events(2), (std::vector<Event>{{0.32, engine::kStart}, {0.4, engine::kStop}}));
    EXPECT_EQ(events(0), (std::vector<Event>{{0.12, engine::kStart}}));

    // Armed stop of key 0 at the half.
    click("Key0", 1);
    // Armed at 0.4, so the next quarter is 0.5: at 0.48 the stop is still waiting, and the tick at
    // 0.52 carries it out.
    advanceTo(480);
    EXPECT_EQ(record(0, 0).state, keys::kStopArmed);
    advanceTo(520);
    EXPECT_EQ(record(0, 0).state, keys::kIdle);
    EXPECT_EQ(events(0), (std::vector<Event>{{0.12, engine::kStart}, {0.52, engine::kStop}}));

    // The displays followed: the LCD shows the song time.
    EXPECT_NEAR(panel->lcd().seconds(), 0.52, 1e-9);
    EXPECT_GT(panel->live().refreshCount(), 0);

    // Stop: key 1 still sounds and gets its Stop where the song stopped; two Starts in a row
    // on channel 3 keep the first.
    {
        std::lock_guard guard(e->lock());
        // The clean-up when the song stops also drops a repeated Stop: from Starts at 0.1 and 0.2
        // and Stops at 0.3 and 0.35, just 0.1 and 0.3 remain.
        e->addEvent(3, engine::ChannelEvent::start(0.1, 3));
        e->addEvent(3, engine::ChannelEvent::start(0.2, 3));
        e->addEvent(3, engine::ChannelEvent::stop(0.3, 3));
        e->addEvent(3, engine::ChannelEvent::stop(0.35, 3));
    }
    advanceTo(600);
    click("Play");
    EXPECT_FALSE(e->songRunning);
    EXPECT_EQ(events(1), (std::vector<Event>{{0.28, engine::kStart}, {0.6, engine::kStop}}));
    EXPECT_EQ(events(3), (std::vector<Event>{{0.1, engine::kStart}, {0.3, engine::kStop}}));
    EXPECT_EQ(record(1, 0).state, keys::kIdle);
    hover("Play");
    EXPECT_EQ(windows.tooltip, "Odegraj/nagraj piosenkę");
}

// Arming belongs to a key on a certain track. Switching the display to another track must neither
// cancel it nor let it fire on the same key of the new track.
TEST_F(PanelSession, ArmedKeysFireOnAnotherTrack) {
    drop("Key0", wav("a.wav", 1.0));
    click("Play_track2");
    EXPECT_EQ(e->currentTrack, 1);
    drop("Key0", wav("b.wav", 1.0));
    // Track index 1 starts at slot 16, so its key 0 does not replace the sound in slot 0.
    EXPECT_EQ(record(0, 1).waveSlot, 16);
    EXPECT_EQ(panel->live().sampleList().rowText(0), "b");
    click("Play");
    startClock(0.0);
    advanceTo(40);
    click("Key0", 1);  // track 2's key 0 armed
    click("Play_track1");
    EXPECT_EQ(panel->live().sampleList().rowText(0), "a");
    advanceTo(280);
    EXPECT_EQ(record(0, 1).state, keys::kSounding);
    EXPECT_EQ(record(0, 0).state, keys::kIdle);
    EXPECT_EQ(events(16), (std::vector<Event>{{0.28, engine::kStart}}));
    EXPECT_EQ(events(0), std::vector<Event>{});
}

TEST_F(PanelSession, PauseResumesWithTheRightButtonAndShiftArmsTheStart) {
    drop("Key0", wav("a.wav", 1.0));
    click("Play");
    startClock(0.0);
    advanceTo(12500);  // 12.5 periods
    click("Stop");     // the pause button
    EXPECT_FALSE(e->songRunning);
    // Pausing keeps the exact position, so the check can demand equality; resuming then continues
    // from this value.
    EXPECT_DOUBLE_EQ(e->pausePosition, 12.5);
    click("Play", 1);  // resume
    ASSERT_TRUE(e->songRunning);
    // A new origin is needed after resuming, since time now counts from the second start: 40 ms
    // later the position is 12.54.
    startClock(12.5);
    advanceTo(40);
    EXPECT_NEAR(e->position(), 12.54, 1e-9);
    // The first click stops the resumed song and the second starts it anew. The pause position
    // must not be used by the left button.
    click("Play");
    click("Play");  // the left button starts again at 0
    startClock(0.0);
    advanceTo(40);
    EXPECT_NEAR(e->position(), 0.04, 1e-9);
    click("Play");
    EXPECT_FALSE(e->songRunning);

    // Shift+Play arms; a click elsewhere cancels it.
    windows.shift = true;
    click("Play");
    windows.shift = false;
    EXPECT_FALSE(e->songRunning);
    EXPECT_TRUE(e->playArmed);
    click("Volume_bar");
    EXPECT_FALSE(e->playArmed);
    // Armed again: the next key starts the song from 0 and is recorded at once.
    windows.shift = true;
    click("Play");
    windows.shift = false;
    EXPECT_TRUE(e->playArmed);
    // Set before the key click because that click is what starts the song; nowMs does not move in
    // between.
    startClock(0.0);
    click("Key0");
    EXPECT_TRUE(e->songRunning);
    EXPECT_FALSE(e->playArmed);
    // Recorded at exactly 0, which shows that the key which starts the song is itself taken up
    // before a tick has passed.
    EXPECT_EQ(events(0), (std::vector<Event>{{0.0, engine::kStart}}));
    EXPECT_EQ(record(0, 0).state, keys::kSounding);
}

TEST_F(PanelSession, VolumeStepsAndTooltips) {
    // The bar starts at its top level 19, so nine steps down give 10. The tooltip cuts 10 / 19 =
    // 52.6 % to 52.
    for (int i = 0; i < 9; ++i) click("Volume_minus");
    EXPECT_EQ(panel->volumeBar().level(), 10);
    hover("Volume_bar");
    EXPECT_EQ(windows.tooltip, "Głóśność: 52%");
    EXPECT_EQ(e->masterVolume(), -557);
    // Ten of these clicks reach level 0 and the last five must change nothing; otherwise the
    // single step up below would not arrive at level 1 with -2557.
    for (int i = 0; i < 15; ++i) click("Volume_minus");  // held at 0
    EXPECT_EQ(panel->volumeBar().level(), 0);
    EXPECT_EQ(e->masterVolume(), -10000);
    hover("Volume_bar");
    EXPECT_EQ(windows.tooltip, "Głóśność: 0%");
    click("Volume_plus");
    EXPECT_EQ(e->masterVolume(), -2557);
    hover("Volume_plus");
    EXPECT_EQ(windows.tooltip, "Zwiększ głośność");
    hover("Play_track3");
    EXPECT_EQ(windows.tooltip, "Wybierz ścieżkę numer 3");
}

TEST_F(PanelSession, NewSongClearsTracksOrInstruments) {
    drop("Key0", wav("a.wav", 1.0));
    {
        std::lock_guard guard(e->lock());
        e->addEvent(0, engine::ChannelEvent::start(0.5, 0));
    }
    // Clearing the tracks alone must keep the sound and with it the sync time. The second round
    // clears both, and with no sound left the sync time becomes undefined.
    windows.newSongBits = 1;  // only "Wyczyść ścieżki"
    click("Pause");           // the new song button
    EXPECT_EQ(events(0), std::vector<Event>{});
    EXPECT_NE(e->wave(0), nullptr);
    EXPECT_TRUE(e->syncTimeDefined);
    windows.newSongBits = 3;
    click("Pause");
    EXPECT_EQ(e->wave(0), nullptr);
    EXPECT_FALSE(e->syncTimeDefined);
    EXPECT_EQ(e->loadedSounds, 0);
    EXPECT_EQ(panel->live().sampleList().rowText(0), "");
}

TEST_F(PanelSession, SaveMenuRendersTheSongToWav) {
    drop("Key0", wav("a.wav", 0.5));
    {
        std::lock_guard guard(e->lock());
        e->addEvent(0, engine::ChannelEvent::start(0.0, 0));
        // Event times are in periods. The sound set the period to 0.5 s, so a stop at 2.0 makes
        // the song one second long, the "1.000" offered by the render dialog.
        e->addEvent(0, engine::ChannelEvent::stop(2.0, 0));
    }
    const std::string out = dir.file("song.wav");
    windows.saveAnswer = out;
    windows.menuAnswer = kSaveMenuWav;
    // The right button opens the save menu, while the left one goes straight to saving the song.
    click("Save", 1);
    ASSERT_EQ(windows.menus.size(), 1u);
    EXPECT_EQ(windows.menus[0][0].text, "Zapisz piosenkę…");
    EXPECT_EQ(windows.menus[0][1].text, "Zapisz jako plik WAV…");
    EXPECT_EQ(windows.renderLength, "1.000");  // two periods of 0.5 s
    EXPECT_EQ(windows.saveCaptions.back(), "Zapisz jako plik WAV");
    // The song has no name yet, so the default name is offered.
    EXPECT_EQ(windows.saveNames.back(), "ZelkoraSong.wav");
    EXPECT_EQ(windows.progressCaptions.back(), "Zapisywanie pliku WAV");
    EXPECT_FALSE(e->renderRunning);
    // 1 s of 16-bit mono at 11025 Hz after the 46-byte header (give or take the last sample).
    EXPECT_NEAR(double(test::readFile(out).size()), 46.0 + 2.0 * 11025.0, 4.0);
    EXPECT_TRUE(windows.messages.size() == 1u);  // only the first sound's message

    // A folder that does not exist: a clear message.
    windows.saveAnswer = dir.file("no/such/folder/x.wav");
    click("Save", 1);
    ASSERT_EQ(windows.messages.size(), 2u);
    EXPECT_NE(windows.messages[1].find("Nie udało się zapisać pliku WAV"), std::string::npos);
}

// A song opened by its path keeps ".zks" in its name; the save dialogs offer the name without it.
TEST_F(PanelSession, SaveDialogsOfferTheSongNameWithTheirExtension) {
    drop("Key0", wav("a.wav", 0.5));
    {
        std::lock_guard guard(e->lock());
        e->addEvent(0, engine::ChannelEvent::start(0.0, 0));  // a song with a length to render
    }
    // The file dialogs are cancelled, so nothing is written and just the offered names are
    // recorded.
    windows.saveAnswer = std::nullopt;
    for (const char* name : {"Demo.zks", "Demo.ZKS", "Demo"}) {
        app.setSongName(name);
        windows.menuAnswer = kSaveMenuSong;
        click("Save", 1);
        windows.menuAnswer = kSaveMenuWav;
        click("Save", 1);
        // Each round adds two names, the song's and then the WAV's; this guards the access to the
        // last but one.
        ASSERT_GE(windows.saveNames.size(), 2u);
        EXPECT_EQ(windows.saveNames[windows.saveNames.size() - 2], "Demo.zks") << name;
        EXPECT_EQ(windows.saveNames.back(), "Demo.wav") << name;
    }
    // Just one ending is removed, so "a.zks.zks" keeps its inner ".zks", and a name that is
    // nothing but the ending leaves an empty stem.
    EXPECT_EQ(suggestedFileName("a.zks.zks", ".wav"), "a.zks.wav");
    EXPECT_EQ(suggestedFileName(".zks", ".wav"), ".wav");
}

TEST_F(PanelSession, SwitchesBetweenPanelDrumMachineAndTrackEditor) {
    drop("Key0", wav("a.wav", 1.0));
    click("Play");
    click("Rhythmex");  // refused while the song plays
    EXPECT_EQ(app.uiMode(), unsigned(kModeMainPanel));
    click("Play");
    click("Rhythmex");
    EXPECT_EQ(app.uiMode(), unsigned(kModeDrumMachine));
    EXPECT_FALSE(control("Background").visible());
    EXPECT_TRUE(control("Rhx_Background").visible());
    hover("Rhx_Exit");
    EXPECT_EQ(windows.tooltip, "Ukryj Drum Machine");
    click("Rhx_Exit");
    EXPECT_EQ(app.uiMode(), unsigned(kModeMainPanel));
    EXPECT_TRUE(control("Background").visible());
    EXPECT_FALSE(control("Rhx_Background").visible());
    EXPECT_FALSE(control("Track_Editor_Background").visible());

    hover("Track_Editor_Button");
    EXPECT_EQ(windows.tooltip, "Track Editor");
    // Taken while the editor is closed, so it serves both to check the move down by 324 and the
    // return to the same place.
    const int buttonY = control("Track_Editor_Button").y();
    click("Track_Editor_Button");
    // Two mode bits are set at once here, so the whole value is compared instead of a single bit.
    EXPECT_EQ(app.uiMode(), unsigned(kModeTrackEditor | kModeTrackEditorOpen));
    EXPECT_TRUE(control("Track_Editor_Background").visible());
    EXPECT_FALSE(control(std::string(ui::kKeyGroup)).visible());
    EXPECT_EQ(control("Track_Editor_Background").y(), 0);
    EXPECT_EQ(control("Track_Editor_Button").y(), buttonY + 324);
    EXPECT_EQ(control("Track_Editor_Button").variant(), 1);
    hover("Track_Editor_Button");
    EXPECT_EQ(windows.tooltip, "Ukryj Track Editor");
    // Track switching with the editor shown queues the 16 lanes.
    click("Play_track2");
    EXPECT_EQ(panel->live().pendingLaneCount(), 16u);
    click("Track_Editor_Button");
    EXPECT_EQ(app.uiMode(), unsigned(kModeMainPanel));
    EXPECT_FALSE(control("Track_Editor_Background").visible());
    EXPECT_TRUE(control(std::string(ui::kKeyGroup)).visible());
    EXPECT_EQ(control("Track_Editor_Button").y(), buttonY);
}

TEST_F(PanelSession, ASavedSongLoadsBackOntoTheKeysAndPlays) {
    drop("Key0", wav("bass.wav", 1.0));
    click("Play_track3");
    drop("Key5", wav("lead.wav", 0.5));
    click("Play_track1");
    {
        std::lock_guard guard(e->lock());
        // Channel 37 is key 5 on track index 2, the key that received "lead"; the event is added
        // while track 1 is on display.
        e->addEvent(37, engine::ChannelEvent::start(0.5, 37));
    }
    const std::string song = dir.file("set.zks");
    windows.saveAnswer = song;
    click("Save");
    ASSERT_TRUE(test::fileExists(song));
    windows.newSongBits = 3;
    // Empties the program first, so the sounds found after loading can have come from the file
    // alone.
    click("Pause");
    EXPECT_EQ(e->loadedSounds, 0);

    windows.openAnswer = song;
    click("Load");
    // Loading a song also starts it, which is why the test does not click Play.
    EXPECT_TRUE(e->songRunning);
    EXPECT_TRUE(e->syncTimeDefined);
    EXPECT_NEAR(e->songSyncMs, 1000.0, 0.5);
    EXPECT_EQ(e->loadedSounds, 2);
    EXPECT_EQ(record(0, 0).name, "bass");
    EXPECT_EQ(record(5, 2).name, "lead");
    EXPECT_EQ(record(5, 2).waveSlot, 37);
    // The same key on the first track stays empty, which shows that the sound went back to its own
    // track and not to the one on display.
    EXPECT_EQ(record(5, 0).waveSlot, -1);
    EXPECT_EQ(app.songName(), "set");
    click("Load");  // refused while the song plays
    EXPECT_EQ(windows.progressCaptions.back(), "Wczytywanie piosenki");
}

TEST_F(PanelSession, ReplayedEventsLightTheLampsAndPcKeysPlay) {
    drop("Key0", wav("a.wav", 1.0));
    drop("Key1", wav("b.wav", 1.0));
    {
        std::lock_guard guard(e->lock());
        // The events lie between the chosen positions: 0.16 is before the start at 0.2, 0.24 after
        // it, and 0.64 after the stop at 0.6. The lamp follows them without a key being touched.
        e->addEvent(0, engine::ChannelEvent::start(0.2, 0));
        e->addEvent(0, engine::ChannelEvent::stop(0.6, 0));
    }
    click("Play");
    startClock(0.0);
    advanceTo(160);
    EXPECT_EQ(record(0, 0).state, keys::kIdle);
    advanceTo(240);
    EXPECT_EQ(record(0, 0).state, keys::kSounding);
    advanceTo(640);
    EXPECT_EQ(record(0, 0).state, keys::kIdle);

    // The PC key "2" is key 1: recorded at once, then stopped by the next stroke; Shift arms.
    app.keyDown('2');
    app.keyUp('2');
    EXPECT_EQ(record(1, 0).state, keys::kSounding);
    advanceTo(680);
    app.keyDown('2');
    app.keyUp('2');
    EXPECT_EQ(events(1), (std::vector<Event>{{0.64, engine::kStart}, {0.68, engine::kStop}}));
    // Shift takes the place of the right mouse button. Armed at 0.68, the key waits for the
    // quarter at 0.75 and fires on the tick at 0.76.
    windows.shift = true;
    app.keyDown('2');
    app.keyUp('2');
    windows.shift = false;
    EXPECT_EQ(record(1, 0).state, keys::kStartArmed);
    advanceTo(760);
    EXPECT_EQ(record(1, 0).state, keys::kSounding);
    EXPECT_EQ(events(1).back(), (Event{0.76, engine::kStart}));
    // Space stops the song.
    app.keyDown(kKeySpace);
    app.keyUp(kKeySpace);
    EXPECT_FALSE(e->songRunning);
    EXPECT_EQ(record(1, 0).state, keys::kIdle);
}

TEST_F(PanelSession, SonarexShowsTheKeysPreparedSound) {
    click("Sonarex");  // no sound on the current key: a beep, nothing shown
    EXPECT_EQ(windows.beeps, 1);
    EXPECT_FALSE(panel->waveViewShown());

    drop("Key0", wav("a.wav", 1.0));
    const keys::WaveSketch sketch = keys::sketchWave(*e->wave(0), 100);
    ASSERT_EQ(sketch.columns.size(), 100u);
    EXPECT_NEAR(sketch.durationMs, 1000.0, 0.1);
    // A column covers 10 ms, more than two cycles of the 220 Hz sine at 4.5 ms each. So each one
    // holds a full peak and trough: 12000 / 32768 is about 0.366 up and down.
    for (const auto& c : sketch.columns) {
        EXPECT_NEAR(c.high, 12000.0 / 32768.0, 0.01);
        EXPECT_NEAR(c.low, -12000.0 / 32768.0, 0.01);
    }
    EXPECT_GT(*std::max_element(sketch.levels.begin(), sketch.levels.end()), 0);
    // The wave still plays its stored samples afterwards.
    EXPECT_NEAR(e->waveDurationMs(0), 1000.0, 0.1);

    const ui::Control& key5 = control("Key5");
    // One pixel of a pad, read before the view opens and again after it closes, to show that the
    // picture underneath was painted back.
    const std::uint32_t before = app.screen().pixel(key5.screenX() + 2, key5.screenY() + key5.height() / 2);
    click("Sonarex");
    ASSERT_TRUE(panel->waveViewShown());
    // The view covers the pads: somewhere in it the waveform's green.
    int green = 0;
    for (int x = key5.screenX(); x < key5.screenX() + key5.width(); ++x)
        for (int y = key5.screenY(); y < key5.screenY() + key5.height(); ++y)
            green += app.screen().pixel(x, y) == ui::rgb(110, 200, 150);
    EXPECT_GT(green, 0);
    // The press and its release are sent apart: the press closes the view, and the release that
    // follows must not start the song either.
    press("Play");  // closes the view and does nothing else
    release("Play");
    EXPECT_FALSE(panel->waveViewShown());
    EXPECT_FALSE(e->songRunning);
    EXPECT_EQ(app.screen().pixel(key5.screenX() + 2, key5.screenY() + key5.height() / 2), before);
}

}  // namespace
}  // namespace zk::app
