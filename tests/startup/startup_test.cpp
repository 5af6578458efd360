/*
 * Runs an App from start-up to exit against a fake that acts as both its window host and its
 * dialog host, with a null sound device for output. The fake answers questions from preset values
 * and records the requests it gets, so the tests check those records together with the state of
 * the App and its engine. Archives and the data folder are process-wide state, which the fixture
 * resets before a test body runs. Tests that look at the engine call construct() first, since that
 * is what brings it up.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/app.h"
#include "app/data_archive.h"
#include "app/data_folder.h"
#include "fakes/test_files.h"
#include "platform/null/null_sound_device.h"

namespace zk::app {
namespace {

struct Message {
    std::string text, caption;
};

class FakeWindows : public platform::Host, public DialogHost {
public:
    void setTooltipText(std::string_view t) override { tooltip = t; }
    void setCursor(int c) override { cursor = c; }
    void invalidate(int, int, int, int) override { ++invalidations; }
    void setPointerCapture(bool) override {}
    // Only a yes/no question gets the configurable answer; other boxes are acknowledged with OK.
    // Every call is recorded first, so the message count also shows how often the App asked.
    int messageBox(std::string_view text, std::string_view caption, platform::MessageButtons buttons,
                   platform::MessageIcon) override {
        messages.push_back({std::string(text), std::string(caption)});
        return buttons == platform::MessageButtons::YesNo ? answer : platform::kAnswerOk;
    }
    void openProgress(std::string_view caption, std::function<void()>) override { progressCaptions.emplace_back(caption); }
    void setProgress(int p) override { progress.push_back(p); }
    // Stands in for a user who confirms the dialog at once: it notes the rate the model had
    // checked on opening, then accepts 22050 Hz and 16 bits, the rate the engine is later expected
    // to run at.
    Preferences runPreferences(const PreferencesDialogModel& model) override {
        ++preferencesShown;
        openingRate = model.checkedRate();
        return model.accept(false, PreferencesDialogModel::kRate22050, PreferencesDialogModel::kBits16, true);
    }
    int runNewSong(NewSongDialogModel& model) override { return model.accept(); }
    int runRenderDialog(const engine::RenderDialogModel&, engine::RenderParameters&) override { return 0; }

    std::string tooltip;
    int cursor = 0, invalidations = 0, preferencesShown = 0, openingRate = 0;
    int answer = platform::kAnswerNo;
    std::vector<Message> messages;
    std::vector<std::string> progressCaptions;
    std::vector<int> progress;
};

class StartupTest : public ::testing::Test {
protected:
    // The archive an earlier App mounted stays mounted for the process: start each test afresh.
    StartupTest() {
        // This body runs after windows and app have been built, but before a test calls
        // construct(), so start-up finds no mounted archive and the right folder.
        unmountAllArchives();
        setDataFolder(ZK_DATA_FOLDER);
    }
    FakeWindows windows;
    // Declared after windows because it is handed that object twice, once for each interface; this
    // order also destroys the App before the fake it uses.
    App app{windows, windows, [] { return platform::createNullSoundDevice(false); }};
};

TEST_F(StartupTest, StartsShowsThePanelAndAsksBeforeExit) {
    EXPECT_FALSE(app.requestClose());  // ignored while starting up: no question
    EXPECT_TRUE(windows.messages.empty());
    ASSERT_TRUE(app.construct());
    EXPECT_TRUE(app.ready());
    EXPECT_TRUE(app.acceptsInput());
    EXPECT_EQ(windows.preferencesShown, 1);
    EXPECT_EQ(windows.openingRate, PreferencesDialogModel::kRate22050);  // 22050 Hz pre-selected
    ASSERT_NE(app.engine(), nullptr);
    EXPECT_EQ(app.engine()->sampleRate(), 22050u);
    EXPECT_EQ(app.engine()->channelCount(), 64);
    EXPECT_EQ(app.uiMode(), unsigned(kModeMainPanel));
    // The panel was painted: the surface is not black everywhere.
    int lit = 0;
    // Samples every eighth pixel both ways, 80 x 60 = 4800 points, and expects more than 100 of
    // them to be non-black.
    for (int y = 0; y < 480; y += 8)
        for (int x = 0; x < 640; x += 8) lit += app.screen().pixel(x, y) != 0;
    EXPECT_GT(lit, 100);
    EXPECT_GT(windows.invalidations, 0);

    EXPECT_FALSE(app.requestClose());  // answered No
    ASSERT_EQ(windows.messages.size(), 1u);
    EXPECT_EQ(windows.messages[0].text, "Utracisz nie zapisane zmiany.\nJesteś pewien?");
    EXPECT_EQ(windows.messages[0].caption, "Wyjdź z programu");
    windows.answer = platform::kAnswerYes;
    EXPECT_TRUE(app.requestClose());  // asked every time
    EXPECT_EQ(windows.messages.size(), 2u);
    app.shutdown();
    EXPECT_EQ(app.engine(), nullptr);
}

TEST_F(StartupTest, TheDemoSongLoadsAndPlays) {
    ASSERT_TRUE(app.construct());
    app.loadStartupSong();  // not in the current folder: taken from the data folder
    EXPECT_TRUE(windows.messages.empty());
    ASSERT_NE(app.engine(), nullptr);
    EXPECT_GT(app.engine()->waveCount(), 0);
    EXPECT_TRUE(app.engine()->songRunning);
    EXPECT_EQ(app.engine()->state(), 1);
    EXPECT_TRUE(app.engine()->syncTimeDefined);
    EXPECT_EQ(app.songName(), "Demo.zks");  // a path given by the caller keeps its extension
    app.shutdown();
}

TEST_F(StartupTest, AMissingStartupSongLeavesAnEmptySong) {
    test::TempDir empty;
    // The current folder belongs to the whole process, so it is saved here and restored before the
    // assertions on the outcome, which could end the test early.
    char cwd[4096];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    ASSERT_TRUE(app.construct());
    // No Demo.zks in the current folder nor in the data folder.
    ASSERT_EQ(chdir(empty.path().c_str()), 0);
    // Switched only after construct(), which needs the real data folder for its font.
    setDataFolder(empty.path());
    app.loadStartupSong();
    ASSERT_EQ(chdir(cwd), 0);
    ASSERT_EQ(windows.messages.size(), 1u);
    EXPECT_EQ(windows.messages[0].text, "Nie udało się wczytać piosenki");
    // The progress window was opened once although the load failed.
    EXPECT_EQ(windows.progressCaptions, (std::vector<std::string>{"Wczytywanie piosenki"}));
    EXPECT_EQ(app.engine()->waveCount(), 0);
    EXPECT_FALSE(app.engine()->songRunning);
    EXPECT_FALSE(app.engine()->syncTimeDefined);
}

TEST_F(StartupTest, WithoutSkinTheProgramStopsWithAMessage) {
    test::TempDir empty;
    setDataFolder(empty.path());
    EXPECT_FALSE(app.construct());
    EXPECT_FALSE(app.ready());
    ASSERT_EQ(windows.messages.size(), 1u);
    EXPECT_NE(windows.messages[0].text.find("7x10.fnt"), std::string::npos);
}

}  // namespace
}  // namespace zk::app
