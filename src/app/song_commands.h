#pragma once
// The song load and save commands of the main panel: the file dialogs, the progress window,
// the messages, and the App's state rebuilt around a loaded song. User-interface thread.

#include <string>

namespace zk::app {

class App;

// Loads the song at `path`, or asks for one with the open dialog when `path` is empty. Does
// nothing while the song runs; stops everything that plays first; plays the new song from
// 0.0 when it holds a sound. A failure shows "Nie udało się wczytać piosenki" and leaves an
// empty song.
void loadSongOfPath(App& app, const std::string& path);

// Asks for a file name (".zks" added when missing) and saves the song with its samples stored
// inside, so that it travels as one file; a failure says so and leaves the previous file.
void saveSongCommand(App& app);

// The file name a save dialog offers for the song: its name without a final ".zks" (a song
// opened by path keeps it in its name), then `extension`.
std::string suggestedFileName(const std::string& songName, const std::string& extension);

// The file title a song is known by: the last path component, without its extension when
// `dropExtension` is set.
std::string songTitle(const std::string& path, bool dropExtension);

}  // namespace zk::app
