#pragma once
// "Nowa piosenka": the view of NewSongDialogModel. Its check boxes follow the model after every
// click; the dialog ends with the model's result bits on OK, 0 on "Anuluj" or closing.
// User-interface thread.

#include <QDialog>

#include "app/new_song_dialog_model.h"

class QCheckBox;

namespace zk::desktop {

class NewSongDialog : public QDialog {
public:
    NewSongDialog(app::NewSongDialogModel& model, QWidget* parent = nullptr);

private:
    void showModel();

    app::NewSongDialogModel& model_;
    QCheckBox* tracks_;
    QCheckBox* instruments_;
};

}  // namespace zk::desktop
