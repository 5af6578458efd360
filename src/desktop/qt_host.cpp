/*
 * Carries out the program's requests to the window system with Qt: message and file dialogs,
 * menus, the progress window, timers and calls posted from other threads. Requests about the main
 * window go through window_, a QPointer that turns null when the window is destroyed, so each use
 * checks it first. Modal dialogs are built on the stack, run with exec() and read before they go
 * out of scope. openProgress() and closeProgress() form a pair: the main window's input stays
 * blocked between them.
 */
#include "desktop/qt_host.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include "desktop/file_dialog_options.h"
#include "desktop/new_song_dialog.h"
#include "desktop/preferences_dialog.h"
#include "desktop/progress_dialog.h"
#include "desktop/render_wav_dialog.h"
#include "desktop/sound_parameters_dialog.h"

namespace zk::desktop {
namespace {

// A string_view need not end in a zero byte, so the length is passed along.
QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

QMessageBox::Icon boxIcon(platform::MessageIcon icon) {
    switch (icon) {
        case platform::MessageIcon::Error: return QMessageBox::Critical;
        case platform::MessageIcon::Question: return QMessageBox::Question;
        case platform::MessageIcon::Information: return QMessageBox::Information;
        case platform::MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

QtHost::QtHost() = default;

// The timers go with timerOwner_.
QtHost::~QtHost() = default;

// The bytes go on as they are, still in cp1250, unlike the other texts here, which are decoded as
// UTF-8.
void QtHost::setTooltipText(std::string_view cp1250) {
    if (window_) window_->setTooltipText(std::string(cp1250));
}

void QtHost::setCursor(int cursor) {
    if (window_) window_->setCursorNumber(cursor);
}

void QtHost::invalidate(int left, int top, int right, int bottom) {
    if (window_) window_->invalidateSurface(left, top, right, bottom);
}

void QtHost::setPointerCapture(bool captured) {
    if (window_) window_->setPointerCapture(captured);
}

// Blocks until the user answers. In a Yes/No box Escape and closing count as "Nie", because that
// is the escape button; the box with OK alone has one possible answer.
int QtHost::messageBox(std::string_view text, std::string_view caption, platform::MessageButtons buttons,
                       platform::MessageIcon icon) {
    QMessageBox box(boxIcon(icon), fromUtf8(caption), fromUtf8(text), QMessageBox::NoButton, window_);
    if (buttons == platform::MessageButtons::YesNo) {
        QPushButton* yes = box.addButton(QStringLiteral("Tak"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("Nie"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes ? platform::kAnswerYes : platform::kAnswerNo;
    }
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
    return platform::kAnswerOk;
}

void QtHost::beep() { QApplication::beep(); }

// Common body of the open and save dialogs. Cancelling or an empty selection gives nullopt. The
// path comes back in the encoding Qt uses for file names, which openHelp() decodes the same way,
// so it should not be taken for UTF-8 on every platform.
std::optional<std::string> QtHost::runFileDialog(bool save, std::string_view caption,
                                                 const std::vector<platform::FileFilter>& filters,
                                                 std::string_view initialName, std::string_view defaultSuffix) {
    QFileDialog dialog(window_, fromUtf8(caption));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList names = nameFilters(filters);
    // With no filters given, the dialog keeps Qt's own default.
    if (!names.isEmpty()) dialog.setNameFilters(names);
    if (!defaultSuffix.empty()) dialog.setDefaultSuffix(fromUtf8(defaultSuffix));
    applyInitialName(dialog, initialName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // A platform dialog may skip the default suffix: add it here as well.
    const QString path = save ? withDefaultSuffix(dialog.selectedFiles().first(), defaultSuffix)
                              : dialog.selectedFiles().first();
    return QFile::encodeName(path).toStdString();
}

std::optional<std::string> QtHost::openFileDialog(std::string_view caption,
                                                  const std::vector<platform::FileFilter>& filters,
                                                  std::string_view initialName) {
    return runFileDialog(false, caption, filters, initialName, {});
}

std::optional<std::string> QtHost::saveFileDialog(std::string_view caption,
                                                  const std::vector<platform::FileFilter>& filters,
                                                  std::string_view initialName, std::string_view defaultSuffix) {
    return runFileDialog(true, caption, filters, initialName, defaultSuffix);
}

// Returns the chosen item's id, or 0 when the menu is dismissed, so an item that can be chosen
// needs an id other than 0.
int QtHost::popupMenu(const std::vector<platform::MenuItem>& items, int x, int y) {
    QMenu menu(window_);
    for (const platform::MenuItem& item : items) {
        // Id 0 together with an empty text stands for a separator; id 0 with a text still makes an
        // ordinary item.
        if (item.id == 0 && item.text.empty()) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromStdString(item.text));
        action->setData(item.id);
        // Only a checked item is made checkable, so an unchecked one is a plain entry.
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        action->setEnabled(item.enabled);
    }
    // x and y are surface coordinates and are mapped to the widget, then to the screen. Without a
    // window they are ignored and the menu opens at the pointer.
    const QPoint at = window_ ? window_->mapToGlobal(window_->widgetPoint(x, y)) : QCursor::pos();
    const QAction* chosen = menu.exec(at);
    return chosen ? chosen->data().toInt() : 0;
}

void QtHost::openProgress(std::string_view caption, std::function<void()> onCancel) {
    progress_ = std::make_unique<ProgressDialog>(fromUtf8(caption), std::move(onCancel), window_);
    if (window_) {
        // The progress window is modeless and would not keep the user out of the main window by
        // itself.
        window_->setInputBlocked(true);
        window_->setTooltipText({});
    }
    progress_->show();
}

// Pumping the event loop lets the bar repaint and a click on Cancel arrive while the work holds
// this thread. Timer ticks and posted calls may therefore run before this returns, and callers
// must be ready for that.
void QtHost::setProgress(int position) {
    if (progress_) progress_->setPosition(position);
    processEvents();
}

void QtHost::setProgressTitle(std::string_view caption) {
    if (progress_) progress_->setWindowTitle(fromUtf8(caption));
}

// Works with no progress window open too: the reset does nothing, and the main window is still
// unblocked and activated.
void QtHost::closeProgress() {
    progress_.reset();
    if (window_) {
        window_->setInputBlocked(false);
        window_->activateWindow();
    }
}

void QtHost::processEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

// The queued connection makes the call run later from the event loop of the application's thread,
// even when posted from that same thread, so it has not run yet when this returns.
void QtHost::postToUi(std::function<void()> call) {
    if (!QCoreApplication::instance()) return;  // the program is ending: nothing left to show it on
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
}

// Starts a repeating timer. Ids count up from 1 and stopping one does not free its number, so an
// old id cannot stop a newer timer.
int QtHost::startTimer(int intervalMs, std::function<void()> tick) {
    auto* timer = new QTimer(&timerOwner_);
    // A negative interval becomes 0, which makes the timer fire as often as the event loop gets
    // round to it.
    timer->setInterval(std::max(intervalMs, 0));
    QObject::connect(timer, &QTimer::timeout, timer, std::move(tick));
    const int id = nextTimer_++;
    timers_[id] = timer;
    timer->start();
    return id;
}

// An id that is unknown or already stopped is ignored, so stopping twice does no harm.
void QtHost::stopTimer(int id) {
    const auto it = timers_.find(id);
    if (it == timers_.end()) return;
    it->second->stop();
    // The tick that stops its own timer is still running inside the timer's signal.
    it->second->deleteLater();
    timers_.erase(it);
}

void QtHost::openHelp(const std::string& path) {
    const QString file = QFile::decodeName(QByteArray::fromStdString(path));
    if (!QFileInfo::exists(file)) {
        messageBox("Nie znaleziono pomocy programu:\n" + path, "Zelkora", platform::MessageButtons::Ok,
                   platform::MessageIcon::Error);
        return;
    }
    // The path is made absolute because a file URL carries no current directory to resolve a
    // relative one against.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
}

// Asks the window system for the keys held now; keyboardModifiers() would give the state as of the
// last event received.
bool QtHost::shiftHeld() { return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier; }

// Gives surface coordinates when there is a window and screen coordinates when there is none.
void QtHost::pointerPosition(int& x, int& y) {
    const QPoint p = window_ ? window_->pointerSurfacePosition() : QCursor::pos();
    x = p.x();
    y = p.y();
}

void QtHost::quit() {
    quitRequested_ = true;
    // exit, not quit: Qt's quit would first ask the main window to close, and that asks the
    // user. Before the loop runs this does nothing; the caller then sees quitRequested().
    QCoreApplication::exit(0);
}

void QtHost::setStatusText(std::string_view utf8) {
    if (window_) window_->setStatusText(fromUtf8(utf8));
}

app::Preferences QtHost::runPreferences(const app::PreferencesDialogModel& model) {
    PreferencesDialog dialog(model, window_);
    // The result code is not needed, since OK is the one way to end this dialog; its widgets still
    // exist when preferences() reads them.
    dialog.exec();
    return dialog.preferences();
}

int QtHost::runNewSong(app::NewSongDialogModel& model) {
    NewSongDialog dialog(model, window_);
    return dialog.exec();
}

int QtHost::runRenderDialog(const engine::RenderDialogModel& model, engine::RenderParameters& parameters) {
    RenderWavDialog dialog(model, parameters, window_);
    return dialog.exec();
}

int QtHost::runSoundParameters(keys::SoundParametersModel& model) {
    SoundParametersDialog dialog(model, window_);
    // Folds every result other than 1 into 0, so the caller sees just these two values.
    return dialog.exec() == 1 ? 1 : 0;
}

}  // namespace zk::desktop
