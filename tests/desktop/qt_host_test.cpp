/*
 * Exercises QtHost, through which the program opens message boxes, menus, file dialogs and its own
 * dialogs, runs timers, posts calls to the user interface thread and quits. Many of these calls
 * block in an event loop of their own, so a test first queues an action with whenModal and then
 * makes the call; the action runs inside that loop, plays the user and must end the dialog for the
 * call to return. What it saw is copied into locals of the test and checked afterwards. Progress,
 * timers and posted calls do not block, and are checked directly or by running the event loop with
 * waitFor.
 */
#include "desktop/qt_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <QCheckBox>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "desktop/file_dialog_options.h"
#include "desktop/progress_dialog.h"
#include "fake_window_client.h"
#include "qt_test_app.h"

namespace zk::desktop {
namespace {

using test::whenModal;

class QtHostTest : public ::testing::Test {
protected:
    // The host must know its window before a test uses it: input blocking and pointer positions
    // both go through that window.
    QtHostTest() {
        host.setWindow(&window);
        window.show();
    }

    QApplication& app_ = test::qtApp();
    test::FakeWindowClient client;
    MainWindow window{&client};
    // Declared last, so it is destroyed first, while the window it was given still exists.
    QtHost host;
};

// Null both when no modal widget is open and when the open one is of another type, so the callers'
// ASSERT_TRUE covers either case.
template <typename T>
T* activeModal() {
    return qobject_cast<T*>(QApplication::activeModalWidget());
}

// Compares the whole text exactly and gives null when no button matches.
QPushButton* buttonWithText(QWidget* parent, const QString& text) {
    for (QPushButton* b : parent->findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// Dismissing the question with Escape has to count as No, so unsaved work is not lost by accident.
TEST_F(QtHostTest, YesNoQuestionAnswersByTheButtonClicked) {
    struct Case {
        const char* press;  // button text, or null for Escape
        int answer;
    };
    for (const Case c : {Case{"Tak", platform::kAnswerYes}, Case{"Nie", platform::kAnswerNo},
                         Case{nullptr, platform::kAnswerNo}}) {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        whenModal([&] {
            auto* box = activeModal<QMessageBox>();
            ASSERT_TRUE(box);
            // Read while the box is open; the test's own locals carry the values past the end of
            // the call.
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            if (c.press) buttonWithText(box, c.press)->click();
            else QTest::keyClick(box, Qt::Key_Escape);
        });
        const int answer = host.messageBox("Utracisz nie zapisane zmiany.\nJesteś pewien?", "Wyjdź z programu",
                                           platform::MessageButtons::YesNo, platform::MessageIcon::Question);
        EXPECT_EQ(answer, c.answer) << (c.press ? c.press : "Escape");
        EXPECT_EQ(title, QString::fromUtf8("Wyjdź z programu"));
        EXPECT_EQ(text, QString::fromUtf8("Utracisz nie zapisane zmiany.\nJesteś pewien?"));
        EXPECT_EQ(icon, QMessageBox::Question);
    }
}

// An error leaves no choice: OK must be the sole button.
TEST_F(QtHostTest, ErrorMessageHasACriticalIconAndOk) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool hasOk = false;
    whenModal([&] {
        auto* box = activeModal<QMessageBox>();
        ASSERT_TRUE(box);
        icon = box->icon();
        QPushButton* ok = buttonWithText(box, "OK");
        // Counting the buttons catches an extra one that a search for "OK" alone would miss.
        hasOk = ok && box->buttons().size() == 1;
        if (ok) ok->click();
    });
    EXPECT_EQ(host.messageBox("Nie udało się wczytać piosenki", "Zelkora", platform::MessageButtons::Ok,
                              platform::MessageIcon::Error),
              platform::kAnswerOk);
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_TRUE(hasOk);
}

// Zero means nothing was chosen. The separator has id 0 too, but cannot be picked, so the two do
// not clash.
TEST_F(QtHostTest, PopupMenuReturnsTheChosenIdOrZero) {
    // The two flags after the text are checked and enabled, in that order: the third item is
    // disabled, the last one ticked. The entry with empty text becomes the separator.
    const std::vector<platform::MenuItem> items = {
        {1, "Wczytaj", false, true}, {0, "", false, true}, {2, "Usuń", false, false}, {3, "Zapętlony", true, true}};
    for (const bool choose : {true, false}) {
        QStringList seen;
        whenModal([&] {
            // An open menu is a popup to Qt and not a modal widget, so activeModal would not find
            // it.
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_TRUE(menu);
            // Writes each entry as text, with "-" for a separator, "*" for ticked and "!" for
            // disabled, so one list comparison covers order, labels and states.
            for (const QAction* a : menu->actions())
                seen << (a->isSeparator() ? QString("-")
                                          : a->text() + (a->isChecked() ? "*" : "") + (a->isEnabled() ? "" : "!"));
            if (choose) {
                // Down twice passes over the separator and the disabled item.
                QTest::keyClick(menu, Qt::Key_Down);
                // The first Down selects "Wczytaj"; this one lands on "Zapętlony", whose id is 3.
                QTest::keyClick(menu, Qt::Key_Down);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                QTest::keyClick(menu, Qt::Key_Escape);
            }
        });
        EXPECT_EQ(host.popupMenu(items, 100, 50), choose ? 3 : 0);
        EXPECT_EQ(seen, QStringList({"Wczytaj", "-", QString::fromUtf8("Usuń!"), QString::fromUtf8("Zapętlony*")}));
    }
}

// The progress window is not modal, so openProgress returns and the caller's work can go on while
// it is shown. Keeping the user out of the main window is therefore the job of its input block,
// which lasts until closeProgress.
TEST_F(QtHostTest, ProgressWindowBlocksInputAndCancelsWhenCancellable) {
    int cancels = 0;
    host.openProgress("Wczytywanie piosenki", [&] { ++cancels; });
    ProgressDialog* progress = host.progressWindow();
    ASSERT_TRUE(progress);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_FALSE(progress->isModal());
    EXPECT_EQ(progress->windowTitle(), "Wczytywanie piosenki");
    EXPECT_TRUE(window.inputBlocked());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), window.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &press);
    EXPECT_TRUE(client.events.empty());

