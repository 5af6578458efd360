/*
 * Stores skin elements in a bounded list, finds them by a linear search on the name, and answers
 * image requests outside the ranges with an empty image.
 */
#include "ui/skin_item.h"

namespace zk::ui {

const SkinImage& SkinItem::image(int variant, int frame) const {
    static const SkinImage kNone;
    if (variant < 0 || variant >= kSkinVariants || frame < 0 || frame >= kSkinFrames) return kNone;
    return variants[std::size_t(variant)][std::size_t(frame)];
}

const SkinItem* SkinTable::find(std::string_view name) const {
    for (const SkinItem& item : items_)
        if (item.name == name) return &item;
    return nullptr;
}

SkinItem* SkinTable::add(std::string_view name) {
    if (full()) return nullptr;
    // Reserved once, so items never move and controls may keep pointers to them.
    if (items_.capacity() < kMaxSkinItems) items_.reserve(kMaxSkinItems);
    SkinItem& item = items_.emplace_back();
    // A name of 130 characters is stored as its first 127, so find with all 130 misses it.
    item.name = std::string(name.substr(0, kMaxSkinNameChars));
    return &item;
}

}  // namespace zk::ui
