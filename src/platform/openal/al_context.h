#pragma once
// One OpenAL device and its context, shared by the sound device object and every buffer made on
// it (a buffer may outlive the device object). Every AL call is made while holding a Lock.

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace zk::platform::openal {

class FallbackRenderer;
class ReverbSlot;

class AlContext {
public:
    enum class Kind {
        Output,    // a real output device mixed by OpenAL's own thread
        Loopback,  // rendered on demand by render()
        Fallback,  // a loopback device rendered at real-time pace by our own thread
    };

    // Opens the default output device; null when none can be opened.
    static std::shared_ptr<AlContext> openOutput();
    // Opens a loopback device mixing float stereo at sampleRate; null on failure.
    static std::shared_ptr<AlContext> openLoopback(std::uint32_t sampleRate);
    ~AlContext();
    AlContext(const AlContext&) = delete;
    AlContext& operator=(const AlContext&) = delete;

    // Serialises AL calls and makes this context current on the calling thread while held.
    class Lock {
    public:
        explicit Lock(AlContext& context);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        std::lock_guard<std::mutex> guard_;
        ALCcontext* previous_;
        bool switched_;
    };

    Kind kind() const { return kind_; }
    std::uint32_t sampleRate() const { return sampleRate_; }
    bool hasEfx() const { return efx_; }
    // The device-wide reverb slot, or null without EFX. Use under a Lock.
    ReverbSlot* reverbSlot() { return reverb_.get(); }

    // Loopback and fallback kinds: mixes interleaved stereo float frames. Any thread.
    bool render(std::span<float> interleaved);
    // Turns a loopback context into the silent real-time fallback (starts our render thread).
    void startFallbackRenderer(std::uint32_t blockFrames);
    // Output latency in milliseconds, negative when unknown. Any thread.
    double latencyMs();

    // The sources made on this context, so the fallback can tell whether anything sounds.
    // Under a Lock.
    void addSources(const std::vector<ALuint>& sources);
    void removeSources(const std::vector<ALuint>& sources);
    // A source was started: wakes the fallback's thread if it is idle. Under a Lock.
    void noteStarted();

private:
    AlContext(ALCdevice* device, ALCcontext* context, Kind kind);
    static ALCcontext* createContext(ALCdevice* device, const int* formatAttributes);
    void setUp();

    ALCdevice* device_;
    ALCcontext* context_;
    Kind kind_;
    std::uint32_t sampleRate_ = 44100;
    std::uint32_t fallbackBlockFrames_ = 0;
    bool efx_ = false;
    std::mutex mutex_;
    std::unique_ptr<ReverbSlot> reverb_;
    std::unique_ptr<FallbackRenderer> renderer_;
    std::vector<ALuint> sources_;
};

}  // namespace zk::platform::openal
