/*
 * Lays out the control tree as a fixed table and hangs one control per entry below a given root.
 * Ready-made controls are registered first; binding then walks the table once, creates and owns a
 * control for each key still without one, and attaches it to its container. One map from key to
 * pointer serves registration, binding and lookup, so a container is found the same way as any
 * other control.
 */
#include "ui/skin_binding.h"

#include <algorithm>

#include "ui/picture_control.h"

namespace zk::ui {
namespace {

// A container must stand before its children, because bind relies on finding it in the map by
// then. Keys must be unique: a repeated one would find the earlier control and attach it a second
// time.
std::vector<SkinBindingEntry> buildTable() {
    std::vector<SkinBindingEntry> t;
    const auto add = [&t](std::string container, std::string key) { t.push_back({std::move(container), std::move(key)}); };
    const auto addPlain = [&t](std::string container, std::string_view key) {
        t.push_back({std::move(container), std::string(key), true});
    };
    // The root's three groups: their order is also the order they are offered events in.
    t.push_back({"", "Rhx_Background", false, true});
    t.push_back({"", "Background", false, false});
    t.push_back({"", "Track_Editor_Background", false, true});
    for (const char* name : {"Rhx_Lamp", "Rhx_Exit", "Rhx_Play", "Rhx_Time", "Rhx_Save", "Rhx_List", "Rhx_Zoom_In",
                             "Rhx_Zoom_Out", "Rhx_Scroll_Bar", "Rhx_Scroll_Left", "Rhx_Scroll_Right",
                             "Rhx_ProgressBar"})
        add("Rhx_Background", name);
    addPlain("Background", kKeyGroup);
    for (int k = 0; k < 16; ++k) add(std::string(kKeyGroup), "Key" + std::to_string(k));
    for (const char* name : {"SamplesList", "Play", "Stop", "Save", "Rhythmex", "Sonarex", "SOLO", "Play_track1",
                             "Play_track2", "Play_track3", "Play_track4", "Volume_minus", "Volume_plus", "Volume_bar",
                             "Load", "Panel3d", "Kierunek", "Pause"})
        add("Background", name);
    addPlain("Background", kLeftMeterGroup);
    for (int k = 0; k < 8; ++k) add(std::string(kLeftMeterGroup), "PasekLewy0" + std::to_string(k));
    addPlain("Background", kRightMeterGroup);
    for (int k = 0; k < 8; ++k) add(std::string(kRightMeterGroup), "PasekPrawy0" + std::to_string(k));
    for (const char* name : {"LCDCyfry", "EAX", "Track_Editor_Button"}) add("Background", name);
    for (const char* name : {"Track_Scroll_Bar", "Track_Scroll_Left", "Track_Scroll_Right"})
        add("Track_Editor_Background", name);
    return t;
}

}  // namespace

const std::vector<SkinBindingEntry>& programSkinElements() {
    static const std::vector<SkinBindingEntry> table = buildTable();
    return table;
}

std::vector<std::string> requiredSkinElements() {
    std::vector<std::string> names;
    for (const SkinBindingEntry& e : programSkinElements())
        if (!e.plain) names.push_back(e.key);
    // This name has no table entry, so the loop above cannot supply it, and provide refuses it as
    // a key.
    names.emplace_back(kTrackPointElement);
    return names;
}

bool SkinBinding::provide(std::string_view key, Control& control) {
    if (bound_) return false;
    const auto& table = programSkinElements();
    if (std::none_of(table.begin(), table.end(), [key](const SkinBindingEntry& e) { return e.key == key; }))
        return false;
    // A second call for the same key replaces the earlier control. Only the pointer is kept, never
    // ownership.
    controls_.insert_or_assign(std::string(key), &control);
    return true;
}

std::vector<std::string> SkinBinding::bind(Control& root) {
    std::vector<std::string> detached;
    if (bound_) return detached;
    // Set before the walk, so a second call attaches nothing; its empty result looks the same as
    // complete success.
    bound_ = true;
    for (const SkinBindingEntry& e : programSkinElements()) {
        Control* control = find(e.key);
        if (!control) {
            // Elements show their picture; the plain groups paint nothing themselves.
            plain_.push_back(e.plain ? std::make_unique<Control>() : std::make_unique<PictureControl>());
            control = plain_.back().get();
            // Registered at once, because later entries find their container through this map.
            controls_.emplace(e.key, control);
        }
        Control* container = e.container.empty() ? &root : find(e.container);
        // A failure does not stop the walk: the control stays in the map, and its children are
        // still tried against it and report their own results.
        const bool attached = e.plain ? container->attachPlain(*control) : container->attach(e.key, *control);
        if (!attached) detached.push_back(e.key);
        if (e.hiddenAtStart) control->setVisible(false);
    }
    if (Control* main = find("Background")) main->redraw();
    return detached;
}

Control* SkinBinding::find(std::string_view key) const {
    // The map's std::less<> compares with a string_view directly, so no temporary string is built.
    const auto it = controls_.find(key);
    return it == controls_.end() ? nullptr : it->second;
}

}  // namespace zk::ui
