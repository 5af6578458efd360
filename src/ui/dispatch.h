#pragma once
// Event dispatch over the control tree: what the main window does with the pointer. Every
// function offers the event to the children in attachment order first (all of them, their
// results combined) and only then, when none was hit, to the control itself. A hidden control
// and everything below it is no hit. User-interface thread.

#include "ui/control.h"

namespace zk::ui {

// A press or release of `button` (0 left, 1 right) at surface (x, y); a release with button
// −1 at (−1, −1) cancels every armed control. A hit control gets press (armed set before,
// pressed after) or release (both cleared); a control that is not hit but armed — its press
// began there — gets release(x, y, −1). Returns whether any control was hit.
// While a control holds the pointer capture, a press is swallowed, and the release of the
// capture's button or a cancel goes to that control wherever the pointer is and ends the
// capture; the rest of the tree then sees the release as usual (which cancels other armed
// controls). The window's cancel on leaving should wait while a capture is held.
bool dispatchButton(Control& control, int x, int y, bool isRelease, int button);

// A file drop at surface (x, y): the first control hit, children first, gets dropFiles.
bool dispatchDrop(Control& control, int x, int y, const FileDrop& drop);

// A pointer move: to the capturing control's drag while a capture is held (true), else the
// hover dispatch of `root`'s mouseMove.
bool dispatchMove(Control& root, int x, int y);

}  // namespace zk::ui
