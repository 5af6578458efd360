#pragma once
// The program's cursor numbers (platform/host.h) as Qt's cursor shapes. Any thread (pure).
//
//   104 hand (buttons)                       PointingHandCursor
//   112 arrow                                ArrowCursor
//     0 the system's wait cursor             WaitCursor
//   111 over a scroll bar or a segment       OpenHandCursor   (something to take hold of)
//   113 dragging the bar, a point, a segment ClosedHandCursor
//   114 over the area above the lanes        UpArrowCursor
//   115 adding a segment                     CrossCursor
//   116 moving a segment's edge              SizeHorCursor
//   117 splitting a segment                  IBeamCursor      (a cut at one point)
//   118 trimming a sound's start             SplitHCursor

#include <optional>

#include <Qt>

namespace zk::desktop {

// The shape of a cursor number; none for a number the program does not use.
std::optional<Qt::CursorShape> cursorShape(int cursor);

}  // namespace zk::desktop
