/*
 * Checks the values behind two dialogs and a progress bar without opening any window. Each test
 * builds a model, feeds it the choices or steps a user or a running job would make, and compares
 * what it reports. The preferences model turns a record into ticked controls and back, the
 * new-song model keeps its two ticks consistent, and the bar counts in thousandths.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/new_song_dialog_model.h"
#include "app/preferences_dialog_model.h"
#include "app/progress_bar_model.h"

namespace zk::app {
namespace {

using P = PreferencesDialogModel;

TEST(PreferencesDialog, OpensWithTheRecordAndReadsBackOk) {
    const Preferences defaults;
    EXPECT_EQ(defaults.sampleRate(), 22050u);
    EXPECT_EQ(defaults.bits, 16u);
    EXPECT_EQ(defaults.use3D, 0u);
    struct Case { Preferences in; int rate, bits; bool use3D; const char* text; };
    const Case cases[] = {
        {{2, 16, 0, 6}, P::kRate22050, P::kBits16, false, "Pentium II"},
        {{1, 8, 1, 8}, P::kRate11025, P::kBits8, true, "AMD 3D Now!"},
        {{3, 16, 0, 0}, P::kRate44100, P::kBits16, false, "Nie rozpoznany"},
    };
    for (const Case& c : cases) {
        const P dialog(c.in);
        EXPECT_EQ(dialog.checkedRate(), c.rate);
        EXPECT_EQ(dialog.checkedBits(), c.bits);
        EXPECT_EQ(dialog.use3DChecked(), c.use3D);
        EXPECT_TRUE(dialog.optimisationChecked());
        EXPECT_EQ(std::string(dialog.processorText()), c.text);
    }
    const P dialog({2, 16, 0, 6});
    Preferences out = dialog.accept(true, P::kRate44100, P::kBits8, true);
    EXPECT_EQ(out.rateIndex, 3u);
    EXPECT_EQ(out.sampleRate(), 44100u);
    EXPECT_EQ(out.bits, 8u);
    EXPECT_EQ(out.use3D, 1u);
    // The processor type is no argument of accept; it comes from the record the dialog was opened
    // with.
    EXPECT_EQ(out.cpuType, 6u);
    // Unticking "Używaj optymalizacji" gives type 0 whatever the processor.
    EXPECT_EQ(dialog.accept(false, P::kRate22050, P::kBits16, false).cpuType, 0u);
}

TEST(NewSongDialog, ClearingInstrumentsAlwaysClearsTracks) {
    NewSongDialogModel d;
    EXPECT_EQ(d.accept(), 3);  // both ticked when it opens
    d.clickTracks();           // unticking the tracks unticks the instruments
    EXPECT_FALSE(d.clearTracks());
    EXPECT_FALSE(d.clearInstruments());
    EXPECT_EQ(d.accept(), 0);  // as Cancel: nothing is cleared
    d.clickInstruments();      // ticking the instruments ticks both
    EXPECT_EQ(d.accept(), 3);
    // Unticking the instruments leaves the tracks ticked; the two are tied in one direction, so
    // that instruments are not cleared while tracks are kept.
    d.clickInstruments();
    EXPECT_EQ(d.accept(), NewSongDialogModel::kClearTracks);
}

TEST(ProgressBar, ItemsAndTheShareOfTheItemInProgress) {
    ProgressBarModel bar;
    bar.begin(4);
    // Four items get 250 each, so half of the first is 125. The call does not finish the item: the
    // next step gives 250.
    EXPECT_EQ(bar.stepFraction(0.5), 125);
    int steps[4];
    for (int& s : steps) s = bar.step();
    EXPECT_EQ(steps[0], 250);
    EXPECT_EQ(steps[1], 500);
    EXPECT_EQ(steps[2], 750);
    EXPECT_EQ(steps[3], 1000);
    bar.begin(3);
    EXPECT_EQ(bar.step(), 333);
    // Both parts are cut to whole numbers before they are added: 333 for the finished item and 166
    // for half of the next, giving 499 and not 500.
    EXPECT_EQ(bar.stepFraction(0.5), 333 + 166);
    EXPECT_EQ(bar.fraction(0.4567), 456);
    // With no items there is nothing to divide by, and a step reports 0.
    bar.begin(0);
    EXPECT_EQ(bar.step(), 0);
}

}  // namespace
}  // namespace zk::app
