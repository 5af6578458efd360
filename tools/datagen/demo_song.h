#pragma once
// The demo song the program plays at start-up, built with the engine itself.

#include <string>

namespace zk::datagen {

/* writeDemoSong
Synthesises the demo's sounds into WAV files in the current folder (their bare names are the
paths the song keeps), builds the song in a SoundEngine on the null device (synchronised loops
on track 1 brought in and out by Start and Stop events, one-shots on tracks 2 and 3, a channel
circling the listener) and saves it to `songPath` with the samples stored inside. Returns false,
with the reason on stderr, when any step fails. */
bool writeDemoSong(const std::string& songPath);

}  // namespace zk::datagen
