/*
 * Loads and saves songs for the main panel, with the dialogs and messages around each step.
 * Loading stops playback, settles on a path, fills the engine, then brings the panel, the song
 * name and the sync times into line before play starts. Engine and panel both come from the App:
 * without an engine nothing happens, while a missing panel only skips the panel's part. A failed
 * load ends with an emptied engine, a failed save with the song name unchanged.
 */
#include "app/song_commands.h"

#include <strings.h>

#include "app/app.h"
#include "app/data_folder.h"
#include "base/result_code.h"
#include "engine/wave.h"

namespace zk::app {
namespace {

const std::vector<platform::FileFilter> kSongFilter = {{"Zelkora Song file", "*.zks"}};

// Empties the song after a failed load: no waves, no events, the sync time undefined.
void emptySong(App& app) {
    AppSoundEngine& e = *app.engine();
    e.syncTimeDefined = false;
    e.removeAllEvents();
    for (int slot = 0; slot < engine::kMaxWaves; ++slot) e.removeWave(slot);
    e.loadedSounds = 0;
}

// The panel around the song that is now loaded (or emptied): transport, key records, rows.
void rebuildPanel(App& app) {
    MainPanel* panel = app.panel();
    if (!panel) return;
    panel->rebuildKeyRecords();
    panel->positionsToChannels();
    panel->play().paint();
    panel->live().sampleList().repaint();
    panel->live().repaintKeys();
}

}  // namespace

std::string songTitle(const std::string& path, bool dropExtension) {
    std::string title = engine::lastPathComponent(path);
    if (dropExtension) {
        const auto dot = title.find_last_of('.');
        // A name that only starts with a dot stays whole: ".zks" is kept, while "a.b.zks" becomes
        // "a.b".
        if (dot != std::string::npos && dot > 0) title.erase(dot);
    }
    return title;
}

void loadSongOfPath(App& app, const std::string& given) {
    AppSoundEngine* e = app.engine();
    if (!e || e->songRunning) return;
    // Stopping comes before the dialog, so cancelling it keeps the song but leaves playback
    // stopped.
    if (MainPanel* panel = app.panel()) panel->stopAll();
    else e->stop();
    e->songRunning = false;

    std::string path = given;
    const bool fromDialog = path.empty();
    if (fromDialog) {
        const auto chosen = app.host().openFileDialog("Wczytaj piosenkę", kSongFilter, app.songName());
        if (!chosen) return;
        path = *chosen;
    } else if (path == "Demo.zks") {
        // The start-up song: the current folder first, then the program's data.
        if (!engine::RiffFile().openRead(path)) path = resolveDataPath(path);
    }

    app.host().openProgress("Wczytywanie piosenki", nullptr);
    e->setProgressOpen(true);
    const int code = e->loadSong(path);
    e->setProgressOpen(false);
    app.host().closeProgress();
    if (code != kOk) {
        app.host().messageBox("Nie udało się wczytać piosenki", "Zelkora", platform::MessageButtons::Ok,
                              platform::MessageIcon::Error);
        // Emptied first, so that the panel is rebuilt around an empty song and not around whatever
        // the failed load left.
        emptySong(app);
        rebuildPanel(app);
        return;
    }
    // Must come before rebuildPanel, which sends the panel's positions to the channels and would
    // otherwise send the old ones.
    if (MainPanel* panel = app.panel()) panel->positionsFromChannels();
    app.setSongName(songTitle(path, fromDialog));
    // The reciprocal of the time factor: 0.0005 gives 2000 ms, which is also the starting drum
    // length.
    e->songSyncMs = 1.0 / e->timeFactor();
    e->drumLengthMs = e->songSyncMs;
    e->syncTimeDefined = true;
    rebuildPanel(app);
    if (e->loadedSounds == 0) return;
    if (MainPanel* panel = app.panel()) panel->live().songStarted(0.0);
    e->play(0.0);
    e->songRunning = true;
    // rebuildPanel painted this button before songRunning was set, so it is painted again.
    if (MainPanel* panel = app.panel()) panel->play().paint();
}

std::string suggestedFileName(const std::string& songName, const std::string& extension) {
    std::string name = songName;
    // The ending is matched in any case: "Song.ZKS" with ".zks" gives "Song.zks".
    if (name.size() >= 4 && strcasecmp(name.c_str() + name.size() - 4, ".zks") == 0) name.resize(name.size() - 4);
    return name + extension;
}

void saveSongCommand(App& app) {
    AppSoundEngine* e = app.engine();
    if (!e) return;
    auto chosen =
        app.host().saveFileDialog("Zapisz piosenkę", kSongFilter, suggestedFileName(app.songName(), ".zks"), "zks");
    if (!chosen) return;
    std::string path = *chosen;
    if (path.size() < 4 || path.compare(path.size() - 4, 4, ".zks") != 0) path += ".zks";
    const int code = e->saveSong(path, true, false);
    if (code != kOk) {
        app.host().messageBox("Nie udało się zapisać piosenki.\nPoprzedni plik pozostał bez zmian.", "Zelkora",
                              platform::MessageButtons::Ok, platform::MessageIcon::Error);
        return;
    }
    app.setSongName(songTitle(path, true));
}

}  // namespace zk::app
