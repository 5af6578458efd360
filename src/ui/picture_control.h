#pragma once
// PictureControl: a control that only shows its element — paint draws the variant and frame
// it last showed (variant 0, image 1 at first). The binding gives one to every element that
// has no control of its own yet. User-interface thread.

#include "ui/control.h"

namespace zk::ui {

class PictureControl : public Control {
public:
    void paint() override { show(variant(), frame()); }
};

}  // namespace zk::ui
