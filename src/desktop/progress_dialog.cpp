/*
 * Shows a bar that the running work moves through setPosition(), with a button that only reports
 * the wish to cancel. Clicking it calls onCancel_ and does not itself close the window.
 */
#include "desktop/progress_dialog.h"

#include <algorithm>

#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace zk::desktop {

ProgressDialog::ProgressDialog(const QString& caption, std::function<void()> onCancel, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint), onCancel_(std::move(onCancel)) {
    setWindowTitle(caption);
    setModal(false);
    bar_ = new QProgressBar;
    bar_->setObjectName(QStringLiteral("progress"));
    bar_->setRange(0, kRange);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    bar_->setMinimumWidth(260);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar_);
    // An empty function means the work cannot be cancelled, so no button is made.
    if (onCancel_) {
        auto* cancel = new QPushButton(QStringLiteral("Cancel"));
        cancel->setObjectName(QStringLiteral("cancel"));
        connect(cancel, &QPushButton::clicked, this, [this] { onCancel_(); });
        layout->addWidget(cancel, 0, Qt::AlignHCenter);
    }
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Out-of-range positions stop at the ends: 1200 shows as 1000 and -5 as 0.
void ProgressDialog::setPosition(int position) { bar_->setValue(std::clamp(position, 0, kRange)); }

int ProgressDialog::position() const { return bar_->value(); }

}  // namespace zk::desktop
