#pragma once
// The program's control tree: which skin element each control shows, under which group, in
// which order. Order matters twice: a group's children are painted in it (later ones cover
// earlier ones) and offered events in it. Until the controls' own behaviour is written every
// element gets a PictureControl (it only shows its picture) and every plain group a plain
// Control; code with a real control hands it over with provide() before binding.
// User-interface thread.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/control.h"

namespace zk::ui {

// Keys of the groups attached without a skin element (not element names).
inline constexpr std::string_view kKeyGroup = "KeyGroup";
inline constexpr std::string_view kLeftMeterGroup = "LeftMeterGroup";
inline constexpr std::string_view kRightMeterGroup = "RightMeterGroup";
// The element the Track Editor draws its points with, without a control of its own.
inline constexpr std::string_view kTrackPointElement = "Track_3DPoint";

struct SkinBindingEntry {
    std::string container;  // key of an earlier entry, or "" for the root
    std::string key;        // the skin element's name, or one of the plain group keys above
    bool plain = false;     // attached with attachPlain
    bool hiddenAtStart = false;
};

// Every control of the program in binding order: the three groups under the root (the Drum
// Machine, the main panel, the Track Editor), then the children of each.
const std::vector<SkinBindingEntry>& programSkinElements();

// Every element name the program looks up in the skin (the bound ones and Track_3DPoint).
std::vector<std::string> requiredSkinElements();

class SkinBinding {
public:
    SkinBinding() = default;
    SkinBinding(const SkinBinding&) = delete;
    SkinBinding& operator=(const SkinBinding&) = delete;

    // Uses `control` for the entry `key` instead of a plain Control. False for a key that is
    // not in programSkinElements or after bind. The control must outlive the tree.
    bool provide(std::string_view key, Control& control);

    // Once: attaches every entry in order below `root` (whose owner holds the skin), hides the
    // Drum Machine and Track Editor groups and redraws the main panel group. Returns the keys
    // whose control stayed detached (the skin lacks the element or its group), in order.
    std::vector<std::string> bind(Control& root);

    // The control of `key`, or null for a key not in the table (or before bind for entries
    // nobody provided).
    Control* find(std::string_view key) const;

private:
    std::map<std::string, Control*, std::less<>> controls_;
    std::vector<std::unique_ptr<Control>> plain_;  // made by bind for the keys nobody provided
    bool bound_ = false;
};

}  // namespace zk::ui
