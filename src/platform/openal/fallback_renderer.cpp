#include "platform/openal/fallback_renderer.h"

#include <chrono>

namespace zk::platform::openal {

FallbackRenderer::FallbackRenderer(RenderFunction render, std::uint32_t sampleRate,
                                   std::uint32_t blockFrames)
    : render_(std::move(render)), sampleRate_(sampleRate), block_(std::size_t(blockFrames) * 2) {
    thread_ = std::thread([this] { run(); });
}

FallbackRenderer::~FallbackRenderer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void FallbackRenderer::wake() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    wake_.notify_all();
}

void FallbackRenderer::run() {
    using Clock = std::chrono::steady_clock;
    const std::size_t frames = block_.size() / 2;
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(double(frames) / sampleRate_));
    auto due = Clock::now();
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        lock.unlock();
        const bool sounding = render_(block_);
        lock.lock();
        // With nothing sounding no cursor moves: sleep until a buffer starts, so an idle
        // program costs no processor time.
        if (!sounding && !woken_) {
            wake_.wait(lock, [this] { return stopping_ || woken_; });
            due = Clock::now();
        }
        woken_ = false;
        // Deadlines accumulate so the pace does not drift; after a long stall (a suspended
        // machine) it restarts from now instead of racing to catch up.
        due += period;
        const auto now = Clock::now();
        if (due + 10 * period < now)
            due = now;
        wake_.wait_until(lock, due, [this] { return stopping_; });
    }
}

}  // namespace zk::platform::openal
