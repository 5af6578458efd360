/*
 * Checks the program's element table, then the control tree that SkinBinding builds from it. The
 * first test walks the table alone and needs no window. The others fill the window's skin with
 * buildSkin, call bind on its root, and read back parents, visibility and painted pixels. The
 * order of calls matters: the skin is filled and controls are provided before bind, which takes
 * effect once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "skin_fixtures.h"
#include "ui/skin_binding.h"

namespace zk::ui {
namespace {

using test::addItem;
using test::TestWindow;

// Keeps the table's order, so comparing the result with a list checks the order of siblings as
// well as their names. An empty container selects the top-level elements.
std::vector<std::string> childrenOf(std::string_view container) {
    std::vector<std::string> keys;
    for (const SkinBindingEntry& e : programSkinElements())
        if (e.container == container) keys.push_back(e.key);
    return keys;
}

TEST(SkinBinding, TheProgramsElementsAreBoundInTheirOrder) {
    EXPECT_EQ(childrenOf(""), (std::vector<std::string>{"Rhx_Background", "Background", "Track_Editor_Background"}));
    EXPECT_EQ(childrenOf("Rhx_Background"),
              (std::vector<std::string>{"Rhx_Lamp", "Rhx_Exit", "Rhx_Play", "Rhx_Time", "Rhx_Save", "Rhx_List",
                                        "Rhx_Zoom_In", "Rhx_Zoom_Out", "Rhx_Scroll_Bar", "Rhx_Scroll_Left",
                                        "Rhx_Scroll_Right", "Rhx_ProgressBar"}));
    EXPECT_EQ(childrenOf("Background"),
              (std::vector<std::string>{"KeyGroup", "SamplesList", "Play", "Stop", "Save", "Rhythmex", "Sonarex",
                                        "SOLO", "Play_track1", "Play_track2", "Play_track3", "Play_track4",
                                        "Volume_minus", "Volume_plus", "Volume_bar", "Load", "Panel3d", "Kierunek",
                                        "Pause", "LeftMeterGroup", "RightMeterGroup", "LCDCyfry", "EAX",
                                        "Track_Editor_Button"}));
    EXPECT_EQ(childrenOf("Track_Editor_Background"),
              (std::vector<std::string>{"Track_Scroll_Bar", "Track_Scroll_Left", "Track_Scroll_Right"}));
    // The zero in the meter names is a fixed part of the prefix: the numbers run from 00 to 07,
    // while the keys run from Key0 to Key15 without padding.
    std::vector<std::string> keys, left, right;
    for (int i = 0; i < 16; ++i) keys.push_back("Key" + std::to_string(i));
    for (int i = 0; i < 8; ++i) left.push_back("PasekLewy0" + std::to_string(i));
    for (int i = 0; i < 8; ++i) right.push_back("PasekPrawy0" + std::to_string(i));
    EXPECT_EQ(childrenOf(kKeyGroup), keys);
    EXPECT_EQ(childrenOf(kLeftMeterGroup), left);
    EXPECT_EQ(childrenOf(kRightMeterGroup), right);
    // Every container is bound before its children, every key once.
    std::set<std::string> seen;
    for (const SkinBindingEntry& e : programSkinElements()) {
        // The set holds the keys of earlier entries, so a container listed after its child fails
        // here.
        EXPECT_TRUE(e.container.empty() || seen.count(e.container)) << e.key;
        EXPECT_TRUE(seen.insert(e.key).second) << e.key;
        // The plain entries are exactly the three groups that merely hold other controls and have
        // no picture in the skin.
        EXPECT_EQ(e.plain, e.key == kKeyGroup || e.key == kLeftMeterGroup || e.key == kRightMeterGroup) << e.key;
        EXPECT_EQ(e.hiddenAtStart, e.key == "Rhx_Background" || e.key == "Track_Editor_Background") << e.key;
    }
    const std::vector<std::string> required = requiredSkinElements();
    // The three plain groups need no skin element, and the track point needs one without being in
    // the table. The lists above name 74 elements, which makes 72 required names.
    EXPECT_EQ(required.size(), programSkinElements().size() - 3 + 1);
    EXPECT_EQ(required.back(), kTrackPointElement);
}

// A skin with an element for every name but `skip`, each a small box at its own place; the
// groups cover the surface.
void buildSkin(SkinTable& skin, std::string_view skip = "") {
    int i = 0;
    for (const std::string& name : requiredSkinElements()) {
        // These three get a full-surface picture. The main panel has a colour of its own, so a
        // single pixel tells whether it or a side group was painted there.
        const bool group = name == "Background" || name == "Rhx_Background" || name == "Track_Editor_Background";
        if (name == skip) continue;
        if (group) addItem(skin, name, 0, 0, 640, 480, name == "Background" ? 0x303030 : 0x505050);
        else addItem(skin, name, (i % 40) * 16, (i / 40) * 16, 8, 8, 0x00FF00);
        ++i;
    }
}

// Each test gets a new window and binding. Members are destroyed in reverse order, so the binding
// goes while the window and its root still exist.
struct BindingTest : ::testing::Test {
    TestWindow w;
    SkinBinding binding;
};

TEST_F(BindingTest, BindBuildsTheTreeHidesTheSideGroupsAndPaintsTheMainPanel) {
    buildSkin(w.skin);
    Control play;
    // Must come before bind, which then uses this control for the element instead of one of its
    // own; the find below returns its address.
    ASSERT_TRUE(binding.provide("Play", play));
    EXPECT_FALSE(binding.provide("NoSuchElement", play));
    EXPECT_TRUE(binding.bind(w.root).empty());
    EXPECT_EQ(binding.find("Play"), &play);
    EXPECT_EQ(play.skinElement(), w.skin.find("Play"));
    Control* main = binding.find("Background");
    ASSERT_NE(main, nullptr);
    // The top-level groups in table order: the main panel is index 1, between the two side groups
    // that start hidden.
    ASSERT_EQ(w.root.children().size(), 3u);
    EXPECT_EQ(w.root.children()[1], main);
    EXPECT_FALSE(w.root.children()[0]->visible());
    EXPECT_TRUE(main->visible());
    EXPECT_FALSE(w.root.children()[2]->visible());
    Control* keys = binding.find(kKeyGroup);
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->parent(), main);
    EXPECT_EQ(keys->children().size(), 16u);
    EXPECT_EQ(binding.find("Key15")->parent(), keys);
    EXPECT_EQ(binding.find("PasekPrawy07")->parent(), binding.find(kRightMeterGroup));
    EXPECT_EQ(binding.find("Track_3DPoint"), nullptr) << "drawn without a control";
    // The main panel was painted with its children, the hidden groups were not.
    EXPECT_EQ(w.screen.pixel(639, 479), 0x303030u);
    int x = 0, y = 0;
    binding.find("Key0")->getScreenPosition(x, y);
    EXPECT_EQ(w.screen.pixel(x, y), 0x00FF00u);
    // Rhx_Play has a green box in the skin, but its group is hidden, so its place still shows the
    // grey of the main panel.
    binding.find("Rhx_Play")->getScreenPosition(x, y);
    EXPECT_EQ(w.screen.pixel(x, y), 0x303030u);
    EXPECT_TRUE(binding.bind(w.root).empty()) << "once only";
    EXPECT_EQ(w.root.children().size(), 3u);
    // After bind the tree is fixed, so even a name from the table is refused.
    EXPECT_FALSE(binding.provide("Stop", play));
}

// The result names the missing group first and then its children in table order, although the
// children have skin elements themselves.
TEST_F(BindingTest, AMissingGroupLeavesItsWholeSubtreeDetached) {
    buildSkin(w.skin, "Track_Editor_Background");
    const std::vector<std::string> detached = binding.bind(w.root);
    EXPECT_EQ(detached, (std::vector<std::string>{"Track_Editor_Background", "Track_Scroll_Bar", "Track_Scroll_Left",
                                                  "Track_Scroll_Right"}));
    // A detached control still exists and can be found by name; it just has no parent.
    EXPECT_EQ(binding.find("Track_Scroll_Bar")->parent(), nullptr);
    EXPECT_EQ(w.root.children().size(), 2u);
}

}  // namespace
}  // namespace zk::ui
