// zelkora: the desktop program. The App runs the start-up, the loop is Qt's, and the window
// services come from QtHost. The exit code is 0 in every case.

#include <clocale>
#include <memory>

#include <QApplication>
#include <QFile>
#include <QIcon>

#include "app/app.h"
#include "app/data_folder.h"
#include "desktop/main_window.h"
#include "desktop/qt_host.h"
#ifdef ZK_HAVE_OPENAL
#include "platform/openal/openal_sound_device.h"
#else
#include "platform/null/null_sound_device.h"
#endif

namespace {

zk::platform::SoundDeviceFactory soundDevices() {
#ifdef ZK_HAVE_OPENAL
    return [] { return zk::platform::openal::createOpenAlSoundDevice(); };
#else
    return [] { return zk::platform::createNullSoundDevice(); };
#endif
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // Qt takes the user's locale for the C library too; the program reads and writes its
    // numbers (skin script, dialogs' "%f", files) in the C format whatever the language.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Zelkora"));

    zk::desktop::QtHost host;
    zk::app::App app(host, host, soundDevices());
    zk::desktop::MainWindow window(&app);
    window.setWindowIcon(QIcon(QFile::decodeName(zk::app::resolveDataPath("data\\zelkora.png").c_str())));
    host.setWindow(&window);
    window.placeOnScreen();
    // Shown before the start-up, which paints the splash through the App while it loads.
    window.show();
    host.processEvents();

    if (app.construct() && !host.quitRequested()) {
        app.loadStartupSong();
        if (!host.quitRequested()) application.exec();
    }
    window.setClient(nullptr);
    app.shutdown();
    return 0;
}
