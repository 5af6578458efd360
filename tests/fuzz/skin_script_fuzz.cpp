// Any bytes as a skin script: parsed with bitmaps made up from their names, then every item
// attached to a control tree that is laid out, redrawn and offered pointer events, so the
// script's positions and variants are checked against what the controls do with them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/result_code.h"
#include "ui/control.h"
#include "ui/dispatch.h"
#include "ui/picture_control.h"
#include "ui/screen.h"
#include "ui/skin_script.h"
#include "ui/ui_fixtures.h"

namespace {

// A small picture whose size and colour follow the name; names starting with 'm' are missing
// and names starting with 'k' are all black.
std::optional<std::vector<std::uint8_t>> readData(const std::string& name) {
    const std::string file = name.substr(name.find('\\') + 1);
    if (file.empty() || file[0] == 'm') return std::nullopt;
    std::uint32_t h = 2166136261u;
    for (const char c : file) h = (h ^ std::uint8_t(c)) * 16777619u;
    zk::ui::test::Picture p(int(h % 7) + 1, int((h >> 3) % 5) + 1);
    if (file[0] != 'k')
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                if ((x + y + int(h >> 8)) % 3) p.set(x, y, h | 1);
    return zk::ui::test::bmpFile(p);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zk::ui::SkinTable table;
    zk::ui::SkinLoadReport report;
    zk::ui::parseSkinScript({data, size}, readData, table, &report);

    static zk::ui::Screen screen;
    static const bool ready = screen.init(nullptr) == zk::kOk;
    if (!ready) return 0;
    zk::ui::ControlOwner owner(&screen, &table, nullptr);
    zk::ui::Control root;
    owner.setRoot(root);
    zk::ui::Control group;
    root.attachPlain(group);
    std::vector<zk::ui::PictureControl> controls(table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Half the items nest one level deeper, so container offsets are exercised too.
        zk::ui::Control& container = i % 2 ? group : root;
        if (container.attach(table[i].name, controls[i])) controls[i].show(int(i % 97), int(i % 3));
    }
    group.setPosition(size > 0 ? int(data[0]) - 128 : 0, size > 1 ? int(data[1]) - 128 : 0);
    root.redraw();
    for (std::size_t k = 0; k + 1 < size && k < 32; k += 2) {
        const int x = int(data[k]) * 3 - 64, y = int(data[k + 1]) * 2 - 32;
        zk::ui::dispatchMove(root, x, y);
        zk::ui::dispatchButton(root, x, y, k % 4 == 2, int(k % 3) - 1);
    }
    zk::ui::dispatchButton(root, -1, -1, true, -1);
    return 0;
}
