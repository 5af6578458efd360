#pragma once
// The progress window's bar (0..1000) as the engine's reports drive it: items announced by a
// begin report, one step per item done, and the share of the item in progress.

#include <cstdint>

namespace zk::app {

class ProgressBarModel {
public:
    static constexpr std::int32_t kRange = 1000;

    void begin(std::int32_t items) {
        items_ = items;
        done_ = 0;
    }
    // The render's share of the whole, 0..1.
    std::int32_t fraction(double share) const { return std::int32_t(share * kRange); }
    // One more item done.
    std::int32_t step() {
        ++done_;
        return items_ > 0 ? done_ * kRange / items_ : 0;
    }
    // The share of the item in progress.
    std::int32_t stepFraction(double share) const {
        if (items_ <= 0) return 0;
        return std::int32_t(done_ * kRange / items_ + share * kRange / items_);
    }

private:
    std::int32_t items_ = 0;
    std::int32_t done_ = 0;
};

}  // namespace zk::app
