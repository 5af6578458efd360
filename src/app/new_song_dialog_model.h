#pragma once
// The "Nowa piosenka" dialog without its window: the interplay of its two check boxes and its
// result bits.

namespace zk::app {

class NewSongDialogModel {
public:
    static constexpr int kClearTracks = 1;       // "Wyczyść ścieżki"
    static constexpr int kClearInstruments = 2;  // "Wyczyść instrumenty"

    bool clearTracks() const { return tracks_; }
    bool clearInstruments() const { return instruments_; }
    // A click on either box; clearing the instruments always clears the tracks too.
    void clickTracks();
    void clickInstruments();
    // OK's result (0 with neither ticked, as Cancel); Cancel and closing give 0.
    int accept() const { return (instruments_ ? kClearInstruments : 0) | (tracks_ ? kClearTracks : 0); }

private:
    bool tracks_ = true;
    bool instruments_ = true;
};

}  // namespace zk::app
