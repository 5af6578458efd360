/*
 * Lets the user edit how a sound is played, what its button does, and its volume and pitch. Edits
 * go to choices_, a copy of the caller's model, which replaces that model only on OK. Clicks on
 * the radio buttons and check boxes change the copy and then call showModel(), which sets those
 * controls from it again, because the copy decides what is checked and enabled. The sliders write
 * their value to the copy directly and are not set again by showModel().
 */
#include "desktop/sound_parameters_dialog.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace zk::desktop {
namespace {

using Model = keys::SoundParametersModel;

// Returns the widget with its own type, so it can be created, named and stored in a typed member
// in one expression.
template <typename T>
T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace

SoundParametersDialog::SoundParametersDialog(Model& model, QWidget* parent)
    : QDialog(parent), model_(model), choices_(model) {
    setWindowTitle(QString::fromUtf8("Parametry dźwięku"));

    auto* ok = named(new QPushButton(QStringLiteral("OK")), "ok");
    ok->setDefault(true);
    auto* cancel = named(new QPushButton(QString::fromUtf8("Anuluj")), "cancel");
    connect(ok, &QPushButton::clicked, this, [this] {
        // The whole copy is assigned in one step, before done() ends the dialog, so the caller
        // sees all the changes or none.
        model_ = choices_;
        done(1);
    });
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    // The choices on the left, the pitch standing on the right.
    auto* layout = new QGridLayout(this);
    layout->addWidget(playModeBox(), 0, 0);
    layout->addWidget(buttonModeBox(), 1, 0);
    layout->addWidget(volumeBox(), 2, 0);
    // Spans rows 0 to 2 of the second column, beside the three boxes on the left.
    layout->addWidget(pitchBox(), 0, 1, 3, 1);
    layout->addLayout(buttons, 3, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Has to come after the four box functions: it uses the radio buttons, check boxes and note
    // label they create, and those pointers are null until then. It also gives the note label its
    // first text.
    showModel();
}

// Like the other box functions, it returns a box without a parent; adding it to the dialog's
// layout gives it to the dialog.
QWidget* SoundParametersDialog::playModeBox() {
    auto* box = new QGroupBox(QString::fromUtf8("Sposób odgrywania"));
    synchronised_ = named(new QRadioButton(QString::fromUtf8("Synchroniczny")), "synchronised");
    single_ = named(new QRadioButton(QString::fromUtf8("Pojedynczy")), "single");
    looped_ = named(new QCheckBox(QString::fromUtf8("Zapętlony")), "looped");
    fitted_ = named(new QCheckBox(QString::fromUtf8("Dopasowany")), "fitted");
    // clicked, not toggled: only the user's actions reach the model, showModel() does not.
    connect(synchronised_, &QRadioButton::clicked, this, [this] {
        choices_.choosePlayMode(true);
        showModel();
    });
    connect(single_, &QRadioButton::clicked, this, [this] {
        choices_.choosePlayMode(false);
        showModel();
    });
    // The box has already flipped by the time clicked arrives. showModel() then sets it to what
    // the copy holds, so the model has the last word.
    connect(looped_, &QCheckBox::clicked, this, [this](bool checked) {
        choices_.setLooped(checked);
        showModel();
    });
    connect(fitted_, &QCheckBox::clicked, this, [this](bool checked) {
        choices_.setFitted(checked);
        showModel();
    });
    auto* layout = new QGridLayout(box);
    layout->addWidget(synchronised_, 0, 0);
    layout->addWidget(fitted_, 0, 1);
    layout->addWidget(single_, 1, 0);
    layout->addWidget(looped_, 1, 1);
    return box;
}

QWidget* SoundParametersDialog::buttonModeBox() {
    auto* box = new QGroupBox(QString::fromUtf8("Działanie przycisku"));
    toggle_ = named(new QRadioButton(QString::fromUtf8("Przełącznik")), "toggle");
    spring_ = named(new QRadioButton(QString::fromUtf8("Sprężyna")), "spring");
    connect(toggle_, &QRadioButton::clicked, this, [this] {
        choices_.setSpring(false);
        showModel();
    });
    connect(spring_, &QRadioButton::clicked, this, [this] {
        choices_.setSpring(true);
        showModel();
    });
    auto* layout = new QHBoxLayout(box);
    layout->addWidget(toggle_);
    layout->addWidget(spring_);
    return box;
}

QWidget* SoundParametersDialog::volumeBox() {
    auto* box = new QGroupBox(QString::fromUtf8("Głośność"));
    volume_ = named(new QSlider(Qt::Horizontal), "volume");
    // The range comes before the value, since a slider clamps its value to the range in force and
    // starts with 0 to 99.
    volume_->setRange(0, Model::kVolumeMax);
    volume_->setPageStep(Model::kVolumePage);
    // Set before the signal is connected, so showing the starting volume does not write to the
    // copy.
    volume_->setValue(choices_.volumePosition());
    connect(volume_, &QSlider::valueChanged, this, [this](int value) { choices_.setVolumePosition(value); });
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(volume_);
    return box;
}

QWidget* SoundParametersDialog::pitchBox() {
    auto* box = new QGroupBox(QString::fromUtf8("Wysokość"));
    // The model counts positions from the top; Qt's vertical slider has its maximum there, so
    // the slider's value is kPitchMax − position and keys and wheel move the pitch the way they
    // move the handle.
    pitch_ = named(new QSlider(Qt::Vertical), "pitch");
    pitch_->setRange(0, Model::kPitchMax);
    // A page step covers half the range, and the ticks below are spaced by the same amount.
    pitch_->setPageStep(Model::kPitchMax / 2);
    pitch_->setTickPosition(QSlider::TicksBothSides);
    pitch_->setTickInterval(Model::kPitchMax / 2);
    // note_ does not exist yet and the handler that writes to it is connected further down, so
    // moving the slider here cannot reach a null label.
    pitch_->setValue(Model::kPitchMax - choices_.pitchPosition());
    note_ = named(new QLabel, "note");
    // The note names are padded with spaces to one width: keep them in a fixed-pitch font.
    note_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    note_->setAlignment(Qt::AlignCenter);
    connect(pitch_, &QSlider::valueChanged, this, [this](int value) {
        // The same subtraction converts both ways: were kPitchMax 100, position 30 would put the
        // slider at 70, and 70 would read back as position 30.
        choices_.setPitchPosition(Model::kPitchMax - value);
        note_->setText(QString::fromStdString(choices_.noteText()));
    });
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(pitch_, 1, Qt::AlignHCenter);
    layout->addWidget(note_);
    return box;
}

// Checking one radio button unchecks its partner, because radio buttons with the same parent
// exclude each other. Each pair sits in its own group box, so the play mode and the button mode do
// not disturb one another.
void SoundParametersDialog::showModel() {
    (choices_.synchronised() ? synchronised_ : single_)->setChecked(true);
    looped_->setChecked(choices_.loopedChecked());
    looped_->setEnabled(choices_.loopedEnabled());
    fitted_->setChecked(choices_.fittedChecked());
    fitted_->setEnabled(choices_.fittedEnabled());
    (choices_.spring() ? spring_ : toggle_)->setChecked(true);
    note_->setText(QString::fromStdString(choices_.noteText()));
}

}  // namespace zk::desktop
