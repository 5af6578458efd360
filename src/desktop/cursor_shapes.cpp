/*
 * Translates the program's cursor numbers into Qt shapes through one stateless switch. A number
 * without a case yields an empty optional rather than a default arrow, so the caller can tell it
 * apart and keep its present cursor.
 */
#include "desktop/cursor_shapes.h"

#include "platform/host.h"

namespace zk::desktop {

std::optional<Qt::CursorShape> cursorShape(int cursor) {
    switch (cursor) {
        case platform::kCursorHand: return Qt::PointingHandCursor;
        case platform::kCursorArrow: return Qt::ArrowCursor;
        case platform::kCursorWait: return Qt::WaitCursor;
        case 111: return Qt::OpenHandCursor;
        case 113: return Qt::ClosedHandCursor;
        case 114: return Qt::UpArrowCursor;
        case 115: return Qt::CrossCursor;
        case 116: return Qt::SizeHorCursor;
        case 117: return Qt::IBeamCursor;
        case 118: return Qt::SplitHCursor;
        default: return std::nullopt;
    }
}

}  // namespace zk::desktop
