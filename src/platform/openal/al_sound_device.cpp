/*
 * Chooses where sound goes and hands out buffers that share one context. initialize() has to
 * succeed first: until then the create functions return null, render() returns false, the latency
 * is negative and the rate is 0. In output mode a missing device is replaced by a silent loopback
 * context rendered in real time, so cursors still advance.
 */
#include "platform/openal/al_sound_device.h"

#include <atomic>
#include <cstdio>

#include "platform/openal/al_primary_buffer.h"
#include "platform/openal/al_sound_buffer.h"
#include "platform/openal/alsoft_config.h"
#include "platform/openal/openal_sound_device.h"

namespace zk::platform::openal {

namespace {

constexpr std::uint32_t kFallbackRate = 44100;
// 23 ms steps: fine enough for cursors nobody hears, and each wake-up of the thread costs
// more than mixing the block.
constexpr std::uint32_t kFallbackBlockFrames = 1024;

const char* const kSilentStatus = "Brak urządzenia dźwiękowego: program działa bez dźwięku.";

void announceSilentOutputOnce() {
    // Shared by the whole process: exchange() returns the old value, so only the first caller
    // prints, even with several devices or threads.
    static std::atomic<bool> announced{false};
    if (!announced.exchange(true))
        std::fprintf(stderr, "zelkora: %s\n", kSilentStatus);
}

}  // namespace

AlSoundDevice::AlSoundDevice(Mode mode, std::uint32_t loopbackRate)
    : mode_(mode), loopbackRate_(loopbackRate) {}

// Returns a copy of the shared pointer, so the context stays alive for the caller after the mutex
// is released.
std::shared_ptr<AlContext> AlSoundDevice::context() {
    std::lock_guard lock(mutex_);
    return context_;
}

bool AlSoundDevice::initialize() {
    std::lock_guard lock(mutex_);
    // A repeated call keeps the context that existing buffers use.
    if (context_ != nullptr)
        return true;
    // A loopback device has no fallback: failure is reported to the caller.
    if (mode_ == Mode::Loopback) {
        context_ = AlContext::openLoopback(loopbackRate_);
        return context_ != nullptr;
    }
    context_ = AlContext::openOutput();
    if (context_ != nullptr)
        return true;
    context_ = AlContext::openLoopback(kFallbackRate);
    if (context_ == nullptr)
        return false;
    context_->startFallbackRenderer(kFallbackBlockFrames);
    // Stays empty unless the silent fallback is in use.
    status_ = kSilentStatus;
    announceSilentOutputOnce();
    return true;
}

bool AlSoundDevice::setCooperativeLevel(void*) {
    return true;  // OpenAL shares the output with every other program by itself
}

std::unique_ptr<PrimaryBuffer> AlSoundDevice::createPrimaryBuffer() {
    std::shared_ptr<AlContext> shared = context();
    if (shared == nullptr)
        return nullptr;
    return std::make_unique<AlPrimaryBuffer>(std::move(shared));
}

std::unique_ptr<SoundBuffer> AlSoundDevice::createBuffer(const BufferDesc& desc) {
    // Before initialize() the context is null, which create() answers with null.
    return AlSoundBuffer::create(context(), desc);
}

std::string AlSoundDevice::status() {
    std::lock_guard lock(mutex_);
    return status_;
}

double AlSoundDevice::outputLatencyMs() {
    std::shared_ptr<AlContext> shared = context();
    return shared == nullptr ? -1.0 : shared->latencyMs();
}

bool AlSoundDevice::render(std::span<float> interleaved) {
    std::shared_ptr<AlContext> shared = context();
    // The fallback is refused here because its own thread does the rendering; a second caller
    // would push the cursors ahead of real time.
    return shared != nullptr && shared->kind() == AlContext::Kind::Loopback &&
           shared->render(interleaved);
}

std::uint32_t AlSoundDevice::outputRate() {
    std::shared_ptr<AlContext> shared = context();
    return shared == nullptr ? 0 : shared->sampleRate();
}

std::unique_ptr<SoundDevice> createOpenAlSoundDevice() {
    // Done before the device object exists, and so before initialize() opens anything. The rate of
    // 0 is not read in output mode.
    useShippedAlsoftConfig();
    return std::make_unique<AlSoundDevice>(AlSoundDevice::Mode::Output, 0);
}

std::unique_ptr<LoopbackSoundDevice> createLoopbackSoundDevice(std::uint32_t outputRate) {
    useShippedAlsoftConfig();
    return std::make_unique<AlSoundDevice>(AlSoundDevice::Mode::Loopback, outputRate);
}

}  // namespace zk::platform::openal
