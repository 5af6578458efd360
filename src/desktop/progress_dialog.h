#pragma once
// The modeless progress window: a bar 0…1000 and, when the flow can be cancelled, "Cancel".
// Only its owner closes it (Escape and the close box do nothing). User-interface thread.

#include <functional>

#include <QDialog>

class QProgressBar;

namespace zk::desktop {

class ProgressDialog : public QDialog {
public:
    static constexpr int kRange = 1000;

    ProgressDialog(const QString& caption, std::function<void()> onCancel, QWidget* parent = nullptr);

    void setPosition(int position);
    int position() const;

    void reject() override {}

private:
    QProgressBar* bar_;
    std::function<void()> onCancel_;
};

}  // namespace zk::desktop
