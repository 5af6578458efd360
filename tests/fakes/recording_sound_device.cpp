/*
 * Implements a sound device that plays nothing but remembers what it was asked to do. The factory
 * makes a device, the device makes primary and sound buffers, and all of them share one
 * FakeDeviceLog. Buffer state lives in that log and not in the buffer objects, so a test can
 * inspect a buffer even after the engine has released it. State changes happen under the log's
 * mutex, and many also append a text line such as "b0 play once". Failures chosen in
 * FakeDeviceOptions appear as a null pointer or false.
 */
#include "fakes/recording_sound_device.h"

#include <algorithm>

namespace zk::test {
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

class FakeReverb final : public platform::ReverbControl {
public:
    FakeReverb(std::shared_ptr<FakeDeviceLog> log, FakeBufferState& s) : log_(std::move(log)), s_(s) {}
    // The answer is the same for whichever property is asked about.
    std::uint32_t querySupport(std::uint32_t) override { return platform::kSupportGet | platform::kSupportSet; }
    bool set(const platform::ReverbProperties& p) override {
        Lock g(log_->mutex);
        s_.environment = p.environment;
        log_->add("b" + std::to_string(s_.id) + " reverb " + std::to_string(p.environment));
        return true;
    }

private:
    std::shared_ptr<FakeDeviceLog> log_;
    // The state is owned by the log, so the shared pointer beside this reference is what keeps it
    // valid.
    FakeBufferState& s_;
};

class FakeBuffer3D final : public platform::Buffer3D {
public:
    // The log pointer is copied, not moved, into the member because the reverb object needs it
    // afterwards.
    FakeBuffer3D(std::shared_ptr<FakeDeviceLog> log, FakeBufferState& s, bool reverb)
        : log_(log), s_(s), reverb_(reverb ? std::make_unique<FakeReverb>(log, s) : nullptr) {}
    // Adds no line to the log; a test reads the position from the buffer state.
    bool setPosition(float x, float y, float z) override {
        Lock g(log_->mutex);
        s_.position3D = {x, y, z};
        return true;
    }
    platform::ReverbControl* reverb() override { return reverb_.get(); }

private:
    std::shared_ptr<FakeDeviceLog> log_;
    FakeBufferState& s_;
    std::unique_ptr<FakeReverb> reverb_;
};

class FakeBuffer final : public platform::SoundBuffer {
public:
    FakeBuffer(std::shared_ptr<FakeDeviceLog> log, FakeBufferState& s, const FakeDeviceOptions& o)
        : log_(log), s_(s) {
        // The 3D interface needs both the device option and the buffer's own flag; otherwise
        // buffer3D() returns null.
        if (o.with3D && (s.desc.flags & platform::kBufferCtrl3D))
            b3d_ = std::make_unique<FakeBuffer3D>(log, s, o.reverb);
    }
    // Marks the state as dead instead of removing it. The guard is a local, so it unlocks before
    // the members are destroyed; that matters when this buffer holds the last reference to the log
    // and its mutex.
    ~FakeBuffer() override {
        Lock g(log_->mutex);
        s_.alive = false;
        s_.playing = false;
        say("release");
    }
    // Hands out the log's own bytes, so whatever the caller writes is visible to a test at once
    // and unlock() has nothing to copy. The span stays valid because the data is sized once, in
    // newBuffer().
    std::span<std::uint8_t> lock() override { return {s_.data.data(), s_.data.size()}; }
    bool unlock() override { return true; }
    // Only the flags change. Time never passes here, so even a one-shot sound stays playing until
    // stop() is called, the buffer is released or a test clears the flag.
    bool play(bool looping) override {
        Lock g(log_->mutex);
        s_.playing = true;
        s_.looping = looping;
        say(looping ? "play loop" : "play once");
        return true;
    }
    bool stop() override {
        Lock g(log_->mutex);
        s_.playing = false;
        say("stop");
        return true;
    }
    bool setCurrentPosition(std::uint32_t bytes) override {
        Lock g(log_->mutex);
        s_.position = bytes;
        say("setpos " + std::to_string(bytes));
        return true;
    }
    // Queries add no line, so polling the cursor or the volume does not clutter the log.
    std::uint32_t currentPosition() override {
        Lock g(log_->mutex);
        return s_.position;
    }
    bool isPlaying() override {
        Lock g(log_->mutex);
        return s_.playing;
    }
    bool setVolume(std::int32_t v) override {
        Lock g(log_->mutex);
        s_.volume = v;
        say("vol " + std::to_string(v));
        return true;
    }
    std::int32_t volume() override {
        Lock g(log_->mutex);
        return s_.volume;
    }
    bool setPan(std::int32_t p) override {
        Lock g(log_->mutex);
        s_.pan = p;
        say("pan " + std::to_string(p));
        return true;
    }
    platform::Buffer3D* buffer3D() override { return b3d_.get(); }

private:
    void say(const std::string& what) { log_->add("b" + std::to_string(s_.id) + " " + what); }
    std::shared_ptr<FakeDeviceLog> log_;
    FakeBufferState& s_;
    std::unique_ptr<FakeBuffer3D> b3d_;
};

class FakeListener final : public platform::Listener {
public:
    explicit FakeListener(std::shared_ptr<FakeDeviceLog> log) : log_(std::move(log)) {}
    // Commits are counted and not logged as text.
    void commitDeferredSettings() override {
        Lock g(log_->mutex);
        ++log_->listenerCommits;
    }

private:
    std::shared_ptr<FakeDeviceLog> log_;
};

// Format and master volume are kept in the log, so they outlast this object and a later primary
// buffer starts from the same values.
class FakePrimary final : public platform::PrimaryBuffer {
public:
    FakePrimary(std::shared_ptr<FakeDeviceLog> log, const FakeDeviceOptions& o)
        : log_(log), o_(o), listener_(log) {}
    platform::PcmFormat format() override {
        Lock g(log_->mutex);
        return log_->primaryFormat;
    }
    bool setFormat(const platform::PcmFormat& f) override {
        Lock g(log_->mutex);
        log_->primaryFormat = f;
        return true;
    }
    // The listener is a member, so the pointer is valid only as long as this primary buffer.
    platform::Listener* listener() override { return o_.noListener ? nullptr : &listener_; }
    bool play() override { return !o_.failPrimaryPlay; }
    void stop() override {}
    bool setVolume(std::int32_t v) override {
        Lock g(log_->mutex);
        log_->masterVolume = v;
        log_->add("master " + std::to_string(v));
        return true;
    }
    std::int32_t volume() override {
        Lock g(log_->mutex);
        return log_->masterVolume;
    }

private:
    std::shared_ptr<FakeDeviceLog> log_;
    FakeDeviceOptions o_;
    FakeListener listener_;
};

class FakeDevice final : public platform::SoundDevice {
public:
    FakeDevice(std::shared_ptr<FakeDeviceLog> log, FakeDeviceOptions o) : log_(std::move(log)), o_(o) {}
    bool initialize() override { return !o_.failInitialize; }
    bool setCooperativeLevel(void*) override { return !o_.failCooperative; }
    std::unique_ptr<platform::PrimaryBuffer> createPrimaryBuffer() override {
        if (o_.failPrimary) return nullptr;
        return std::make_unique<FakePrimary>(log_, o_);
    }
    std::unique_ptr<platform::SoundBuffer> createBuffer(const platform::BufferDesc& desc) override {
        // A refused request leaves no state and no line, and uses up no id.
        if (o_.failBufferCreate || desc.bytes == 0) return nullptr;
        // Held across both steps so that ids and "create" lines stay in the same order when
        // several threads create buffers. A first buffer of 6 bytes logs "b0 create 6".
        Lock g(log_->mutex);
        FakeBufferState& s = log_->newBuffer(desc);
        log_->add("b" + std::to_string(s.id) + " create " + std::to_string(desc.bytes));
        return std::make_unique<FakeBuffer>(log_, s, o_);
    }

private:
    std::shared_ptr<FakeDeviceLog> log_;
    FakeDeviceOptions o_;
};

}  // namespace

