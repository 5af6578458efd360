/*
 * Asks for the length, sample rate and channels of a WAV file. The controls start from the model
 * and are read once, when OK is clicked: the model's accept() checks the values and fills in the
 * caller's parameters, and what it returns becomes the dialog's result. Both the model and the
 * parameters are held by reference and must live until exec() returns.
 */
#include "desktop/render_wav_dialog.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zk::desktop {
namespace {

using Model = engine::RenderDialogModel;

// The length edit held at most this many characters.
constexpr int kLengthChars = 256;

}  // namespace

RenderWavDialog::RenderWavDialog(const Model& model, engine::RenderParameters& parameters, QWidget* parent)
    : QDialog(parent), model_(model), parameters_(parameters) {
    setWindowTitle(QString::fromUtf8("Zapisz jako plik WAV"));

    length_ = new QLineEdit(QString::fromStdString(model.lengthText()));
    length_->setObjectName(QStringLiteral("length"));
    // A longer text from the model would be cut to this length too.
    length_->setMaxLength(kLengthChars);
    auto* lengthRow = new QHBoxLayout;
    lengthRow->addWidget(length_);
    lengthRow->addWidget(new QLabel(QString::fromUtf8("sek.")));

    auto* rateBox = new QGroupBox(QString::fromUtf8("Częstotliwość"));
    auto* rateLayout = new QVBoxLayout(rateBox);
    rates_ = new QButtonGroup(this);
    const struct {
        const char* text;
        const char* name;
        int id;
    } rates[] = {{"11025 Hz", "rate11025", Model::kRate11025},
                 {"22050 Hz", "rate22050", Model::kRate22050},
                 {"44100 Hz", "rate44100", Model::kRate44100}};
    for (const auto& rate : rates) {
        auto* button = new QRadioButton(QString::fromUtf8(rate.text));
        button->setObjectName(QString::fromLatin1(rate.name));
        // A button that is already checked when it joins the group becomes the group's checked
        // one, so checkedId() is right from the start.
        button->setChecked(rate.id == model.checkedRate());
        rates_->addButton(button, rate.id);
        rateLayout->addWidget(button);
    }

    stereo_ = new QCheckBox(QStringLiteral("Stereo"));
    stereo_->setObjectName(QStringLiteral("stereo"));
    stereo_->setChecked(model.stereoChecked());

    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QString::fromUtf8("Anuluj"));
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(ok, &QPushButton::clicked, this, [this] {
        // done() closes the dialog whatever accept() returns, so a refused length ends it with 0
        // and does not leave it open for another try. A group with no checked rate gives -1,
        // passed on as 0.
        done(model_.accept(length_->text().toStdString(), std::max(rates_->checkedId(), 0), stereo_->isChecked(),
                           parameters_));
    });
    // parameters_ is handed out in the OK handler alone, so leaving this way keeps the caller's
    // record as it was.
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lengthRow);
    layout->addWidget(rateBox);
    layout->addWidget(stereo_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace zk::desktop
