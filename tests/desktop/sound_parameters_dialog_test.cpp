/*
 * Checks the sound parameters dialog in two stages. The first tests build SoundParametersDialog on
 * a model, work its controls by object name without showing it modally, and look at the other
 * controls or, after OK, at the model. The later ones go through QtHost, which runs the dialog
 * modally and returns 1 or 0, and also sets the main window's status text. Throughout, the model
 * keeps its old values until OK is pressed. Its constructor takes synchronised, looped, fitted,
 * pitch in semitones, volume and spring, in that order.
 */
#include "desktop/sound_parameters_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include "desktop/main_window.h"
#include "desktop/qt_host.h"
#include "fake_window_client.h"
#include "qt_test_app.h"

namespace zk::desktop {
namespace {

using Model = keys::SoundParametersModel;

// Finds a control by its object name. EXPECT is used since ASSERT needs a function that returns
// void; a missing control is reported by name.
template <typename T>
T* child(QWidget& dialog, const char* name) {
    T* found = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_TRUE(found) << name;
    return found;
}

// Gathers the captions of buttons, boxes and groups, sorted so that the order in which the dialog
// creates them does not matter. Labels are not included.
QStringList texts(QWidget& dialog) {
    QStringList out;
    for (const QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) out << b->text();
    for (const QGroupBox* g : dialog.findChildren<QGroupBox*>()) out << g->title();
    out.sort();
    return out;
}

// A one-shot looped sound at its own pitch, full volume, spring button.
Model singleSound() { return Model(false, true, false, 0, 0, 1); }
// A synchronised, fitted sound a fifth down, at half volume, toggle button.
Model synchronisedSound() { return Model(true, false, true, -7, -602, 0); }

// Holds just the application, which must exist before a dialog is built.
class SoundParametersDialogTest : public ::testing::Test {
protected:
    QApplication& app_ = test::qtApp();
};

TEST_F(SoundParametersDialogTest, OpensWithItsControlsOnTheModel) {
    Model model = singleSound();
    SoundParametersDialog dialog(model);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Parametry dźwięku"));
    QStringList expected{QString::fromUtf8("Sposób odgrywania"), "Synchroniczny", "Pojedynczy",
                         QString::fromUtf8("Zapętlony"), "Dopasowany", QString::fromUtf8("Działanie przycisku"),
                         QString::fromUtf8("Przełącznik"), QString::fromUtf8("Sprężyna"),
                         QString::fromUtf8("Głośność"), QString::fromUtf8("Wysokość"), "OK", "Anuluj"};
    expected.sort();
    // Compares whole lists, so an extra or missing control fails as well as a wrong caption.
    EXPECT_EQ(texts(dialog), expected);

    EXPECT_TRUE(child<QRadioButton>(dialog, "single")->isChecked());
    EXPECT_FALSE(child<QRadioButton>(dialog, "synchronised")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(dialog, "looped")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(dialog, "looped")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(dialog, "fitted")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(dialog, "fitted")->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(dialog, "spring")->isChecked());
    EXPECT_FALSE(child<QRadioButton>(dialog, "toggle")->isChecked());

    auto* volume = child<QSlider>(dialog, "volume");
    EXPECT_EQ(volume->orientation(), Qt::Horizontal);
    EXPECT_EQ(volume->minimum(), 0);
    EXPECT_EQ(volume->maximum(), 20);
    EXPECT_EQ(volume->pageStep(), 10);
    EXPECT_EQ(volume->value(), 20);
    auto* pitch = child<QSlider>(dialog, "pitch");
    EXPECT_EQ(pitch->orientation(), Qt::Vertical);
    // One step is a semitone, and the range spans an octave down and an octave up, with the
    // unchanged pitch in the middle.
    EXPECT_EQ(pitch->maximum() - pitch->minimum(), 24);
    EXPECT_EQ(pitch->value(), 12);  // the middle
    // The text has a fixed width of four: a sign or blank, a space, and the note in two places.
    EXPECT_EQ(child<QLabel>(dialog, "note")->text(), "  c ");
}

// The dialog has to keep the user's own looped choice apart from the tick that a synchronised
// sound forces. This model is built with looped false, yet the box opens ticked and locked; the
// stored choice comes back on switching to one-shot.
TEST_F(SoundParametersDialogTest, SynchronisedWaveLocksLoopedAndOffersFitted) {
    Model model = synchronisedSound();
    SoundParametersDialog dialog(model);
    auto* synchronised = child<QRadioButton>(dialog, "synchronised");
    auto* single = child<QRadioButton>(dialog, "single");
    auto* looped = child<QCheckBox>(dialog, "looped");
    auto* fitted = child<QCheckBox>(dialog, "fitted");
    EXPECT_TRUE(synchronised->isChecked());
    EXPECT_TRUE(looped->isChecked());
    EXPECT_FALSE(looped->isEnabled());
    EXPECT_TRUE(fitted->isChecked());
    EXPECT_TRUE(fitted->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(dialog, "toggle")->isChecked());
    // A volume of -602 is half amplitude, so the slider stands at 10 of 20.
    EXPECT_EQ(child<QSlider>(dialog, "volume")->value(), 10);
    // Seven semitones below c is f: h, a#, a, g#, g, f#, f.
    EXPECT_EQ(child<QLabel>(dialog, "note")->text(), "- f ");

    // One-shot: the looped choice of a synchronised sound starts unticked.
    single->click();
    EXPECT_FALSE(looped->isChecked());
    EXPECT_TRUE(looped->isEnabled());
    EXPECT_FALSE(fitted->isEnabled());
    looped->click();
    EXPECT_TRUE(looped->isChecked());
    // Back to synchronised: looped is forced on and locked, fitted offered again as it was.
    synchronised->click();
    EXPECT_TRUE(looped->isChecked());
    EXPECT_FALSE(looped->isEnabled());
    EXPECT_TRUE(fitted->isEnabled());
    EXPECT_TRUE(fitted->isChecked());
    fitted->click();
    EXPECT_FALSE(fitted->isChecked());
    // And one-shot again remembers the looped tick.
    single->click();
    EXPECT_TRUE(looped->isChecked());
}

// The pitch is 12 less the steps from the top: 1 step gives +11, an h, and 13 steps give -1, the h
// below. Both ends and the middle are a c, told apart by the sign alone.
TEST_F(SoundParametersDialogTest, PitchSliderNamesTheNoteUpIsHigher) {
    Model model = singleSound();
    SoundParametersDialog dialog(model);
    auto* pitch = child<QSlider>(dialog, "pitch");
    auto* note = child<QLabel>(dialog, "note");
    struct Case {
        int fromTop;  // steps below the slider's top
        const char* text;
    };
    for (const Case c : {Case{0, "+ c "}, Case{1, "+ h "}, Case{11, "+ c#"}, Case{12, "  c "}, Case{13, "- h "},
                         Case{24, "- c "}}) {
        // Counts from maximum() so that the cases do not depend on the slider's lowest value.
        pitch->setValue(pitch->maximum() - c.fromTop);
        EXPECT_EQ(note->text(), c.text) << c.fromTop;
    }
    // The arrow key up raises the sound, as it raises the handle.
    pitch->setValue(pitch->maximum() - 12);
    pitch->setFocus();
    QTest::keyClick(pitch, Qt::Key_Up);
    EXPECT_EQ(note->text(), "+ c#");
}

// The synchronised, toggle and pitch choices all differ from the starting model, so finding them
// there after OK shows that they were written.
TEST_F(SoundParametersDialogTest, OkHandsTheChoicesToTheModel) {
    struct Case {
        int volumePosition;
        std::int32_t volume;
    };
    // The volumes follow 2000 * log10(position / 20), cut to a whole number: 10 gives -602 and 1
    // gives -2602. Position 0 has no logarithm and gives the floor of -10000.
    for (const Case c : {Case{10, -602}, Case{0, -10000}, Case{20, 0}, Case{1, -2602}}) {
        Model model = singleSound();
        SoundParametersDialog dialog(model);
        child<QSlider>(dialog, "volume")->setValue(c.volumePosition);
        auto* pitch = child<QSlider>(dialog, "pitch");
        pitch->setValue(pitch->maximum());
        child<QRadioButton>(dialog, "synchronised")->click();
        child<QRadioButton>(dialog, "toggle")->click();
        EXPECT_EQ(model.volume(), 0);  // nothing reaches the caller before OK
        child<QPushButton>(dialog, "ok")->click();
        // 1 is QDialog::Accepted.
        EXPECT_EQ(dialog.result(), 1);
        EXPECT_EQ(model.volume(), c.volume) << c.volumePosition;
        EXPECT_EQ(model.pitch(), 12);
        EXPECT_TRUE(model.synchronised());
        EXPECT_FALSE(model.spring());
    }
}

// As the dialog now runs through the host, a window is needed too; the host comes last so that it
// is destroyed before the window.
class SoundParametersHostTest : public ::testing::Test {
protected:
    SoundParametersHostTest() {
        host.setWindow(&window);
        window.show();
    }

