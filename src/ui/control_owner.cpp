/*
 * Ties the root control and its owner together in both directions, and forwards tooltip and cursor
 * requests to the host when there is one.
 */
#include "ui/control_owner.h"

#include "platform/host.h"
#include "ui/control.h"

namespace zk::ui {

void ControlOwner::setRoot(Control& root) {
    root_ = &root;
    root.owner_ = this;
}

void ControlOwner::setTooltipText(std::string_view cp1250) const {
    if (host_) host_->setTooltipText(cp1250);
}

void ControlOwner::setCursor(int cursor) const {
    if (host_) host_->setCursor(cursor);
}

}  // namespace zk::ui
