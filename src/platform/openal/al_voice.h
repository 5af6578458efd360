#pragma once
// The AL sources that sound one buffer, driven as one: started, paused and positioned together
// (one source for a 3D buffer, a hard-left and a hard-right one for a panned buffer).
// Every source is kept playing or paused; it reads as stopped only after it ran to its end by
// itself. Use only under the context's Lock.

#include <AL/al.h>

#include <cstdint>
#include <vector>

namespace zk::platform::openal {

class AlVoice {
public:
    // Takes sources with their buffers attached, all of frames sample frames, and parks them
    // paused at frame 0.
    AlVoice(std::vector<ALuint> sources, std::uint32_t frames);

    // Plays from the current frame; a voice that ran to its end starts again from 0.
    void play(bool looping);
    // Pauses where it is.
    void pause();
    // Moves to frame (< frames), exactly, playing or not.
    void setFrame(std::uint32_t frame);
    // The frame being played; frames() once the voice ran to its end by itself.
    std::uint32_t frame() const;
    bool isPlaying() const;
    std::uint32_t frames() const { return frames_; }
    // Gains of the sources, in their order; applied together in one mix update.
    void setGains(const std::vector<float>& gains);

private:
    ALint state() const;
    // Brings sources that are not paused into the paused state at frame without a sound.
    void park(std::uint32_t frame);

    std::vector<ALuint> sources_;
    std::vector<float> gains_;
    std::uint32_t frames_;
};

}  // namespace zk::platform::openal
