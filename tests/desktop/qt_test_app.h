#pragma once
// The one QApplication of the desktop tests, on the offscreen platform; and waiting helpers.

#include <functional>

#include <QApplication>

namespace zk::desktop::test {

// Creates it on first use (QT_QPA_PLATFORM=offscreen, C number format as the program runs).
QApplication& qtApp();

// Handles events until `done` holds or `timeoutMs` pass; returns `done`()'s last value.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 2000);

// Runs `action` as soon as the next modal loop (a dialog's exec) is running.
void whenModal(std::function<void()> action);

}  // namespace zk::desktop::test
