/*
 * Shows the rows of the sample list and turns clicks, hovers and dropped files into calls on
 * LivePlay. The row and the current track together pick the key record, which gives the name, and
 * the engine channel, which gives the colour and is switched from the menu. A press first selects
 * the row through LivePlay; the preview and the context menu follow only while the song is
 * stopped. The menu blocks until it is answered, so its choice is carried out before pressRow
 * returns.
 */
#include "keys/sample_list.h"

#include <mutex>

#include "keys/live_play.h"
#include "keys/sound_parameters_model.h"
#include "ui/control_owner.h"
#include "ui/cp1250.h"

namespace zk::keys {
namespace {

const std::vector<platform::FileFilter> kWaveFilter = {{"Plik Wave", "*.wav"}};

}  // namespace

std::string SampleList::rowText(int index) const {
    if (index < 0 || index >= kKeys) return {};
    return ui::toCp1250(play_.currentRecord(index).name);
}

// Channels are numbered track by track: with 16 keys, row 5 of track 2 is channel 37. A disabled
// channel darkens the row's colour instead of replacing it, so selection and switching can be read
// together.
void SampleList::rowColour(int index, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) const {
    const int channel = play_.state().currentTrack * kKeys + index;
    const bool enabled = play_.engine().isChannelEnabled(channel);
    if (index == selected_) {
        red = green = blue = enabled ? 255 : 170;
    } else if (enabled) {
        red = 240, green = 208, blue = 127;
    } else {
        red = 120, green = 104, blue = 63;
    }
}

void SampleList::hover(int, int, int row) {
    if (!owner()) return;
    owner()->setTooltipText(row >= 0 && row < kKeys ? ui::toCp1250(play_.currentRecord(row).name) : std::string());
    owner()->setCursor(platform::kCursorArrow);
}

void SampleList::acceptFile(int row, const std::string& path) { play_.loadSound(row, path); }

void SampleList::pressRow(int row, int button) {
    if (row < 0 || row >= kKeys) return;
    // Must be read before selectKey, which moves the selection to this row and would make every
    // click look like a second one.
    const bool wasSelected = selected_ == row;
    play_.selectKey(row);
    play_.services().redrawLanes(row);
    play_.services().repaintPanel3D();
    if (play_.state().songRunning) {
        play_.queueLane(row);
        return;
    }
    if (button == 0) {
        const KeyRecord& r = play_.currentRecord(row);
        // The first left click only selects; a click on the row that was already selected plays
        // its sound.
        if (!wasSelected || !r.hasSound()) return;
        play_.services().stopAll();
        play_.engine().triggerChannel(r.waveSlot, r.waveSlot);
        return;
    }
    contextMenu(row);
}

void SampleList::contextMenu(int row) {
    engine::SoundEngine& e = play_.engine();
    const int track = play_.state().currentTrack;
    const int channel = track * kKeys + row;
    KeyRecord& r = play_.record(row, track);
    const bool has = r.hasSound();
    const bool enabled = e.isChannelEnabled(channel);
    // Menu texts are UTF-8, so the name goes in as stored, while rowText and hover convert it to
    // Windows-1250. Without a sound only the load entry can be chosen, and the channel entry is
    // ticked whatever the channel's state.
    std::vector<platform::MenuItem> items = {
        {kMenuLoad, "Wczytaj dźwięk...", false, true},
        {kMenuRemove, has ? "Usuń dźwięk '" + r.name + "'" : "Usuń dźwięk", false, has},
        {kMenuClearTrack, "Wyczyść ścieżkę", false, has},
        {kMenuParameters, "Parametry...", false, has},
        {0, "", false, true},
        {kMenuEnabled, "Włączony", has ? enabled : true, has},
        {kMenuOnlyThis, "Włącz tylko ten kanał", false, has},
        {kMenuAllChannels, "Włącz wszystkie kanały", false, has},
    };
    platform::Host& host = play_.host();
    int px = -1, py = -1;
    host.pointerPosition(px, py);
    switch (host.popupMenu(items, px, py)) {
        case kMenuLoad:
            if (const auto path = host.openFileDialog("Wczytaj dźwięk", kWaveFilter, "")) acceptFile(row, *path);
            break;
        case kMenuRemove:
            play_.removeSound(row, track);
            repaint();
            play_.key(row).repaint();
            break;
        case kMenuClearTrack:
            play_.clearChannelEvents(channel);
            play_.services().redrawLanes(-1);
            break;
        case kMenuParameters:
            // The dialog edits a model holding copies of the settings, so the wave and record stay
            // untouched unless it returns 1.
            if (engine::SlotWave* w = e.wave(r.waveSlot)) {
                auto model = SoundParametersModel::of(*w, e.channelVolume(channel), r.spring);
                if (play_.services().runSoundParameters(model) == 1) {
                    applySoundParameters(model, e, channel, *w, r, host);
                    play_.services().redrawLanes(-1);
                }
            }
            break;
        case kMenuEnabled:
            enabled ? e.disableChannel(channel) : e.enableChannel(channel);
            repaint();
            play_.services().redrawLanes(row);
            break;
        case kMenuOnlyThis:
            // Runs over the engine's whole channel range, so channels of other tracks are switched
            // off too, not just the other rows of this one.
            for (int c = 0; c < engine::kMaxChannels; ++c) c == channel ? e.enableChannel(c) : e.disableChannel(c);
            repaint();
            play_.services().redrawLanes(-1);
            break;
        case kMenuAllChannels:
            for (int c = 0; c < engine::kMaxChannels; ++c) e.enableChannel(c);
            repaint();
            play_.services().redrawLanes(-1);
            break;
        default:
            break;
    }
}

}  // namespace zk::keys
