/*
 * Shows the program's settings in a fixed-size window and turns the user's answer into a
 * preferences record. The constructor copies the model's state into the controls once, and no
 * control writes back, so until preferences() is called the choices live in the widgets alone.
 * preferences() then hands the widget state to the model's accept(), which makes the record. The
 * model is held by reference and has to outlive the dialog.
 */
#include "desktop/preferences_dialog.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "desktop/about_dialog.h"

namespace zk::desktop {
namespace {

using Model = app::PreferencesDialogModel;

// The id serves both as the button's key in the group and as the model's value, so checkedId()
// later returns a value accept() understands. If checkedId matches no button of the set, none
// starts out checked.
QRadioButton* addRadio(QButtonGroup* group, const char* text, const char* name, int id, int checkedId,
                       QGridLayout* layout, int row, int column) {
    auto* button = new QRadioButton(QString::fromUtf8(text));
    button->setObjectName(QString::fromLatin1(name));
    group->addButton(button, id);
    button->setChecked(id == checkedId);
    layout->addWidget(button, row, column);
    return button;
}

}  // namespace

PreferencesDialog::PreferencesDialog(const Model& model, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint), model_(model) {
    setWindowTitle(QString::fromUtf8("Ustawienia"));

    use3D_ = new QCheckBox(QString::fromUtf8("Używaj dźwięku 3D"));
    use3D_->setObjectName(QStringLiteral("use3D"));
    use3D_->setChecked(model.use3DChecked());

    auto* storage = new QGroupBox(QString::fromUtf8("Przechowuj dźwięki jako"));
    auto* storageLayout = new QGridLayout(storage);
    // Two independent choices in one box: each set is its own exclusive group.
    bits_ = new QButtonGroup(this);
    rates_ = new QButtonGroup(this);
    addRadio(bits_, "8 bit", "bits8", Model::kBits8, model.checkedBits(), storageLayout, 0, 0);
    addRadio(bits_, "16 bit", "bits16", Model::kBits16, model.checkedBits(), storageLayout, 1, 0);
    addRadio(rates_, "11025 Hz", "rate11025", Model::kRate11025, model.checkedRate(), storageLayout, 0, 1);
    addRadio(rates_, "22050 Hz", "rate22050", Model::kRate22050, model.checkedRate(), storageLayout, 1, 1);
    addRadio(rates_, "44100 Hz", "rate44100", Model::kRate44100, model.checkedRate(), storageLayout, 2, 1);

    auto* processor = new QGroupBox(QString::fromUtf8("Procesor"));
    auto* processorLayout = new QVBoxLayout(processor);
    auto* processorText = new QLabel(QString::fromUtf8(model.processorText()));
    processorText->setObjectName(QStringLiteral("processorText"));
    optimisation_ = new QCheckBox(QString::fromUtf8("Używaj optymalizacji"));
    optimisation_->setObjectName(QStringLiteral("useOptimisation"));
    optimisation_->setChecked(model.optimisationChecked());
    processorLayout->addWidget(processorText);
    processorLayout->addWidget(optimisation_);

    auto* about = new QPushButton(QString::fromUtf8("&O autorach"));
    about->setObjectName(QStringLiteral("about"));
    // Push buttons in a dialog are auto-default, so Enter would press this one while it has the
    // focus. Turned off, Enter keeps meaning OK.
    about->setAutoDefault(false);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    // The box lives on the stack and exec() blocks until it closes; this dialog stays open beneath
    // it.
    connect(about, &QPushButton::clicked, this, [this] { AboutDialog(this).exec(); });
    // accept() ends the dialog without passing through reject(), which this class has made do
    // nothing.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(about);
    buttons->addStretch();
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(use3D_);
    layout->addWidget(storage);
    layout->addWidget(processor);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

app::Preferences PreferencesDialog::preferences() const {
    // checkedId() is -1 when a group has no checked button; max turns that into 0, while a real
    // choice goes through unchanged. The rate comes before the bits here, the reverse of their
    // order on screen.
    return model_.accept(use3D_->isChecked(), std::max(rates_->checkedId(), 0), std::max(bits_->checkedId(), 0),
                         optimisation_->isChecked());
}

}  // namespace zk::desktop
