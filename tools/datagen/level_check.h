#pragma once
// Measures a song's loudest moment through the engine's own offline render.

#include <string>

namespace zk::engine {
class SoundEngine;
}

namespace zk::datagen {

/* renderedPeak
Renders the whole song (stereo, at the engine's storage rate) into `scratchPath`, reads it back
and returns its largest absolute sample in 0..1; a negative value when the render or the read
fails. Run with the song stopped. */
double renderedPeak(engine::SoundEngine& e, const std::string& scratchPath);

}  // namespace zk::datagen
