/*
 * Builds the real dialogs, works their controls by object name and compares captions, check marks
 * and results with the model or record each was opened on. The fixture holds the application
 * object that Qt requires before any widget exists. No test calls exec(): clicks and sent events
 * are handled before the call returns, so the outcome can be read on the next line. Captions are
 * compared as sorted lists, which makes an extra or missing one fail but leaves the layout free.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "desktop/about_dialog.h"
#include "desktop/new_song_dialog.h"
#include "desktop/preferences_dialog.h"
#include "desktop/render_wav_dialog.h"
#include "qt_test_app.h"

namespace zk::desktop {
namespace {

// The object names are a contract with the dialogs: a control must match both the name and the
// type T, at any depth. A miss is recorded as a failure and gives null, so a renamed control has
// to be renamed here as well.
template <typename T>
T* child(QWidget& dialog, const char* name) {
    T* found = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_TRUE(found) << name;
    return found;
}

// Check boxes, radio buttons and push buttons are all QAbstractButtons, so one search finds them.
// Repeated captions stay in the list, so a doubled control is noticed. Text in line edits is not
// collected.
QStringList texts(QWidget& dialog) {
    QStringList out;
    for (const QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) out << b->text();
    for (const QGroupBox* g : dialog.findChildren<QGroupBox*>()) out << g->title();
    for (const QLabel* l : dialog.findChildren<QLabel*>()) out << l->text();
    out.sort();
    return out;
}

// Takes a copy so that a literal list can be passed, and sorts it the same way as texts() does,
// which the comparison depends on.
QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

// The rate is an index, not a frequency: the tests below pair 1 with 11025 Hz, 2 with 22050 Hz and
// 3 with 44100 Hz. The bits are the plain number 8 or 16.
app::Preferences preferences(std::uint32_t rateIndex, std::uint32_t bits, std::uint32_t use3D, std::uint32_t cpu) {
    app::Preferences p;
    p.rateIndex = rateIndex;
    p.bits = bits;
    p.use3D = use3D;
    p.cpuType = cpu;
    return p;
}

class DialogViewTest : public ::testing::Test {
protected:
    // Fetched while the fixture is constructed, thus before a test body creates its first widget.
    QApplication& app_ = test::qtApp();
};

TEST_F(DialogViewTest, PreferencesHasExactlyItsControlsAndNoWayOutButOk) {
    const app::PreferencesDialogModel model(app::Preferences{});
    PreferencesDialog dialog(model);
    EXPECT_EQ(dialog.windowTitle(), "Ustawienia");
    // The complete set of captions; adding a control to the dialog means adding its text here.
    EXPECT_EQ(texts(dialog), sorted({QString::fromUtf8("Używaj dźwięku 3D"), QString::fromUtf8("Przechowuj dźwięki jako"),
                                     "8 bit", "16 bit", "11025 Hz", "22050 Hz", "44100 Hz", "Procesor",
                                     "Nie rozpoznany", QString::fromUtf8("Używaj optymalizacji"), "&O autorach", "OK"}));
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    // The start state: 22050 Hz, 16 bits, no 3D, optimisation ticked.
    EXPECT_TRUE(child<QRadioButton>(dialog, "rate22050")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(dialog, "bits16")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(dialog, "use3D")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(dialog, "useOptimisation")->isChecked());

    // Shown first, because the visibility checks below would mean nothing on a dialog that was
    // never open.
    dialog.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape would normally reject a QDialog. close() returns false when the dialog refuses the
    // close event, so both ways out are tried before OK.
    QApplication::sendEvent(&dialog, &escape);
    EXPECT_FALSE(dialog.close());
    EXPECT_TRUE(dialog.isVisible());
    child<QPushButton>(dialog, "ok")->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(DialogViewTest, PreferencesReadBackTheControls) {
    struct Case {
        const char* rate;
        const char* bits;
        bool use3D;
        bool optimisation;
        std::uint32_t rateIndex, bitsOut, use3DOut, cpuOut;
    };
    // Each row gives the controls to set and then the record expected back. The processor type
    // starts as 6, so a ticked optimisation box returns 6 and an unticked one 0.
    const Case cases[] = {
        {"rate11025", "bits8", true, true, 1, 8, 1, 6},
        {"rate44100", "bits16", false, true, 3, 16, 0, 6},
        {"rate22050", "bits8", false, false, 2, 8, 0, 0},  // unticked optimisation: type 0
    };
    for (const Case& c : cases) {
        const app::PreferencesDialogModel model(preferences(2, 16, 0, 6));
        PreferencesDialog dialog(model);
        EXPECT_EQ(child<QLabel>(dialog, "processorText")->text(), "Pentium II");
        // The rate is clicked before the bits, so if the two groups shared one exclusive choice,
        // the second click would clear the rate.
        child<QRadioButton>(dialog, c.rate)->click();
        child<QRadioButton>(dialog, c.bits)->click();
        // Sets the state outright, where a click would depend on how the box started.
        child<QCheckBox>(dialog, "use3D")->setChecked(c.use3D);
        child<QCheckBox>(dialog, "useOptimisation")->setChecked(c.optimisation);
        // The two choices of the storage box do not exclude each other.
        EXPECT_TRUE(child<QRadioButton>(dialog, c.rate)->isChecked()) << c.rate;
        const app::Preferences out = dialog.preferences();
        EXPECT_EQ(out.rateIndex, c.rateIndex) << c.rate;
        EXPECT_EQ(out.bits, c.bitsOut) << c.bits;
        EXPECT_EQ(out.use3D, c.use3DOut);
        EXPECT_EQ(out.cpuType, c.cpuOut);
    }
}

TEST_F(DialogViewTest, PreferencesOpenOnTheRecordGiven) {
    // The rate, bits and 3D values differ from the start state tested above, so a dialog that
    // ignored its record would fail.
    const app::PreferencesDialogModel model(preferences(3, 8, 1, 8));
    PreferencesDialog dialog(model);
    EXPECT_TRUE(child<QRadioButton>(dialog, "rate44100")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(dialog, "bits8")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(dialog, "use3D")->isChecked());
    EXPECT_EQ(child<QLabel>(dialog, "processorText")->text(), "AMD 3D Now!");
}

TEST_F(DialogViewTest, AboutBoxNamesTheProgramItsVersionAndCredits) {
    AboutDialog about;
    const QStringList all = texts(about);
    EXPECT_TRUE(all.contains("Zelkora"));
    EXPECT_TRUE(all.contains(QString::fromUtf8("Zelkora — program do tworzenia muzyki")));
    // The label is built from version() itself and would agree even with an empty one, which is
    // why the last check is needed.
    EXPECT_TRUE(all.contains(QString("Wersja ") + AboutDialog::version()));
    EXPECT_TRUE(all.contains("OK"));
    const QString libraries = child<QLabel>(about, "libraries")->text();
    for (const char* name : {"Qt", "OpenAL Soft", "FFTW", "RtMidi"}) EXPECT_TRUE(libraries.contains(name)) << name;
    EXPECT_STRNE(AboutDialog::version(), "");
}

TEST_F(DialogViewTest, NewSongBoxesFollowTheModelAndOkGivesItsBits) {
    app::NewSongDialogModel model;
    NewSongDialog dialog(model);
    EXPECT_EQ(dialog.windowTitle(), "Nowa piosenka");
    EXPECT_EQ(texts(dialog), sorted({QString::fromUtf8("Wyczyść ścieżki"), QString::fromUtf8("Wyczyść instrumenty"), "OK",
                                     "Anuluj"}));
    auto* tracks = child<QCheckBox>(dialog, "clearTracks");
    auto* instruments = child<QCheckBox>(dialog, "clearInstruments");
    EXPECT_TRUE(tracks->isChecked());
    EXPECT_TRUE(instruments->isChecked());
    // The link works one way at a time: instruments cannot stay ticked without tracks, but tracks
    // can stay ticked alone. The clicks go from both to none, to both, to tracks only.
    tracks->click();  // unticking the tracks unticks the instruments
    EXPECT_FALSE(tracks->isChecked());
    EXPECT_FALSE(instruments->isChecked());
    instruments->click();  // ticking the instruments ticks both
    EXPECT_TRUE(tracks->isChecked());
    EXPECT_TRUE(instruments->isChecked());
    instruments->click();
    EXPECT_TRUE(tracks->isChecked());
    EXPECT_FALSE(instruments->isChecked());
    child<QPushButton>(dialog, "ok")->click();
    // The dialog's result carries the chosen bits rather than QDialog::Accepted.
    EXPECT_EQ(dialog.result(), app::NewSongDialogModel::kClearTracks);
}

TEST_F(DialogViewTest, NewSongCancelAndEmptyOkGiveZero) {
    // Cancel is pressed with both boxes still ticked, so its 0 owes nothing to them. For OK,
    // unticking the tracks also clears the instruments, which leaves no bits to return.
    for (const bool cancel : {true, false}) {
        app::NewSongDialogModel model;
        NewSongDialog dialog(model);
        dialog.show();
        if (!cancel) child<QCheckBox>(dialog, "clearTracks")->click();
        child<QPushButton>(dialog, cancel ? "cancel" : "ok")->click();
        EXPECT_EQ(dialog.result(), 0) << cancel;
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST_F(DialogViewTest, RenderDialogOpensOnTheRecord) {
    engine::RenderParameters parameters;
    parameters.rateChoice = 2;
    parameters.stereo = 1;
    parameters.lengthSeconds = 12.5;
    const engine::RenderDialogModel model(parameters);
    RenderWavDialog dialog(model, parameters);
    EXPECT_EQ(dialog.windowTitle(), "Zapisz jako plik WAV");
    EXPECT_EQ(texts(dialog), sorted({QString::fromUtf8("Częstotliwość"), "11025 Hz", "22050 Hz", "44100 Hz", "Stereo",
                                     "OK", "Anuluj", "sek."}));
    // The length is shown with three decimals, so 12.5 reads "12.500".
    EXPECT_EQ(child<QLineEdit>(dialog, "length")->text(), "12.500");
    EXPECT_TRUE(child<QRadioButton>(dialog, "rate22050")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(dialog, "stereo")->isChecked());
}

TEST_F(DialogViewTest, RenderDialogOkRules) {
    struct Case {
        const char* length;
        const char* rate;  // clicked, or null
        bool stereo;
        int result;
        std::uint32_t rateChoice, stereoOut;
        double seconds;
    };
    // Accepted rows return 1 and change the record. Refused rows return 0 and must leave 3, 1 and
    // 60.0 as set below.
    const Case cases[] = {
        {"3.25", "rate11025", false, 1, 1, 0, 3.25},
        {"  7", nullptr, true, 1, 3, 1, 7.0},  // no click: the choice stays
        {"abc", "rate22050", false, 0, 3, 1, 60.0},  // not a number: as cancelled, record untouched
        {"0", "rate22050", false, 0, 3, 1, 60.0},
        {"-2", nullptr, false, 0, 3, 1, 60.0},
    };
    for (const Case& c : cases) {
        engine::RenderParameters parameters;
        parameters.rateChoice = 3;
        parameters.stereo = 1;
        parameters.lengthSeconds = 60.0;
        const engine::RenderDialogModel model(parameters);
        RenderWavDialog dialog(model, parameters);
        child<QLineEdit>(dialog, "length")->setText(c.length);
        if (c.rate) child<QRadioButton>(dialog, c.rate)->click();
        // The refused rows untick stereo while the record holds 1, so a record written before the
        // length was checked would show.
        child<QCheckBox>(dialog, "stereo")->setChecked(c.stereo);
        child<QPushButton>(dialog, "ok")->click();
        EXPECT_EQ(dialog.result(), c.result) << c.length;
        EXPECT_EQ(parameters.rateChoice, c.rateChoice) << c.length;
        EXPECT_EQ(parameters.stereo, c.stereoOut) << c.length;
        EXPECT_DOUBLE_EQ(parameters.lengthSeconds, c.seconds) << c.length;
    }
}

TEST_F(DialogViewTest, RenderDialogCancelLeavesTheRecord) {
    engine::RenderParameters parameters;
    const engine::RenderDialogModel model(parameters);
    RenderWavDialog dialog(model, parameters);
    // A valid length, so only Cancel can keep the 5 out of the record, whose length starts at 0.
    child<QLineEdit>(dialog, "length")->setText("5");
    child<QPushButton>(dialog, "cancel")->click();
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_DOUBLE_EQ(parameters.lengthSeconds, 0.0);
}

}  // namespace
}  // namespace zk::desktop
