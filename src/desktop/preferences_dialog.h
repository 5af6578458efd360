#pragma once
// "Ustawienia": the view of PreferencesDialogModel. OK is the only way out: no cancel button, no
// close box, Escape does nothing. "&O autorach" opens the about box. User-interface thread.

#include <QDialog>

#include "app/preferences_dialog_model.h"

class QButtonGroup;
class QCheckBox;

namespace zk::desktop {

class PreferencesDialog : public QDialog {
public:
    PreferencesDialog(const app::PreferencesDialogModel& model, QWidget* parent = nullptr);

    // The record the controls' state gives (what OK hands back).
    app::Preferences preferences() const;

    // Escape and the window manager's close come here: refused (QDialog's close asks reject).
    void reject() override {}

private:
    const app::PreferencesDialogModel& model_;
    QCheckBox* use3D_;
    QCheckBox* optimisation_;
    QButtonGroup* bits_;
    QButtonGroup* rates_;
};

}  // namespace zk::desktop
