#pragma once
// The sound device as the program uses it: one device per process, a primary buffer whose
// volume is the master volume, static secondary buffers (one per wave, the drum sequence, the
// Composer's clock and voices), their 3D interface and the reverb property set.
//
// Threads: buffers are driven from the user-interface thread and from the engine's clock thread
// (under the engine lock), and read by the drum position and Composer threads; every
// implementation makes each call safe from any thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace zk::platform {

struct PcmFormat {
    std::uint32_t sampleRate = 22050;
    std::uint16_t channels = 1;
    std::uint16_t bitsPerSample = 16;

    std::uint32_t frameBytes() const { return std::uint32_t(channels) * bitsPerSample / 8; }
};

// Creation flags of a secondary buffer (the old driver's capability bits, by meaning).
enum BufferFlags : std::uint32_t {
    kBufferStatic = 1u << 0,
    kBufferCtrlVolume = 1u << 1,
    kBufferCtrlPan = 1u << 2,
    kBufferCtrl3D = 1u << 3,
    kBufferSoftware = 1u << 4,       // mixed in software
    kBufferGlobalFocus = 1u << 5,
    kBufferStickyFocus = 1u << 6,
    kBufferPrecisePosition = 1u << 7,
};

struct BufferDesc {
    std::uint32_t flags = 0;
    std::uint32_t bytes = 0;
    PcmFormat format;
};

// The EAX 1.0 reverb record: one setting acts for the whole device.
struct ReverbProperties {
    std::uint32_t environment = 0;
    float volume = 1.0f;
    float decayTime = 20.0f;
    float damping = 1.0f;
};

enum ReverbSupport : std::uint32_t { kSupportGet = 1, kSupportSet = 2 };

class ReverbControl {
public:
    virtual ~ReverbControl() = default;
    // Support bits (kSupportGet | kSupportSet) of reverb property 0..4; 0 when unsupported.
    virtual std::uint32_t querySupport(std::uint32_t property) = 0;
    virtual bool set(const ReverbProperties& properties) = 0;
};

class Buffer3D {
public:
    virtual ~Buffer3D() = default;
    // Position in listener coordinates (+z ahead of the listener), applied at once.
    virtual bool setPosition(float x, float y, float z) = 0;
    // The reverb property set of this buffer, or null when the device has none.
    virtual ReverbControl* reverb() = 0;
};

class SoundBuffer {
public:
    virtual ~SoundBuffer() = default;
    // Gives write access to the whole buffer; the data reaches the device at unlock().
    virtual std::span<std::uint8_t> lock() = 0;
    virtual bool unlock() = 0;
    // Plays from the current position, once (stopping by itself at the end) or looping.
    virtual bool play(bool looping) = 0;
    // Stops and keeps the position.
    virtual bool stop() = 0;
    virtual bool setCurrentPosition(std::uint32_t bytes) = 0;
    // The play cursor in bytes from the buffer's start.
    virtual std::uint32_t currentPosition() = 0;
    virtual bool isPlaying() = 0;
    // Hundredths of a decibel, -10000 (silent) .. 0 (full).
    virtual bool setVolume(std::int32_t volume) = 0;
    virtual std::int32_t volume() = 0;
    // -10000 (left only) .. 10000 (right only).
    virtual bool setPan(std::int32_t pan) = 0;
    // The 3D interface, or null for a buffer created without kBufferCtrl3D or on a device
    // without 3D.
    virtual Buffer3D* buffer3D() = 0;
};

class Listener {
public:
    virtual ~Listener() = default;
    // Applies the deferred 3D settings; called once per clock tick.
    virtual void commitDeferredSettings() = 0;
};

class PrimaryBuffer {
public:
    virtual ~PrimaryBuffer() = default;
    virtual PcmFormat format() = 0;
    virtual bool setFormat(const PcmFormat& format) = 0;
    // The 3D listener, or null when the device offers none.
    virtual Listener* listener() = 0;
    // Keeps the mixer running for the whole session.
    virtual bool play() = 0;
    virtual void stop() = 0;
    // The master volume, hundredths of a decibel.
    virtual bool setVolume(std::int32_t volume) = 0;
    virtual std::int32_t volume() = 0;
};

class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    // Opens the default output; false when it cannot.
    virtual bool initialize() = 0;
    virtual bool setCooperativeLevel(void* window) = 0;
    virtual std::unique_ptr<PrimaryBuffer> createPrimaryBuffer() = 0;
    // Null when the buffer cannot be created.
    virtual std::unique_ptr<SoundBuffer> createBuffer(const BufferDesc& desc) = 0;
    // A line for the user when the device runs in a degraded way (for example silently,
    // without sound hardware); empty otherwise.
    virtual std::string status() { return {}; }
    // Measured output latency in milliseconds, or a negative value when unknown.
    virtual double outputLatencyMs() { return -1.0; }
};

// Creates the device object; null when it cannot be created.
using SoundDeviceFactory = std::function<std::unique_ptr<SoundDevice>()>;

}  // namespace zk::platform
