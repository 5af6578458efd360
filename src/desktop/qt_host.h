#pragma once
// The program's window-system services on Qt Widgets: the Host the controls and commands call,
// and the DialogHost that shows the program's dialogs over the main window. User-interface
// thread, except postToUi (any thread).

#include <map>
#include <memory>

#include <QObject>
#include <QPointer>

#include "app/dialog_host.h"
#include "desktop/main_window.h"
#include "platform/host.h"

class QTimer;

namespace zk::desktop {

class ProgressDialog;

class QtHost final : public platform::Host, public app::DialogHost {
public:
    QtHost();
    ~QtHost() override;
    QtHost(const QtHost&) = delete;
    QtHost& operator=(const QtHost&) = delete;

    // The main window the services act on (may be null: then they act on no window).
    void setWindow(MainWindow* window) { window_ = window; }
    MainWindow* window() const { return window_; }
    // Whether quit() was called: a quit asked for before the event loop runs skips the loop.
    bool quitRequested() const { return quitRequested_; }
    // The open progress window, or null.
    ProgressDialog* progressWindow() const { return progress_.get(); }

    // --- platform::Host ---
    void setTooltipText(std::string_view cp1250) override;
    void setCursor(int cursor) override;
    void invalidate(int left, int top, int right, int bottom) override;
    void setPointerCapture(bool captured) override;
    int messageBox(std::string_view text, std::string_view caption, platform::MessageButtons buttons,
                   platform::MessageIcon icon) override;
    void beep() override;
    std::optional<std::string> openFileDialog(std::string_view caption, const std::vector<platform::FileFilter>& filters,
                                              std::string_view initialName) override;
    std::optional<std::string> saveFileDialog(std::string_view caption, const std::vector<platform::FileFilter>& filters,
                                              std::string_view initialName, std::string_view defaultSuffix) override;
    int popupMenu(const std::vector<platform::MenuItem>& items, int x, int y) override;
    void openProgress(std::string_view caption, std::function<void()> onCancel) override;
    void setProgress(int position) override;
    void setProgressTitle(std::string_view caption) override;
    void closeProgress() override;
    void processEvents() override;
    void postToUi(std::function<void()> call) override;
    int startTimer(int intervalMs, std::function<void()> tick) override;
    void stopTimer(int id) override;
    void openHelp(const std::string& path) override;
    bool shiftHeld() override;
    void pointerPosition(int& x, int& y) override;
    void quit() override;
    void setStatusText(std::string_view utf8) override;

    // --- app::DialogHost ---
    app::Preferences runPreferences(const app::PreferencesDialogModel& model) override;
    int runNewSong(app::NewSongDialogModel& model) override;
    int runRenderDialog(const engine::RenderDialogModel& model, engine::RenderParameters& parameters) override;
    int runSoundParameters(keys::SoundParametersModel& model) override;

private:
    std::optional<std::string> runFileDialog(bool save, std::string_view caption,
                                             const std::vector<platform::FileFilter>& filters,
                                             std::string_view initialName, std::string_view defaultSuffix);

    QPointer<MainWindow> window_;
    std::unique_ptr<ProgressDialog> progress_;
    QObject timerOwner_;
    std::map<int, QTimer*> timers_;
    int nextTimer_ = 1;
    bool quitRequested_ = false;
};

}  // namespace zk::desktop
