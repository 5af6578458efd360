// The skin the build generates, loaded through the program's own script parser and bitmap
// reader, against the geometry the program's code relies on.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/result_code.h"
#include "ui/control.h"
#include "ui/control_owner.h"
#include "ui/screen.h"
#include "ui/skin_binding.h"
#include "ui/skin_script.h"
#include "ui/sprite.h"

namespace zk::ui {
namespace {

std::optional<std::vector<std::uint8_t>> readData(const std::string& name) {
    std::string path = std::string(ZK_DATA_FOLDER) + "/" + name;
    std::replace(path.begin(), path.end(), '\\', '/');
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A picture's box on the surface when its element is shown at the element's position.
struct Box {
    int left = 0, top = 0, width = 0, height = 0;
    int right() const { return left + width; }   // exclusive
    int bottom() const { return top + height; }  // exclusive
    bool operator==(const Box&) const = default;
};

class SkinData : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        report_ = new SkinLoadReport;
        table_ = new SkinTable;
        code_ = loadSkin(readData, *table_, report_);
    }
    static void TearDownTestSuite() {
        delete table_;
        delete report_;
    }

    static const SkinItem& item(const std::string& name) {
        const SkinItem* it = table_->find(name);
        if (!it) throw std::runtime_error("no skin element " + name);
        return *it;
    }
    static const SkinImage& image(const std::string& name, int variant, int frame = 0) {
        return item(name).image(variant, frame);
    }
    // Where the image is drawn when the element stands at (x, y) (its own position by default).
    static Box box(const std::string& name, int variant, int frame = 0) {
        const SkinItem& it = item(name);
        const SkinImage& img = it.image(variant, frame);
        if (!img.sprite) return {};
        return {it.x + img.sprite->xOffset, it.y + img.sprite->yOffset, img.width, img.height};
    }
    static bool opaqueAt(const SkinImage& img, int x, int y) {
        const Sprite& s = *img.sprite;
        return x >= 0 && y >= 0 && x < s.width && y < s.height && s.at(x, y) != 0;
    }
    static bool fullyOpaque(const std::string& name, int variant, int frame = 0) {
        const SkinImage& img = image(name, variant, frame);
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                if (!opaqueAt(img, x, y)) return false;
        return true;
    }
    // Pixels brighter than the unlit parts: how much of a meter or a bar is lit.
    static int litPixels(const std::string& name, int variant) {
        const Sprite& s = *image(name, variant).sprite;
        return int(std::count_if(s.pixels.begin(), s.pixels.end(), [](std::uint32_t p) {
            return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 300;
        }));
    }

