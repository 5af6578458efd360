#pragma once
// "Zapisz jako plik WAV": the view of engine::RenderDialogModel. OK ends with the model's result
// (1 with the record updated, or 0 when the length is not a number above 0); "Anuluj", Escape
// and closing end with 0. User-interface thread.

#include <QDialog>

#include "engine/render_dialog.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;

namespace zk::desktop {

class RenderWavDialog : public QDialog {
public:
    RenderWavDialog(const engine::RenderDialogModel& model, engine::RenderParameters& parameters,
                    QWidget* parent = nullptr);

private:
    const engine::RenderDialogModel& model_;
    engine::RenderParameters& parameters_;
    QLineEdit* length_;
    QButtonGroup* rates_;
    QCheckBox* stereo_;
};

}  // namespace zk::desktop
