/*
 * Shows two check boxes whose state belongs to the model. A click is passed to the model, then
 * both boxes are set again from it, so a change the model makes to the other box appears too. The
 * model is held by reference and must outlive the dialog.
 */
#include "desktop/new_song_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>

namespace zk::desktop {

NewSongDialog::NewSongDialog(app::NewSongDialogModel& model, QWidget* parent) : QDialog(parent), model_(model) {
    setWindowTitle(QString::fromUtf8("Nowa piosenka"));
    tracks_ = new QCheckBox(QString::fromUtf8("Wyczyść ścieżki"));
    tracks_->setObjectName(QStringLiteral("clearTracks"));
    instruments_ = new QCheckBox(QString::fromUtf8("Wyczyść instrumenty"));
    instruments_->setObjectName(QStringLiteral("clearInstruments"));
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QString::fromUtf8("Anuluj"));
    cancel->setObjectName(QStringLiteral("cancel"));

    // Connected to clicked, which setChecked does not emit, so refreshing the boxes in showModel
    // cannot call back into the model.
    connect(tracks_, &QCheckBox::clicked, this, [this] {
        model_.clickTracks();
        showModel();
    });
    connect(instruments_, &QCheckBox::clicked, this, [this] {
        model_.clickInstruments();
        showModel();
    });
    connect(ok, &QPushButton::clicked, this, [this] { done(model_.accept()); });
    // Zero equals QDialog::Rejected, so cancelling gives the same result as closing the window.
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });

    // The boxes on the left, the buttons on the right.
    auto* layout = new QGridLayout(this);
    layout->addWidget(tracks_, 0, 0);
    layout->addWidget(instruments_, 1, 0);
    layout->addWidget(ok, 0, 1);
    layout->addWidget(cancel, 1, 1);
    layout->setHorizontalSpacing(16);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Shows the model's starting state, replacing the unchecked default of new boxes.
    showModel();
}

void NewSongDialog::showModel() {
    tracks_->setChecked(model_.clearTracks());
    instruments_->setChecked(model_.clearInstruments());
}

}  // namespace zk::desktop
