#include "qt_test_app.h"

#include <clocale>
#include <cstdlib>

#include <QElapsedTimer>
#include <QTimer>

namespace zk::desktop::test {

QApplication& qtApp() {
    static int argc = 1;
    static char name[] = "test_desktop";
    static char* argv[] = {name, nullptr};
    // Never destroyed: widgets of failed tests may outlive any orderly end.
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        auto* a = new QApplication(argc, argv);
        std::setlocale(LC_NUMERIC, "C");
        return a;
    }();
    return *app;
}

bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void whenModal(std::function<void()> action) {
    // A zero-delay timer fires only once the dialog's own event loop is running.
    QTimer::singleShot(0, qApp, std::move(action));
}

}  // namespace zk::desktop::test

// Under LeakSanitizer: fontconfig, which Qt's font database opens, keeps a cache it never frees.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
