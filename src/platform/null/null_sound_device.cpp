/*
 * Stands in for a sound device when there is none: calls succeed, nothing is heard, and play
 * positions advance with the steady clock. No thread drives a buffer; its methods call settle,
 * which works out from the elapsed time where playback has got to. The device hands its 3D setting
 * to the buffers it creates, and that decides whether they offer a listener or a 3D interface.
 * Each buffer guards its changing play state with its own mutex.
 */
#include "platform/null/null_sound_device.h"

#include <chrono>
#include <mutex>
#include <vector>

namespace zk::platform {
namespace {

using Clock = std::chrono::steady_clock;

class NullBuffer3D final : public Buffer3D {
public:
    bool setPosition(float, float, float) override { return true; }
    ReverbControl* reverb() override { return nullptr; }
};

class NullSoundBuffer final : public SoundBuffer {
public:
    // A frame size of 0 is replaced by 1, because settle and setCurrentPosition divide by it. The
    // 3D interface needs both a device with 3D and the buffer's own flag.
    NullSoundBuffer(const BufferDesc& desc, bool with3D)
        : bytes_(desc.bytes), bytesPerSecond_(double(desc.format.sampleRate) * desc.format.frameBytes()),
          frameBytes_(desc.format.frameBytes() ? desc.format.frameBytes() : 1), data_(desc.bytes, 0) {
        if (with3D && (desc.flags & kBufferCtrl3D)) buffer3D_ = std::make_unique<NullBuffer3D>();
    }

    // Hands out the whole buffer, silent zeros at first. What is written stays stored but does not
    // affect playback, which depends only on size and format.
    std::span<std::uint8_t> lock() override { return {data_.data(), data_.size()}; }
    bool unlock() override { return true; }

    bool play(bool looping) override {
        std::lock_guard guard(mutex_);
        settle();
        if (!looping && start_ >= bytes_) start_ = 0;
        playing_ = true;
        looping_ = looping;
        since_ = Clock::now();
        return true;
    }
    bool stop() override {
        std::lock_guard guard(mutex_);
        // The time played so far must be added while playing_ is still true, or it would be lost.
        // The position is kept, so a later play resumes from it.
        settle();
        playing_ = false;
        return true;
    }
    bool setCurrentPosition(std::uint32_t bytes) override {
        std::lock_guard guard(mutex_);
        // Held inside the buffer and rounded down to a whole frame: in 1000 bytes with 4-byte
        // frames, a request for 5000 becomes 999 and then 996.
        start_ = bytes_ ? std::min(bytes, bytes_ - 1) / frameBytes_ * frameBytes_ : 0;
        // Restarts the time count, so that time played before the jump is not added to the new
        // position.
        since_ = Clock::now();
        return true;
    }
    std::uint32_t currentPosition() override {
        std::lock_guard guard(mutex_);
        settle();
        return start_ >= bytes_ ? 0 : start_;
    }
    bool isPlaying() override {
        std::lock_guard guard(mutex_);
        // A one-shot's end is noticed only when something settles, so without this a finished
        // sound would still count as playing.
        settle();
        return playing_;
    }
    bool setVolume(std::int32_t v) override {
        std::lock_guard guard(mutex_);
        volume_ = v;
        return true;
    }
    std::int32_t volume() override {
        std::lock_guard guard(mutex_);
        return volume_;
    }
    bool setPan(std::int32_t) override { return true; }
    Buffer3D* buffer3D() override { return buffer3D_.get(); }

private:
    // Moves the remembered position on by the time played since it was last settled.
    void settle() {
        // Callers already hold mutex_, which is not recursive, so it must not be locked here.
        const auto now = Clock::now();
        if (playing_ && bytes_ > 0) {
            const double seconds = std::chrono::duration<double>(now - since_).count();
            // At 44100 Hz with 4-byte frames, 0.25 s advances 44100 bytes. From 80000 in a
            // 100000-byte buffer that reaches 124100: a loop wraps to 24100, a one-shot stops and
            // reads 0.
            const auto advanced = std::uint64_t(seconds * bytesPerSecond_) / frameBytes_ * frameBytes_;
            std::uint64_t pos = start_ + advanced;
            if (looping_) {
                pos %= bytes_;
            } else if (pos >= bytes_) {
                pos = 0;  // a one-shot that reached its end has stopped and reads as rewound
                playing_ = false;
            }
            start_ = std::uint32_t(pos);
        }
        since_ = now;
    }

    std::mutex mutex_;
    std::uint32_t bytes_;
    double bytesPerSecond_;
    std::uint32_t frameBytes_;
    std::vector<std::uint8_t> data_;
    std::unique_ptr<NullBuffer3D> buffer3D_;
    std::uint32_t start_ = 0;
    Clock::time_point since_ = Clock::now();
    bool playing_ = false;
    bool looping_ = false;
    std::int32_t volume_ = 0;
};

class NullListener final : public Listener {
public:
    void commitDeferredSettings() override {}
};

class NullPrimaryBuffer final : public PrimaryBuffer {
public:
    explicit NullPrimaryBuffer(bool with3D) : with3D_(with3D) {}
    // The format is only remembered and given back; sound buffers take their timing from their own
    // description.
    PcmFormat format() override {
        std::lock_guard guard(mutex_);
        return format_;
    }
    bool setFormat(const PcmFormat& f) override {
        std::lock_guard guard(mutex_);
        format_ = f;
        return true;
    }
    // The listener is a member of this buffer, so the pointer is valid only as long as the buffer
    // lives.
    Listener* listener() override { return with3D_ ? &listener_ : nullptr; }
    bool play() override { return true; }
    void stop() override {}
    bool setVolume(std::int32_t v) override {
        std::lock_guard guard(mutex_);
        volume_ = v;
        return true;
    }
    std::int32_t volume() override {
        std::lock_guard guard(mutex_);
        return volume_;
    }

private:
    std::mutex mutex_;
    bool with3D_;
    PcmFormat format_{44100, 2, 16};
    NullListener listener_;
    std::int32_t volume_ = 0;
};

class NullSoundDevice final : public SoundDevice {
public:
    explicit NullSoundDevice(bool with3D) : with3D_(with3D) {}
    bool initialize() override { return true; }
    bool setCooperativeLevel(void*) override { return true; }
    std::unique_ptr<PrimaryBuffer> createPrimaryBuffer() override {
        return std::make_unique<NullPrimaryBuffer>(with3D_);
    }
    std::unique_ptr<SoundBuffer> createBuffer(const BufferDesc& desc) override {
        // An empty buffer is refused with null, which callers must be ready for.
        if (desc.bytes == 0) return nullptr;
        return std::make_unique<NullSoundBuffer>(desc, with3D_);
    }
    std::string status() override { return "Brak urządzenia dźwiękowego: program działa bez dźwięku."; }

private:
    bool with3D_;
};

}  // namespace

std::unique_ptr<SoundDevice> createNullSoundDevice(bool with3D) {
    return std::make_unique<NullSoundDevice>(with3D);
}

}  // namespace zk::platform
