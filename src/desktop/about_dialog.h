#pragma once
// The about box of "Ustawienia": the program's name, version and credits; closes with OK.
// User-interface thread.

#include <QDialog>

namespace zk::desktop {

class AboutDialog : public QDialog {
public:
    explicit AboutDialog(QWidget* parent = nullptr);
    // The version shown ("0.1"), the project's own.
    static const char* version();
};

}  // namespace zk::desktop