    static inline SkinTable* table_ = nullptr;
    static inline SkinLoadReport* report_ = nullptr;
    static inline int code_ = -1;
};

std::vector<std::string> numbered(const std::string& stem, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(stem + std::to_string(i));
    return names;
}

// Every element the program binds or looks up, with the variants and images each must hold.
struct Need {
    std::vector<std::string> names;
    int variants;
    bool image2;
};

const std::vector<Need>& needs() {
    static const std::vector<Need> table = {
        {{"Background", "SamplesList", "Panel3d", "Rhx_Background", "Rhx_Lamp", "Rhx_List", "Rhx_Scroll_Bar",
          "Track_Scroll_Bar"}, 1, false},
        {{"Stop", "Save", "Rhythmex", "Sonarex", "SOLO", "Play_track1", "Play_track2", "Play_track3", "Play_track4",
          "Volume_minus", "Volume_plus", "Load", "Pause", "EAX", "Rhx_Exit", "Rhx_Play", "Rhx_Time", "Rhx_Save",
          "Rhx_Zoom_In", "Rhx_Zoom_Out", "Rhx_Scroll_Left", "Rhx_Scroll_Right", "Track_Scroll_Left",
          "Track_Scroll_Right"}, 1, true},
        {{"Play", "Track_Editor_Button"}, 2, true},
        {numbered("Key", 16), 3, true},
        {{"Kierunek", "Track_Editor_Background"}, 2, false},
        {{"Volume_bar"}, 20, false},
        {numbered("PasekLewy0", 8), 13, false},
        {numbered("PasekPrawy0", 8), 13, false},
        {{"LCDCyfry"}, 10, false},
        {{"Rhx_ProgressBar"}, 33, false},
        {{"Rhx_Cell"}, 4, true},
        {{"Track_3DPoint"}, 2, false},
    };
    return table;
}

TEST_F(SkinData, LoadsCleanlyWithEveryElementAndVariant) {
    ASSERT_EQ(code_, kOk) << report_->error;
    EXPECT_EQ(report_->noteCount, 0u) << (report_->notes.empty() ? "" : report_->notes[0].text);
    for (const Need& need : needs())
        for (const std::string& name : need.names) {
            ASSERT_NE(table_->find(name), nullptr) << name;
            for (int v = 0; v < need.variants; ++v) {
                EXPECT_TRUE(image(name, v, 0).sprite) << name << " variant " << v;
                if (need.image2) {
                    EXPECT_TRUE(image(name, v, 1).sprite) << name << " variant " << v << " image 2";
                }
            }
        }
    // The Track Editor's pins: variant 0 images 1 and 2, variant 1 image 1 the selected one.
    ASSERT_TRUE(image("Track_3DPoint", 0, 1).sprite);
    EXPECT_EQ(image("Track_3DPoint", 0, 1).sprite->pixels, image("Track_3DPoint", 1, 0).sprite->pixels);
}

// show() never erases: every picture of a control must cover exactly what the others cover.
TEST_F(SkinData, AllPicturesOfAControlCoverTheSamePixels) {
    ASSERT_EQ(code_, kOk);
    for (const SkinItem& it : table_->items()) {
        if (it.name == "Rhx_ProgressBar" || it.name == "Track_Editor_Background") continue;  // below
        const SkinImage& first = it.image(0, 0);
        ASSERT_TRUE(first.sprite) << it.name;
        for (int v = 0; v < kSkinVariants; ++v)
            for (int f = 0; f < kSkinFrames; ++f) {
                const SkinImage& img = it.image(v, f);
                if (!img.sprite) continue;
                ASSERT_EQ(box(it.name, v, f), box(it.name, 0, 0)) << it.name << " variant " << v << " image " << f + 1;
                for (int y = 0; y < img.height; ++y)
                    for (int x = 0; x < img.width; ++x)
                        ASSERT_EQ(opaqueAt(img, x, y), opaqueAt(first, x, y))
                            << it.name << " variant " << v << " image " << f + 1 << " at " << x << "," << y;
            }
    }
}

TEST_F(SkinData, GroupPicturesAndStepPicturesAreOpaque) {
    ASSERT_EQ(code_, kOk);
    for (const char* name : {"Background", "Rhx_Background"}) {
        EXPECT_EQ(box(name, 0), (Box{0, 0, 640, 480})) << name;
        EXPECT_TRUE(fullyOpaque(name, 0)) << name;
    }
    for (int v = 0; v < 2; ++v) EXPECT_TRUE(fullyOpaque("Track_Editor_Background", v));
    for (int v = 0; v < 10; ++v) EXPECT_TRUE(fullyOpaque("LCDCyfry", v)) << v;
    for (int v = 0; v < 13; ++v) EXPECT_TRUE(fullyOpaque("PasekLewy00", v)) << v;
    for (int v = 0; v < 20; ++v) EXPECT_TRUE(fullyOpaque("Volume_bar", v)) << v;
    for (int s = 0; s < 4; ++s)
        for (int f = 0; f < 2; ++f) EXPECT_TRUE(fullyOpaque("Rhx_Cell", s, f)) << s << "," << f;
}

TEST_F(SkinData, LevelsLightMoreWithEveryStep) {
    ASSERT_EQ(code_, kOk);
    for (const std::string& name : {std::string("PasekLewy00"), std::string("PasekPrawy07")})
        for (int v = 1; v < 13; ++v) EXPECT_GT(litPixels(name, v), litPixels(name, v - 1)) << name << " level " << v;
    for (int v = 1; v < 20; ++v) EXPECT_GT(litPixels("Volume_bar", v), litPixels("Volume_bar", v - 1)) << v;
    EXPECT_EQ(litPixels("Volume_bar", 0), 0);
}

TEST_F(SkinData, TrackEditorAgreesWithTheEditorsGeometry) {
    ASSERT_EQ(code_, kOk);
    const Box editor = box("Track_Editor_Background", 0);
    EXPECT_EQ(item("Track_Editor_Background").x, 92);
    EXPECT_EQ(item("Track_Editor_Background").y, 0);
    EXPECT_EQ(box("Track_Editor_Background", 1), editor) << "the cover picture covers what the editor leaves";
    // Lanes x 107..524, y 10..313, play line y 10..311: all inside the drawer.
    EXPECT_LE(editor.left, 107);
    EXPECT_GE(editor.right(), 107 + 418);
    EXPECT_LE(editor.top, 0);
    EXPECT_GE(editor.bottom(), 10 + 19 * 16);
    // The handle moves 324 pixels down when the editor opens, below the drawer, switching to
    // its variant 1 at y 100.
    const Box button = box("Track_Editor_Button", 0);
    EXPECT_LT(item("Track_Editor_Button").y, 100);
    EXPECT_GE(item("Track_Editor_Button").y + 324, 100);
    EXPECT_LE(editor.bottom(), button.top + 324);
    EXPECT_GE(button.left, editor.left);
    EXPECT_LE(button.right(), editor.right());
    // The pads hide while it is open: they must lie under it.
    for (int k = 0; k < 16; ++k) {
        const Box pad = box("Key" + std::to_string(k), 0);
        EXPECT_TRUE(pad.left >= editor.left && pad.right() <= editor.right() && pad.top >= editor.top &&
                    pad.bottom() <= editor.bottom())
            << "Key" << k;
    }
    // Scroll controls sit inside the drawer, below the lanes.
    for (const char* name : {"Track_Scroll_Left", "Track_Scroll_Right", "Track_Scroll_Bar"}) {
        const Box b = box(name, 0);
        EXPECT_GE(b.top, 10 + 19 * 16) << name;
        EXPECT_LE(b.bottom(), editor.bottom()) << name;
    }
    // Pins stand with their left edge and top on the event's column and lane.
    for (int v = 0; v < 2; ++v) {
        const Sprite& pin = *image("Track_3DPoint", v).sprite;
        EXPECT_EQ(pin.xOffset, 0);
        EXPECT_EQ(pin.yOffset, 0);
        EXPECT_LE(pin.height, 19);
    }
}

TEST_F(SkinData, ListRowsLineUpWithLanesAndGridRows) {
    ASSERT_EQ(code_, kOk);
    // Row k's 10-pixel text at (x + 14, y + 18 + 19 k) within lane k (y 10 + 19 k, 17 high).
    const SkinItem& list = item("SamplesList");
    for (int k : {0, 15}) {
        const int top = list.y + 18 + 19 * k;
        EXPECT_GE(top, 10 + 19 * k);
        EXPECT_LE(top + 10, 10 + 19 * k + 17);
    }
    const Box listBox = box("SamplesList", 0);
    EXPECT_LE(listBox.right(), 92) << "the list stays clear of the open Track Editor";
    EXPECT_GE(listBox.right(), list.x + 14 + 10 * 7) << "nine characters and '>' fit";
    // Drum rows: text within grid row k (y 13 + 19 k, 19 high).
    const SkinItem& drums = item("Rhx_List");
    for (int k : {0, 19}) {
        const int top = drums.y + 18 + 19 * k;
        EXPECT_GE(top, 13 + 19 * k);
        EXPECT_LE(top + 10, 13 + 19 * k + 19);
    }
    EXPECT_LE(box("Rhx_List", 0).right(), 96) << "the list stays left of the grid";
}

TEST_F(SkinData, DrumGridCellsAndLampsFitTheGrid) {
    ASSERT_EQ(code_, kOk);
    for (int s = 0; s < 4; ++s) EXPECT_EQ(box("Rhx_Cell", s, 1), (Box{96, 13, 14, 19})) << s;
    // Lamp i is drawn 14 × i to the right of the bar: inside its own grid column and the bar.
    const Box bar = box("Rhx_ProgressBar", 0);
    EXPECT_EQ(item("Rhx_ProgressBar").x, 96);
    EXPECT_GE(bar.right(), 96 + 14 * 32);
    for (int v = 1; v <= 32; ++v) {
        const Box lamp = box("Rhx_ProgressBar", v);
        const int column = 96 + 14 * (v - 1);
        EXPECT_GE(lamp.left - 96, 0) << v;
        EXPECT_LE(lamp.right() - 96, 14) << v;
        EXPECT_GE(lamp.top, bar.top) << v;
        EXPECT_LE(lamp.bottom(), bar.bottom()) << v;
        EXPECT_TRUE(column + lamp.right() - 96 <= bar.right()) << v;
    }
}

TEST_F(SkinData, DisplaysAgreeWithTheirDrawing) {
    ASSERT_EQ(code_, kOk);
    // LCD digits drawn at offsets 0 and 11 must not overlap.
    EXPECT_LE(box("LCDCyfry", 0).width, 11);
    // The marker is centred by half its size: its box must start at the picture's corner.
    for (int v = 0; v < 2; ++v) {
        const Sprite& m = *image("Kierunek", v).sprite;
        EXPECT_EQ(m.xOffset, 0);
        EXPECT_EQ(m.yOffset, 0);
        EXPECT_EQ(m.width % 2, 1);
        EXPECT_EQ(m.height % 2, 1);
    }
    // The 3D panel repaints under the marker wherever it may stand on the disc (x 164..470,
    // y 380..468, centred on the point).
    const Box panel = box("Panel3d", 0);
    const int half = image("Kierunek", 0).width / 2;
    EXPECT_LE(panel.left, 164 - half);
    EXPECT_GE(panel.right(), 471 + half);
    EXPECT_LE(panel.top, 380 - half);
    EXPECT_GE(panel.bottom(), 469 + half);
}

// Controls of one group must not overlap: every child of a group is offered a click, so one
// landing on two would press both.
TEST_F(SkinData, ControlsOfAGroupDoNotOverlap) {
    ASSERT_EQ(code_, kOk);
    std::vector<std::string> main = {"SamplesList", "Play", "Stop", "Save", "Rhythmex", "Sonarex", "SOLO",
                                     "Play_track1", "Play_track2", "Play_track3", "Play_track4", "Volume_minus",
                                     "Volume_plus", "Volume_bar", "Load", "Panel3d", "Pause", "LCDCyfry", "EAX",
                                     "Track_Editor_Button"};
    for (const auto& group : {numbered("Key", 16), numbered("PasekLewy0", 8), numbered("PasekPrawy0", 8)})
        main.insert(main.end(), group.begin(), group.end());
    const std::vector<std::vector<std::string>> groups = {
        main,
        {"Rhx_Lamp", "Rhx_Exit", "Rhx_Play", "Rhx_Time", "Rhx_Save", "Rhx_List", "Rhx_Zoom_In", "Rhx_Zoom_Out",
         "Rhx_Scroll_Bar", "Rhx_Scroll_Left", "Rhx_Scroll_Right", "Rhx_ProgressBar"},
        {"Track_Scroll_Bar", "Track_Scroll_Left", "Track_Scroll_Right"},
    };
    for (const auto& names : groups) {
        std::vector<int> owner(640 * 480, -1);
        for (int i = 0; i < int(names.size()); ++i) {
            const SkinItem& it = item(names[i]);
            const SkinImage& img = it.image(0, 0);
            const Sprite& s = *img.sprite;
            for (int y = 0; y < s.height; ++y)
                for (int x = 0; x < s.width; ++x) {
                    const int sx = it.x + s.xOffset + x, sy = it.y + s.yOffset + y;
                    if (!opaqueAt(img, x, y) || sx < 0 || sy < 0 || sx >= 640 || sy >= 480) continue;
                    int& o = owner[std::size_t(sy) * 640 + sx];
                    ASSERT_EQ(o, -1) << names[i] << " overlaps " << names[std::size_t(std::max(o, 0))] << " at "
                                     << sx << "," << sy;
                    o = i;
                }
        }
    }
}

TEST_F(SkinData, ButtonsAreHitWhereTheyAreDrawn) {
    ASSERT_EQ(code_, kOk);
    for (const Need& need : needs()) {
        if (!need.image2) continue;
        for (const std::string& name : need.names)
            for (int v = 0; v < need.variants; ++v)
                for (int f = 0; f < 2; ++f) {
                    const SkinImage& img = image(name, v, f);
                    const int cx = img.sprite->xOffset + img.width / 2, cy = img.sprite->yOffset + img.height / 2;
                    EXPECT_TRUE(hitTestImage(img, cx, cy)) << name << " variant " << v << " image " << f + 1;
                }
    }
}

int blackPixels(const Screen& screen) {
    int n = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) n += screen.pixel(x, y) == 0;
    return n;
}

