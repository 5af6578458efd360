#pragma once
// "Parametry dźwięku": the view of keys::SoundParametersModel. The controls mirror a working copy
// of the model after every action; OK hands the copy back to the caller's model and ends with 1,
// "Anuluj", Escape and closing end with 0 and leave the caller's model as it was.
// User-interface thread.

#include <QDialog>

#include "keys/sound_parameters_model.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QRadioButton;
class QSlider;

namespace zk::desktop {

class SoundParametersDialog : public QDialog {
public:
    SoundParametersDialog(keys::SoundParametersModel& model, QWidget* parent = nullptr);

private:
    QWidget* playModeBox();
    QWidget* buttonModeBox();
    QWidget* volumeBox();
    QWidget* pitchBox();
    // After a user action: the controls show the working copy again.
    void showModel();

    keys::SoundParametersModel& model_;
    keys::SoundParametersModel choices_;
    QRadioButton* synchronised_ = nullptr;
    QRadioButton* single_ = nullptr;
    QCheckBox* looped_ = nullptr;
    QCheckBox* fitted_ = nullptr;
    QRadioButton* toggle_ = nullptr;
    QRadioButton* spring_ = nullptr;
    QSlider* volume_ = nullptr;
    QSlider* pitch_ = nullptr;
    QLabel* note_ = nullptr;
};

}  // namespace zk::desktop
