// Any bytes as a BMP file: converted, and a converted sprite drawn and hit-tested, so the
// trimmed box is checked against what the primitives then read.
#include <cstdint>

#include "base/result_code.h"
#include "ui/screen.h"
#include "ui/sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zk::ui::Sprite sprite;
    if (zk::ui::convertBitmap({data, size}, sprite) != zk::kOk) return 0;
    static zk::ui::Screen screen;
    static const bool ready = screen.init(nullptr) == zk::kOk;
    if (!ready) return 0;
    const int x = size > 0 ? int(data[0]) * 3 - 300 : 0;
    const int y = size > 1 ? int(data[1]) * 2 - 200 : 0;
    const zk::ui::SkinImage image = zk::ui::makeSkinImage(std::move(sprite));
    screen.drawSprite(image, x, y);
    for (int k = 0; k < 16; ++k) zk::ui::hitTestImage(image, x + k * 7, y + k * 5);
    return 0;
}
