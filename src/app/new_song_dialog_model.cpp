/*
 * Keeps one rule between the two ticks: clearing the instruments never stands without clearing the
 * tracks.
 */
#include "app/new_song_dialog_model.h"

namespace zk::app {

void NewSongDialogModel::clickTracks() {
    tracks_ = !tracks_;
    if (!tracks_) instruments_ = false;
}

void NewSongDialogModel::clickInstruments() {
    instruments_ = !instruments_;
    if (instruments_) tracks_ = true;
}

}  // namespace zk::app
