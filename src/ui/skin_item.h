#pragma once
// The skin as the program holds it: one SkinItem per element of the skin script, in script
// order. Filled once at start-up and never changed afterwards; its Sprites live as long as the
// table. User-interface thread.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/sprite.h"

namespace zk::ui {

inline constexpr int kSkinVariants = 96;
inline constexpr int kSkinFrames = 2;  // image 1 and image 2 of a variant
inline constexpr std::size_t kMaxSkinItems = 512;
inline constexpr std::size_t kMaxSkinNameChars = 127;

struct SkinItem {
    std::string name;
    std::int32_t x = 0;  // relative to the parent control's position
    std::int32_t y = 0;
    // variants[v][0] is image 1 of variant v, variants[v][1] image 2; an image without a
    // bitmap has no Sprite.
    std::array<std::array<SkinImage, kSkinFrames>, kSkinVariants> variants;

    // Image frame + 1 of the variant; an empty image for numbers outside 0–95 and 0–1.
    const SkinImage& image(int variant, int frame) const;
};

class SkinTable {
public:
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    bool full() const { return items_.size() >= kMaxSkinItems; }
    const SkinItem& operator[](std::size_t i) const { return items_[i]; }
    const std::vector<SkinItem>& items() const { return items_; }

    // The first item of that name (names compare exactly), or null.
    const SkinItem* find(std::string_view name) const;

    // Appends an item named `name` (cut to 127 characters) at (0, 0) with no images; null when
    // the table already holds 512 items.
    SkinItem* add(std::string_view name);
    void clear() { items_.clear(); }

private:
    std::vector<SkinItem> items_;
};

}  // namespace zk::ui
