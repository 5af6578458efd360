#pragma once
// Where every element sits, in surface pixels. The values marked "fixed" are the program's
// own geometry (its code draws and hit-tests there); the rest is this skin's layout.

#include <QRect>

namespace zk::skin::layout {

inline constexpr int kWidth = 640;
inline constexpr int kHeight = 480;

// --- Main panel ---------------------------------------------------------------------------
// Sample list: a Panel with text at (x + 14, y + 18 + 19 k) (fixed insets). Its position sits 4
// pixels above the surface so that row k's text lines up with Track Editor lane k (y 10 + 19 k).
inline constexpr int kListX = 0, kListY = -4;
inline constexpr QRect kList(1, 2, 90, 320);
inline constexpr int kRowPitch = 19;  // fixed

// Track Editor group, open at y 0 (fixed x 92, lanes from x 107, 418 wide, 16 lanes of 19 px
// from y 10). Its height is the distance the Track Editor button moves (fixed 324).
inline constexpr QRect kEditor(92, 0, 448, 324);
inline constexpr int kLaneX = 107, kLaneY = 10, kLaneW = 418, kLanes = 16;
inline constexpr QRect kEditorScrollLeft(107, 314, 12, 10);
inline constexpr QRect kEditorScrollBar(121, 314, 390, 10);
inline constexpr QRect kEditorScrollRight(513, 314, 12, 10);
// The button at the top edge; it hangs below the open editor, 324 pixels lower.
inline constexpr QRect kEditorButton(278, 0, 76, 14);
inline constexpr int kEditorButtonTravel = 324;  // fixed

// The sound pads, 4 × 4 under the Track Editor's area.
inline constexpr int kPadX = 106, kPadY = 22, kPadW = 96, kPadH = 66, kPadPitchX = 108, kPadPitchY = 76;
inline constexpr QRect pad(int k) { return {kPadX + (k % 4) * kPadPitchX, kPadY + (k / 4) * kPadPitchY, kPadW, kPadH}; }

// Right column.
inline constexpr QRect kLcdWindow(548, 12, 84, 32);
inline constexpr int kLcdX = 563, kLcdY = 18;           // digits at x offsets 0, 11, 31, 42 (fixed)
inline constexpr int kDigitW = 11, kDigitH = 20;
inline constexpr int kDigitOffsets[4] = {0, 11, 31, 42};  // fixed
inline constexpr QRect kPlay(544, 52, 92, 34);
inline constexpr QRect kPause(544, 92, 44, 24);  // element "Stop": pauses the song
inline constexpr QRect kNew(592, 92, 44, 24);    // element "Pause": new song
inline constexpr QRect kLoad(544, 120, 44, 24);
inline constexpr QRect kSave(592, 120, 44, 24);
inline constexpr int kTrackLabelY = 152;
inline constexpr QRect track(int t) { return {544 + 24 * t, 163, 20, 22}; }
inline constexpr int kModulesLabelY = 194;
inline constexpr QRect kDrums(544, 205, 92, 24);
inline constexpr QRect kWave(544, 232, 92, 24);
inline constexpr QRect kSolo(544, 259, 92, 24);
inline constexpr int kReverbLabelY = 290;
inline constexpr QRect kEax(544, 299, 92, 21);

// Bottom strip.
inline constexpr QRect kMeterWindowLeft(6, 340, 147, 80);
inline constexpr QRect kMeterWindowRight(487, 340, 147, 80);
inline constexpr int kMeterY = 347, kMeterW = 11, kMeterH = 60, kMeterPitch = 17, kMeterLevels = 13;
inline constexpr int kMeterSegmentH = 5;  // 4 lit and 1 dark: 12 segments
// PasekLewy00 (highest band) outermost, band 0 next to the 3D panel, mirrored on the right.
inline constexpr QRect meterLeft(int k) { return {14 + kMeterPitch * k, kMeterY, kMeterW, kMeterH}; }
inline constexpr QRect meterRight(int k) { return {615 - kMeterPitch * k, kMeterY, kMeterW, kMeterH}; }

// 3D panel: listener at (317, 424), 22 px per unit across and 22 / 3.5 up and down, disc
// radius 153 / 22 units: x 164..470, y 380..468 (all fixed).
inline constexpr QRect kPanel3d(158, 340, 319, 139);
inline constexpr int kListenerX = 317, kListenerY = 424;
inline constexpr double kDiscRx = 153.0, kDiscRy = 153.0 / 3.5;
inline constexpr int kMarker = 11;  // the direction marker, centred on its point

inline constexpr QRect kLogo(6, 426, 147, 50);
inline constexpr QRect kVolumeMinus(489, 444, 20, 20);
inline constexpr QRect kVolumePlus(612, 444, 20, 20);
inline constexpr QRect kVolumeWell(512, 445, 97, 18);
inline constexpr QRect kVolumeBar(513, 447, 95, 14);
inline constexpr int kVolumeLevels = 20;

// --- Drum Machine -------------------------------------------------------------------------
inline constexpr int kGridX = 96, kGridY = 13, kCellW = 14, kCellH = 19, kGridCols = 32, kGridRows = 20;  // fixed
inline constexpr QRect kGrid(kGridX, kGridY, kCellW * kGridCols, kCellH * kGridRows);
inline constexpr QRect kDrumList(2, 8, 92, 388);
inline constexpr QRect kProgress(96, 2, 448, 9);  // segment i drawn at x + 14 i (fixed)
inline constexpr QRect kLamp(620, 11, 12, 12);
inline constexpr QRect kDrumTitle(550, 4, 86, 28);
inline constexpr QRect kDrumPlay(550, 44, 86, 36);
inline constexpr QRect kDrumTime(550, 88, 86, 22);
inline constexpr QRect kDrumSave(550, 114, 86, 22);
inline constexpr QRect kZoomIn(550, 160, 86, 22);
inline constexpr QRect kZoomOut(550, 186, 86, 22);
inline constexpr QRect kDrumExit(550, 360, 86, 32);
inline constexpr QRect kDrumScrollLeft(96, 399, 16, 14);
inline constexpr QRect kDrumScrollBar(115, 399, 410, 14);
inline constexpr QRect kDrumScrollRight(528, 399, 16, 14);

// --- Track Editor points --------------------------------------------------------------------
inline constexpr int kPointW = 7, kPointH = 17;  // drawn with its left edge on the event's column

}  // namespace zk::skin::layout