    // The position is held within 0 to 1000: 5000 shows as 1000 and -3 as 0.
    for (const auto& [set, shown] : {std::pair{250, 250}, {1000, 1000}, {5000, 1000}, {-3, 0}}) {
        host.setProgress(set);
        EXPECT_EQ(progress->position(), shown) << set;
    }
    host.setProgressTitle("Zapisywanie");
    EXPECT_EQ(progress->windowTitle(), "Zapisywanie");
    QTest::keyClick(progress, Qt::Key_Escape);  // only its owner closes it
    EXPECT_TRUE(progress->isVisible());
    QPushButton* cancel = buttonWithText(progress, "Cancel");
    ASSERT_TRUE(cancel);
    // Cancel calls the callback given to openProgress; taking the window away is still left to
    // closeProgress.
    cancel->click();
    EXPECT_EQ(cancels, 1);

    host.closeProgress();
    EXPECT_FALSE(host.progressWindow());
    EXPECT_FALSE(window.inputBlocked());
}

// A null callback means the work cannot be cancelled, so no button may be offered.
TEST_F(QtHostTest, ProgressWithoutCancelHasOnlyTheBar) {
    host.openProgress("Wczytywanie", nullptr);
    ASSERT_TRUE(host.progressWindow());
    EXPECT_TRUE(host.progressWindow()->findChildren<QPushButton*>().isEmpty());
    EXPECT_EQ(host.progressWindow()->findChild<QProgressBar*>()->maximum(), 1000);
    host.closeProgress();
    host.setProgress(500);  // without a window the flows carry on
}

// The worker is joined before this thread handles any events. A count of 0 at that point shows
// that posting merely queues the call, and the 50 calls then run while waitFor turns the loop.
TEST_F(QtHostTest, CallsPostedFromOtherThreadsRunOnTheUserInterfaceThread) {
    std::atomic<int> ran{0};
    std::thread::id where;
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i)
            host.postToUi([&] {
                where = std::this_thread::get_id();
                ++ran;
            });
    });
    worker.join();
    EXPECT_EQ(ran, 0);  // queued, not run by the poster
    EXPECT_TRUE(test::waitFor([&] { return ran == 50; }));
    EXPECT_EQ(where, std::this_thread::get_id());
}

// Covers stopping a timer from outside, from within its own callback and with an unknown id.
TEST_F(QtHostTest, TimersTickUntilStoppedAlsoFromTheirOwnTick) {
    int ticks = 0, selfStopped = 0;
    const int id = host.startTimer(5, [&] { ++ticks; });
    // Declared ahead of startTimer because the callback reads it by reference. Ticks come from the
    // event loop, so the id has been stored before the first one runs.
    int selfId = 0;
    selfId = host.startTimer(1, [&] {
        ++selfStopped;
        host.stopTimer(selfId);
    });
    EXPECT_TRUE(test::waitFor([&] { return ticks >= 3; }));
    host.stopTimer(id);
    const int stoppedAt = ticks;
    // Runs events for 40 ms, eight periods of the 5 ms timer, in which a timer that was not really
    // stopped would tick again.
    test::waitFor([] { return false; }, 40);
    EXPECT_EQ(ticks, stoppedAt);
    EXPECT_EQ(selfStopped, 1);
    host.stopTimer(12345);  // unknown: nothing
}

// The result is a set of bits, one for each box: both ticked give 1 | 2 = 3.
TEST_F(QtHostTest, NewSongDialogReturnsTheBitsOfOk) {
    app::NewSongDialogModel model;
    whenModal([] {
        QDialog* dialog = activeModal<QDialog>();
        ASSERT_TRUE(dialog);
        dialog->findChild<QCheckBox*>("clearTracks")->click();
        dialog->findChild<QCheckBox*>("clearInstruments")->click();
        dialog->findChild<QPushButton*>("ok")->click();
    });
    EXPECT_EQ(host.runNewSong(model), 3);
}