// The program's own binding: every control finds its element and lands where the skin places
// it, and the main panel and the Drum Machine, painted, each cover the whole surface.
TEST_F(SkinData, BindsEveryControlOfTheProgramAndCoversTheSurface) {
    ASSERT_EQ(code_, kOk);
    Screen screen;
    ASSERT_EQ(screen.init(nullptr), kOk);
    ControlOwner owner(&screen, table_, nullptr);
    Control root;
    owner.setRoot(root);
    SkinBinding binding;
    EXPECT_TRUE(binding.bind(root).empty());
    EXPECT_EQ(blackPixels(screen), 0) << "the main panel leaves holes";
    const struct {
        const char* key;
        int x, y;
    } places[] = {{"Track_Scroll_Left", item("Track_Scroll_Left").x, item("Track_Scroll_Left").y},
                  {"Key5", item("Key5").x, item("Key5").y},
                  {"PasekPrawy03", item("PasekPrawy03").x, item("PasekPrawy03").y},
                  {"Rhx_ProgressBar", 96, item("Rhx_ProgressBar").y}};
    for (const auto& p : places) {
        const Control* c = binding.find(p.key);
        ASSERT_NE(c, nullptr) << p.key;
        EXPECT_EQ(c->screenX(), p.x) << p.key;
        EXPECT_EQ(c->screenY(), p.y) << p.key;
    }
    screen.init(nullptr);
    Control* drums = binding.find("Rhx_Background");
    drums->setVisible(true);
    drums->redraw();
    EXPECT_EQ(blackPixels(screen), 0) << "the Drum Machine leaves holes";
}