    QApplication& app_ = test::qtApp();
    test::FakeWindowClient client;
    MainWindow window{&client};
    QtHost host;
};

// The same changes are made in all three rounds before the dialog is ended, so the rounds without
// OK show that edits are thrown away. "ok" and "cancel" serve as the buttons' object names as
// well.
TEST_F(SoundParametersHostTest, OkGivesOneAnulujAndEscapeGiveZeroAndLeaveTheModel) {
    for (const char* way : {"ok", "cancel", "escape"}) {
        Model model = synchronisedSound();
        test::whenModal([way] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            dialog->findChild<QRadioButton*>("single")->click();
            dialog->findChild<QSlider*>("volume")->setValue(0);
            if (QString(way) == "escape") QTest::keyClick(dialog, Qt::Key_Escape);
            else dialog->findChild<QPushButton*>(way)->click();
        });
        const bool ok = QString(way) == "ok";
        EXPECT_EQ(host.runSoundParameters(model), ok ? 1 : 0) << way;
        // The model starts synchronised and the action picks one-shot, so it ends up synchronised
        // only if the change was dropped. Likewise the volume stays at -602 unless OK turns slider
        // position 0 into -10000.
        EXPECT_EQ(model.synchronised(), !ok) << way;
        EXPECT_EQ(model.volume(), ok ? -10000 : -602) << way;
    }
}

// In the title the status follows the program's name without its final full stop, while
// statusText() keeps the sentence whole. An empty status brings back the bare name.
TEST_F(SoundParametersHostTest, StatusLineJoinsTheWindowTitle) {
    EXPECT_EQ(window.windowTitle(), "Zelkora");
    host.setStatusText("Brak urządzenia dźwiękowego: program działa bez dźwięku.");
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Zelkora — Brak urządzenia dźwiękowego: program działa bez dźwięku"));
    EXPECT_EQ(window.statusText(), QString::fromUtf8("Brak urządzenia dźwiękowego: program działa bez dźwięku."));
    host.setStatusText("");
    EXPECT_EQ(window.windowTitle(), "Zelkora");
}

}  // namespace
}  // namespace zk::desktop
