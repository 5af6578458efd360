#pragma once
// The program's own dialogs, as the desktop shows them: each is run modally over the main window
// on the state of its model and returns what the model's OK gives. User-interface thread.

#include "app/new_song_dialog_model.h"
#include "app/preferences_dialog_model.h"
#include "engine/render_dialog.h"
#include "keys/sound_parameters_model.h"

namespace zk::app {

class DialogHost {
public:
    virtual ~DialogHost() = default;
    // "Ustawienia" (no cancel, no close box; "&O autorach" opens the about box). Returns the
    // accepted record.
    virtual Preferences runPreferences(const PreferencesDialogModel& model) = 0;
    // "Nowa piosenka": the result bits, 0 when cancelled.
    virtual int runNewSong(NewSongDialogModel& model) = 0;
    // "Zapisz jako plik WAV": 1 with `parameters` updated, or 0.
    virtual int runRenderDialog(const engine::RenderDialogModel& model, engine::RenderParameters& parameters) = 0;
    // "Parametry dźwięku": 1 for OK with the model holding the choices, 0 when cancelled (the
    // default, for hosts without the dialog).
    virtual int runSoundParameters(keys::SoundParametersModel& model) { return 0; }
};

}  // namespace zk::app