// The start-up picture is drawn whole at (0, 0) before the skin loads: trimming a black edge
// would shift it, and it is no element of the skin.
TEST(StartPictures, SplashCoversTheWholeSurfaceAndStaysOutOfTheScript) {
    const auto bytes = readData("data/splash.bmp");
    ASSERT_TRUE(bytes);
    Sprite sprite;
    std::string why;
    ASSERT_EQ(convertBitmap(*bytes, sprite, &why), kOk) << why;
    EXPECT_EQ(sprite.width, 640);
    EXPECT_EQ(sprite.height, 480);
    EXPECT_EQ(sprite.xOffset, 0);
    EXPECT_EQ(sprite.yOffset, 0);
    EXPECT_EQ(std::count(sprite.pixels.begin(), sprite.pixels.end(), 0u), 0) << "black is a hole in the picture";
    const auto script = readData("data/script.txt");
    ASSERT_TRUE(script);
    const std::string text(script->begin(), script->end());
    EXPECT_EQ(text.find("splash"), std::string::npos);
}

std::uint32_t bigEndian32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}

TEST(StartPictures, IconIsA256PixelPngWithAlpha) {
    const auto bytes = readData("data/zelkora.png");
    ASSERT_TRUE(bytes);
    ASSERT_GE(bytes->size(), 33u);
    const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), bytes->begin()));
    EXPECT_EQ(std::string(bytes->begin() + 12, bytes->begin() + 16), "IHDR");
    EXPECT_EQ(bigEndian32(*bytes, 16), 256u);
    EXPECT_EQ(bigEndian32(*bytes, 20), 256u);
    // Colour type 6, truecolour with alpha: the tile's rounded corners are see-through.
    EXPECT_EQ((*bytes)[25], 6);
}

}  // namespace
}  // namespace zk::ui