void FakeDeviceLog::add(std::string line) {
    Lock g(mutex);
    lines_.push_back(std::move(line));
}

// Returns a copy, which stays usable while other threads go on logging.
std::vector<std::string> FakeDeviceLog::lines() const {
    Lock g(mutex);
    return lines_;
}

// Drops the text only; buffer states, ids and counters carry on.
void FakeDeviceLog::clear() {
    Lock g(mutex);
    lines_.clear();
}

// A plain substring search: "b1" also finds "b10 stop", while "b1 " with the space finds buffer 1
// alone.
std::vector<std::string> FakeDeviceLog::matching(const std::string& needle) const {
    Lock g(mutex);
    std::vector<std::string> out;
    std::copy_if(lines_.begin(), lines_.end(), std::back_inserter(out),
                 [&](const std::string& l) { return l.find(needle) != std::string::npos; });
    return out;
}

// The id is the index in buffers_, which holds because states are never removed. Each state has
// its own allocation, so references given out earlier survive growth of the vector.
FakeBufferState& FakeDeviceLog::newBuffer(const platform::BufferDesc& desc) {
    Lock g(mutex);
    auto s = std::make_unique<FakeBufferState>();
    s->id = int(buffers_.size());
    s->desc = desc;
    s->data.assign(desc.bytes, 0);
    buffers_.push_back(std::move(s));
    return *buffers_.back();
}

// An unknown id throws std::out_of_range; a negative one converts to a huge index and does the
// same. The lock ends on return, so hold the mutex when reading state that another thread may
// change.
FakeBufferState& FakeDeviceLog::buffer(int id) {
    Lock g(mutex);
    return *buffers_.at(std::size_t(id));
}

// Released buffers are counted too.
int FakeDeviceLog::bufferCount() const {
    Lock g(mutex);
    return int(buffers_.size());
}

platform::SoundDeviceFactory recordingDeviceFactory(std::shared_ptr<FakeDeviceLog> log,
                                                    FakeDeviceOptions options) {
    // Captures the options by value, so changing them later does not affect this factory. Devices
    // made by repeated calls share the log, and their buffer ids continue one sequence.
    return [log, options]() -> std::unique_ptr<platform::SoundDevice> {
        if (options.failCreate) return nullptr;
        return std::make_unique<FakeDevice>(log, options);
    };
}

}  // namespace zk::test
