#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/eax_reverb.h"
#include "engine/riff_file.h"
#include "platform/sound_device.h"
#include "wave/pcm_sound.h"

namespace zk::engine {

class SoundEngine;

/* Wave
One sample in memory at the engine's storage format, with its sound buffer. Loading always
frees first; a wave that fails to load stays not loaded. Playback operations may be called from
the user-interface thread and the clock thread; callers that race hold the engine lock. */
class Wave {
public:
    // Loads `path` at once when given (falling back to its last component in the current
    // folder); the caller checks isLoaded().
    Wave(SoundEngine* engine, const char* path, bool softwareBuffer);
    virtual ~Wave();
    Wave(const Wave&) = delete;
    Wave& operator=(const Wave&) = delete;

    // Builds the playback buffer from the data; the last step of loading.
    virtual int createPlaybackBuffer();

    int loadFromPath(const std::string& path);
    // Reads a "WAVE" form file (Descend::FindRiff) or a "WAVE" chunk inside `parent`
    // (Descend::FindChunk), from the file's current position.
    int readWave(const std::string& path, RiffFile& file, Descend mode, const ChunkInfo* parent);
    // Writes the first `byteCount` data bytes as a WAV file named songFolder + name.
    int writeWavFile(const std::string& name, std::uint32_t byteCount) const;

    bool isLoaded() const { return loaded_; }
    const std::optional<std::string>& path() const { return path_; }
    std::uint32_t dataBytes() const { return pcm_.dataBytes; }
    std::uint32_t frames() const { return pcm_.frames; }
    double durationMs() const { return pcm_.durationMs; }
    const wave::WaveFormat& format() const { return pcm_.format; }
    const std::uint8_t* data() const { return pcm_.data.data(); }
    const wave::PcmSound& sound() const { return pcm_; }
    bool hasSoundBuffer() const { return soundBuffer_ != nullptr; }
    std::int32_t volume() const { return volume_; }
    std::int32_t distanceAttenuation() const { return distanceAttenuation_; }
    std::int32_t pan() const { return pan_; }
    bool isPlaying() const { return playing_; }
    SoundEngine* engine() const { return engine_; }

    // Sound output.
    int play(bool looping);
    void stop();
    void setPlayPositionMs(double ms);
    std::uint32_t playPositionBytes() const;
    void setPlayPositionBytes(std::uint32_t bytes);
    void setVolume(std::int32_t volume);
    void set3DPosition(float x, float y, float z);
    void setReverbEnvironment(std::uint32_t environment);
    bool reverbSupported() const { return reverb_ && reverb_->supported(); }
    bool has3DBuffer() const { return buffer3D_ != nullptr; }
    // Obtains the 3D interface and reverb control of the sound buffer (3D mode).
    int attach3D();

protected:
    int createSoundBuffer();
    void releasePlayback();
    void freeAll();

    SoundEngine* engine_;
    bool softwareBuffer_;
    std::int32_t volume_ = 0;
    std::int32_t distanceAttenuation_ = 0;
    std::int32_t pan_ = 0;
    bool playing_ = false;
    std::optional<std::string> path_;
    wave::PcmSound pcm_;
    bool loaded_ = false;
    std::unique_ptr<platform::SoundBuffer> soundBuffer_;
    platform::Buffer3D* buffer3D_ = nullptr;  // owned by soundBuffer_
    std::unique_ptr<EaxReverb> reverb_;
};

// The part of a path after its last '\' or '/'; the whole path when it has neither.
std::string lastPathComponent(const std::string& path);

}  // namespace zk::engine
