#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/channel.h"
#include "engine/channel_event.h"
#include "engine/slot_wave.h"
#include "platform/sound_device.h"

namespace zk::engine {

inline constexpr int kMaxChannels = 64;
inline constexpr int kMaxWaves = 64;
inline constexpr std::int32_t kSilent = -10000;

/* SoundEngine
Holds one song (64 wave slots, up to 64 channels with time-ordered events, master events), plays
it with its clock thread, drives the sound device and reads and writes song files. Operations run
on the user-interface thread unless said otherwise; the clock thread holds the engine lock for
each whole tick. */
class SoundEngine {
public:
    SoundEngine(std::uint32_t sampleRate, std::uint32_t bitsPerSample, std::uint32_t stereo);
    virtual ~SoundEngine();
    SoundEngine(const SoundEngine&) = delete;
    SoundEngine& operator=(const SoundEngine&) = delete;

    // Progress and event reports (the base class does nothing).
    virtual void progressBegin(std::int32_t count) {}
    virtual void progressFraction(double fraction) {}
    virtual void progressStep() {}
    virtual void progressStepFraction(double fraction) {}
    // Called by dispatch on the clock thread (or in play) with the engine lock held.
    virtual void onChannelEvent(std::int32_t channel, const ChannelEvent& event) {}

    // The device implementation initDevice opens; without one initDevice fails with 2.
    void setDeviceFactory(platform::SoundDeviceFactory factory) { deviceFactory_ = std::move(factory); }
    int initDevice(int channelCount, void* window, bool use3D);

    // Storage format.
    std::uint32_t sampleRate() const { return sampleRate_; }
    std::uint32_t bitsPerSample() const { return bitsPerSample_; }
    std::uint32_t stereo() const { return stereo_; }

    // Wave slots.
    int createWave(int slot, const char* path, bool synchronised, bool looped, bool fitted,
                   int pitch, RiffFile* songFile = nullptr, const ChunkInfo* parent = nullptr);
    void removeWave(int slot);
    SlotWave* wave(int slot) const;
    double waveDurationMs(int slot) const;
    const std::string* wavePath(int slot) const;
    int waveCount() const { return waveCount_; }

    // Channels (an absent channel is skipped silently unless a result is stated).
    Channel* channel(int n) const;
    int channelCount() const { return channelCount_; }
    int addEvent(int channel, const ChannelEvent& record);
    void removeEvent(int channel, ChannelEvent* event);
    ChannelEvent* eventAt(int channel, int index) const;
    void removeAllEvents();
    void sortEvents(int channel);
    void setChannelVolume(int channel, std::int32_t volume);
    std::int32_t channelVolume(int channel) const;
    void setChannel3DPosition(int channel, float x, float y, float z);
    void channel3DPosition(int channel, float& x, float& y, float& z) const;
    void enableChannel(int channel);
    void disableChannel(int channel);
    bool isChannelEnabled(int channel) const;
    void setRecording3D(int channel);
    void clearRecording3D(int channel);
    int triggerChannel(int channel, int slot);
    void releaseChannel(int channel);
    // The level of a band of the channel's voice now; 0 unless the channel is enabled and has
    // a voice.
    double channelBandLevel(int channel, int band) const;

    // Master events, read from song files and written back.
    const std::list<MasterEvent>& masterEvents() const { return masters_; }
    void insertMasterEvent(const MasterEvent& event);

    // Song files.
    int loadSong(const std::string& path);
    int saveSong(const std::string& path, bool storeSamples, bool writeWavFiles);
    const std::string& songFolder() const { return songFolder_; }

    // Playback.
    int play(double startPosition);
    void stop();
    void dispatchMaster();
    void dispatchChannel(int channel, double time);
    int state() const { return state_.load(); }
    double position() const { return position_.load(std::memory_order_relaxed); }
    double elapsedMs() const { return elapsedMs_.load(std::memory_order_relaxed); }
    double timeFactor() const { return timeFactor_.load(std::memory_order_relaxed); }
    void setTimeFactor(double factor) { timeFactor_.store(factor, std::memory_order_relaxed); }
    // Called on the clock thread, with the engine lock held, after every tick that moved the
    // position.
    void setPositionCallback(std::function<void(double)> callback);
    // The clock's time in milliseconds (a steady clock unless a test gives its own).
    void setTimeSource(std::function<double()> nowMs);

