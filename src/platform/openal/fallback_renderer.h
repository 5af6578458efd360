#pragma once
// Our own mixing thread for a loopback device when there is no sound hardware: renders blocks at
// the pace of a real output and throws them away, so play cursors advance and one-shots end.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace zk::platform::openal {

class FallbackRenderer {
public:
    // Renders one block; returns whether anything still sounds afterwards.
    using RenderFunction = std::function<bool(std::span<float> interleaved)>;

    // Starts the thread at once; render is called from it with blockFrames stereo frames.
    FallbackRenderer(RenderFunction render, std::uint32_t sampleRate, std::uint32_t blockFrames);
    // Stops and joins the thread.
    ~FallbackRenderer();
    // Something started to sound: the thread, idle while nothing does, resumes. Any thread.
    void wake();
    FallbackRenderer(const FallbackRenderer&) = delete;
    FallbackRenderer& operator=(const FallbackRenderer&) = delete;

private:
    void run();

    RenderFunction render_;
    std::uint32_t sampleRate_;
    std::vector<float> block_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool woken_ = false;
    std::thread thread_;
};

}  // namespace zk::platform::openal