// The preferences come back as the return value; the start values are handed over inside the
// model.
TEST_F(QtHostTest, PreferencesComeBackFromTheModalDialog) {
    whenModal([] {
        QDialog* dialog = activeModal<QDialog>();
        ASSERT_TRUE(dialog);
        // Escape must not end this dialog. If it did, the visibility check would fail before the
        // settings are touched.
        QTest::keyClick(dialog, Qt::Key_Escape);  // ignored: the dialog stays
        ASSERT_TRUE(dialog->isVisible());
        dialog->findChild<QRadioButton*>("rate44100")->click();
        dialog->findChild<QCheckBox*>("useOptimisation")->click();
        dialog->findChild<QPushButton*>("ok")->click();
    });
    app::Preferences start;
    // Differs from the 0 expected at the end, so a value passed through unchanged would be
    // noticed.
    start.cpuType = 5;
    const app::Preferences out = host.runPreferences(app::PreferencesDialogModel(start));
    EXPECT_EQ(out.rateIndex, 3u);
    EXPECT_EQ(out.bits, 16u);
    EXPECT_EQ(out.cpuType, 0u);
}

// The name typed has no suffix, so the host adds the default one: "moja" becomes "moja.zks". The
// folder comes from the initial path, whose own file name is replaced.
TEST_F(QtHostTest, SaveDialogAddsTheDefaultSuffix) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList filters;
    whenModal([&] {
        auto* dialog = activeModal<QFileDialog>();
        ASSERT_TRUE(dialog);
        filters = dialog->nameFilters();
        dialog->selectFile("moja");
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const auto path = host.saveFileDialog("Zapisz piosenkę", {{"Zelkora Song file", "*.zks"}},
                                          (dir.path() + "/ZelkoraSong").toStdString(), "zks");
    ASSERT_TRUE(path);
    EXPECT_EQ(QString::fromStdString(*path), dir.path() + "/moja.zks");
    EXPECT_EQ(filters, QStringList({"Zelkora Song file (*.zks)"}));
}

// Cancelling gives an empty result, not an empty path, so callers can tell it from a choice.
TEST_F(QtHostTest, OpenDialogCancelledGivesNothing) {
    whenModal([] {
        auto* dialog = activeModal<QFileDialog>();
        ASSERT_TRUE(dialog);
        dialog->reject();
    });
    EXPECT_FALSE(host.openFileDialog("Wczytaj piosenkę", {{"Zelkora Song file", "*.zks"}}, ""));
}

// Checks the helpers behind the file dialogs without opening one. Patterns separated by semicolons
// become Qt's form, separated by spaces in brackets.
TEST_F(QtHostTest, FileDialogOptions) {
    EXPECT_EQ(nameFilters({{"Zelkora Song file", "*.zks"}, {"Pliki WAV", "*.wav; *.WAV"}}),
              QStringList({"Zelkora Song file (*.zks)", "Pliki WAV (*.wav *.WAV)"}));
    struct Case {
        const char* path;
        const char* suffix;
        const char* out;
    };
    // The suffix is added only to a file name without one: "song.wav" keeps its own, and the dot
    // in the folder "a.b" does not count. An empty default adds nothing.
    for (const Case c : {Case{"/tmp/song", "zks", "/tmp/song.zks"}, Case{"/tmp/song.zks", "zks", "/tmp/song.zks"},
                         Case{"/tmp/a.b/song", "zks", "/tmp/a.b/song.zks"}, Case{"/tmp/song.wav", "zks", "/tmp/song.wav"},
                         Case{"/tmp/song", "", "/tmp/song"}})
        EXPECT_EQ(withDefaultSuffix(c.path, c.suffix), c.out) << c.path;

    QTemporaryDir dir;
    QFileDialog dialog;
    // Uses Qt's own dialog, so the folder can be read back without a desktop's file chooser.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    applyInitialName(dialog, (dir.path() + "/Demo.zks").toStdString());
    EXPECT_EQ(dialog.directory().absolutePath(), dir.path());
}

TEST_F(QtHostTest, PointerPositionInSurfacePixels) {
    window.setScale(2);
    QCursor::setPos(window.mapToGlobal(QPoint(41, 81)));
    // Starts from values the call cannot give here, so outputs left unwritten would fail. At scale
    // 2 the pointer at 41, 81 gives 20, 40, rounded down.
    int x = -1, y = -1;
    host.pointerPosition(x, y);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 40);
}

// quit() ends the loop directly and does not close the window, so the client's close question is
// not triggered and the window stays visible.
TEST_F(QtHostTest, QuitEndsTheLoopWithoutAskingTheWindow) {
    EXPECT_FALSE(host.quitRequested());
    bool timedOut = false;
    // Fires once exec() is running; there is no loop to end before that.
    QTimer::singleShot(0, qApp, [&] { host.quit(); });
    QTimer::singleShot(2000, qApp, [&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(timedOut);
    EXPECT_TRUE(host.quitRequested());
    EXPECT_TRUE(window.isVisible());
    EXPECT_THAT(client.events, ::testing::Not(::testing::Contains("close?")));  // the question is not asked again
}

}  // namespace
}  // namespace zk::desktop