    // Offline render to a 16-bit WAV file (user-interface thread, song stopped). Returns 0, 23,
    // 24 or 34; cancelRender() (any thread) ends it after the sample in progress, with the file
    // completed normally.
    int renderToWave(const std::string& path, std::int32_t sampleRate, bool stereo, double startMs,
                     double endMs);
    void cancelRender();
    // Renders sample by sample with the plain loops (the definition the blocked, vectorised
    // render must match; for tests).
    void setRenderReference(bool reference) { renderReference_ = reference; }
    // The song's end in sync periods: every channel's last event, plus one period when a
    // sound is still open after it.
    double songEnd() const;

    // Sound output.
    bool use3D() const { return use3D_; }
    platform::SoundDevice* device() const { return device_.get(); }
    void setMasterVolume(std::int32_t volume);
    std::int32_t masterVolume() const;
    void setReverbEnvironment(std::uint32_t environment);
    bool reverbSupported() const;

    // The engine lock: recursive, held by the clock thread for each tick.
    std::recursive_mutex& lock() const { return lock_; }

protected:
    void destroySong();
    int readChanChunk(RiffFile& file, const ChunkInfo& riff);
    int writeChanChunk(RiffFile& file, int channel) const;
    int writeWaveChunk(RiffFile& file, int slot, bool storeSamples, bool writeWavFiles) const;
    void clockThread(double startMs, double startPosition);
    void clockTick();
    void releaseVoice(Channel& ch);
    void detachVoices(const SlotWave* wave);
    void applyMaster(const MasterEvent& event);
    void renderBegin(double startMs, double msPerSample);
    void renderDispatchMaster();
    void renderDispatchChannel(Channel& ch, double time);
    void computeRenderGains(Channel& ch);
    void renderFinish();
    // The render's work space for one block of up to kRenderBlock samples.
    static constexpr std::size_t kRenderBlock = 4096;
    struct RenderBuffers {
        std::vector<double> left = std::vector<double>(kRenderBlock), right = std::vector<double>(kRenderBlock);
        // The positions of a wave one channel hears; those of each wave more channels hear.
        std::vector<PositionRun> scratch = std::vector<PositionRun>(kRenderBlock);
        std::vector<std::vector<PositionRun>> shared = std::vector<std::vector<PositionRun>>(kMaxWaves);
    };
    // How many samples until something is due (the block ends with that sample), moving the
    // elapsed time, position and pending progress on to that sample.
    std::size_t renderBlockLength(std::size_t maxBlock, double msPerSample, double progressStep, double& elapsed,
                                  double& position, double& pending) const;
    // Mixes the next n samples of every heard voice into the buffers' left and right sums.
    void renderMixBlock(std::size_t n, RenderBuffers& buffers);

    std::uint32_t sampleRate_, bitsPerSample_, stereo_;
    std::string songFolder_;
    std::atomic<int> state_{0};
    int channelCount_ = 0;
    int waveCount_ = 0;
    std::atomic<double> elapsedMs_{0.0};
    std::atomic<double> renderEndMs_{0.0};
    std::atomic<double> position_{0.0};
    std::atomic<double> timeFactor_;
    void* window_ = nullptr;
    bool use3D_ = false;
    platform::SoundDeviceFactory deviceFactory_;
    std::unique_ptr<platform::SoundDevice> device_;
    std::unique_ptr<platform::PrimaryBuffer> primaryBuffer_;
    platform::Listener* listener_ = nullptr;
    std::list<MasterEvent> masters_;
    std::list<MasterEvent>::iterator masterCursor_;
    std::array<std::unique_ptr<SlotWave>, kMaxWaves> waves_{};
    std::array<std::unique_ptr<Channel>, kMaxChannels> channels_{};
    std::function<void(double)> positionCallback_;
    bool renderReference_ = false;
    double renderGain_ = 1.0;
    double renderVolume_ = 0.0;

    mutable std::recursive_mutex lock_;
    std::thread clock_;
    std::mutex clockWakeMutex_;
    std::condition_variable clockWake_;
    std::function<double()> nowMs_;
};

}  // namespace zk::engine
