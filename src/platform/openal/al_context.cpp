/*
 * Opens an OpenAL device with one context and keeps both until the last shared owner lets go. Each
 * open function builds the object and then calls setUp(), which learns the real rate and whether
 * reverb works. Callers then take a Lock, which holds the mutex and makes the context current on
 * their thread. A loopback context can also be handed to a render thread, which mixes block after
 * block and looks through the registered sources to learn whether one still plays.
 */
#include "platform/openal/al_context.h"

#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <vector>

#include "platform/openal/fallback_renderer.h"
#include "platform/openal/reverb_slot.h"

namespace zk::platform::openal {

namespace {

// 64 waves, 20 drum rows, 60 Composer voices and the clocks, each panned buffer with two
// sources: ask for plenty.
constexpr int kMonoSources = 512;
// Sound buffers split stereo into two mono sources, so few true stereo sources are needed.
constexpr int kStereoSources = 16;

// Attributes every context gets, followed by the format ones (loopback) and the terminator.
std::vector<ALCint> contextAttributes(ALCdevice* device, const int* formatAttributes) {
    std::vector<ALCint> attributes = {ALC_MONO_SOURCES, kMonoSources, ALC_STEREO_SOURCES,
                                      kStereoSources};
    // One send is enough: a 3D source feeds the shared reverb slot through send 0 and uses no
    // other.
    if (alcIsExtensionPresent(device, "ALC_EXT_EFX"))
        attributes.insert(attributes.end(), {ALC_MAX_AUXILIARY_SENDS, 1});
    // Head-related filtering would replace the exact left/right levels of panned buffers.
    if (alcIsExtensionPresent(device, "ALC_SOFT_HRTF"))
        attributes.insert(attributes.end(), {ALC_HRTF_SOFT, ALC_FALSE});
    for (const int* a = formatAttributes; a != nullptr && *a != 0; ++a)
        attributes.push_back(*a);
    attributes.push_back(0);
    return attributes;
}

}  // namespace

// The mutex is not recursive, so a thread that holds a Lock must not take another on the same
// context or call render() or latencyMs(). The thread's former context is remembered and put back
// by the destructor, whose body runs before guard_ lets the mutex go.
AlContext::Lock::Lock(AlContext& context)
    : guard_(context.mutex_), previous_(alcGetThreadContext()),
      switched_(previous_ != context.context_) {
    if (switched_)
        alcSetThreadContext(context.context_);
    alGetError();  // every locked section starts without a stale error
}

AlContext::Lock::~Lock() {
    if (switched_)
        alcSetThreadContext(previous_);
}

AlContext::AlContext(ALCdevice* device, ALCcontext* context, Kind kind)
    : device_(device), context_(context), kind_(kind) {}

AlContext::~AlContext() {
    // The renderer goes first, and outside the lock, because its callback takes that same lock and
    // uses the device.
    renderer_.reset();
    {
        // The reverb slot belongs to the context, so it is released while that context is current
        // and still exists.
        Lock lock(*this);
        reverb_.reset();
    }
    // A device cannot be closed while it still has a context.
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

ALCcontext* AlContext::createContext(ALCdevice* device, const int* formatAttributes) {
    const std::vector<ALCint> attributes = contextAttributes(device, formatAttributes);
    return alcCreateContext(device, attributes.data());
}

std::shared_ptr<AlContext> AlContext::openOutput() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr)
        return nullptr;
    ALCcontext* context = createContext(device, nullptr);
    if (context == nullptr) {
        alcCloseDevice(device);
        return nullptr;
    }
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<AlContext> result(new AlContext(device, context, Kind::Output));
    result->setUp();
    return result;
}

std::shared_ptr<AlContext> AlContext::openLoopback(std::uint32_t sampleRate) {
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (device == nullptr)
        return nullptr;
    // Asked before the context is made, so an unsupported rate ends in null with the device closed
    // again.
    if (!alcIsRenderFormatSupportedSOFT(device, ALCsizei(sampleRate), ALC_STEREO_SOFT,
                                        ALC_FLOAT_SOFT)) {
        alcCloseDevice(device);
        return nullptr;
    }
    // Float output has no dither; without the limiter the mix is the plain sum of the sources.
    const int format[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                          ALC_FLOAT_SOFT, ALC_FREQUENCY, int(sampleRate),
                          ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
    ALCcontext* context = createContext(device, format);
    if (context == nullptr) {
        alcCloseDevice(device);
        return nullptr;
    }
    std::shared_ptr<AlContext> result(new AlContext(device, context, Kind::Loopback));
    result->setUp();
    return result;
}

// Runs once, before the object is shared. The device may run at another rate than the one asked
// for, so its own answer replaces the 44100 default when it is positive.
void AlContext::setUp() {
    ALCint frequency = 0;
    alcGetIntegerv(device_, ALC_FREQUENCY, 1, &frequency);
    if (frequency > 0)
        sampleRate_ = std::uint32_t(frequency);
    efx_ = alcIsExtensionPresent(device_, "ALC_EXT_EFX") == ALC_TRUE;
    Lock lock(*this);
    // The old API's distance model: full level within 1 unit, then 1/distance.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    if (efx_) {
        reverb_ = std::make_unique<ReverbSlot>();
        // Without a usable slot EFX counts as absent, so after setUp() hasEfx() being true means
        // reverbSlot() is not null.
        if (!reverb_->valid()) {
            reverb_.reset();
            efx_ = false;
        }
    }
}

bool AlContext::render(std::span<float> interleaved) {
    if (kind_ == Kind::Output)
        return false;
    // Rendering names the device and needs no current context, so the mutex alone will do. The
    // size counts floats: 2048 of them are 1024 stereo frames.
    std::lock_guard guard(mutex_);
    alcRenderSamplesSOFT(device_, interleaved.data(), ALCsizei(interleaved.size() / 2));
    return true;
}

void AlContext::startFallbackRenderer(std::uint32_t blockFrames) {
    // Works once, and only on a loopback context; a second call finds the kind changed and
    // returns.
    if (kind_ != Kind::Loopback || renderer_ != nullptr)
        return;
    kind_ = Kind::Fallback;
    fallbackBlockFrames_ = blockFrames;
    renderer_ = std::make_unique<FallbackRenderer>(
        [this](std::span<float> block) {
            // The block is mixed before the states are read, so a source that ends inside it
            // already counts as stopped. The first playing source settles the answer; false means
            // that nothing sounds.
            Lock lock(*this);
            alcRenderSamplesSOFT(device_, block.data(), ALCsizei(block.size() / 2));
            for (ALuint source : sources_) {
                ALint state = AL_STOPPED;
                alGetSourcei(source, AL_SOURCE_STATE, &state);
                if (state == AL_PLAYING) return true;
            }
            return false;
        },
        sampleRate_, blockFrames);
}

void AlContext::addSources(const std::vector<ALuint>& sources) {
    sources_.insert(sources_.end(), sources.begin(), sources.end());
}

void AlContext::removeSources(const std::vector<ALuint>& sources) {
    std::erase_if(sources_, [&](ALuint s) { return std::find(sources.begin(), sources.end(), s) != sources.end(); });
}

void AlContext::noteStarted() {
    // The other kinds have no renderer, so nothing happens for them.
    if (renderer_) renderer_->wake();
}

double AlContext::latencyMs() {
    switch (kind_) {
    case Kind::Loopback:
        return 0.0;
    case Kind::Fallback:
        // The cursors move one rendered block at a time.
        return 1000.0 * fallbackBlockFrames_ / sampleRate_;
    case Kind::Output:
        break;
    }
    if (!alcIsExtensionPresent(device_, "ALC_SOFT_device_clock"))
        return -1.0;
    std::lock_guard guard(mutex_);
    ALCint64SOFT latency = 0;
    alcGetInteger64vSOFT(device_, ALC_DEVICE_LATENCY_SOFT, 1, &latency);
    // The device reports nanoseconds: 20000000 becomes 20 ms.
    return double(latency) / 1.0e6;
}

}  // namespace zk::platform::openal

#if defined(__SANITIZE_THREAD__)
// GCC announces the thread sanitizer with a macro and Clang through __has_feature; either one
// brings in the suppressions below.
#define ZK_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZK_TSAN 1
#endif
#endif
#ifdef ZK_TSAN
// OpenAL Soft and libpulse synchronise their own threads (event thread, backend probe) with
// atomics the sanitizer cannot see; our calls into them are serialised by the context lock.
extern "C" const char* __tsan_default_suppressions() {
    return "race:libopenal.so\nrace:libpulsecommon\nrace:libpulse.so\n";
}
#endif
