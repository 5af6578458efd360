/*
 * Builds a small fixed-size box of centred labels above an OK button, all in the constructor. The
 * object names let other code find the labels without relying on their wording.
 */
#include "desktop/about_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zk::desktop {

const char* AboutDialog::version() { return ZK_VERSION; }

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8("O autorach"));

    auto* name = new QLabel(QStringLiteral("Zelkora"));
    name->setObjectName(QStringLiteral("productName"));
    // A copy of the label's own font is enlarged, so the name scales with the inherited size: 10
    // pt becomes 16 pt.
    QFont big = name->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    name->setFont(big);

    auto* versionLine = new QLabel(QString::fromUtf8("Wersja %1").arg(QString::fromLatin1(version())));
    versionLine->setObjectName(QStringLiteral("version"));
    auto* credits = new QLabel(QString::fromUtf8("Zelkora — program do tworzenia muzyki"));
    credits->setObjectName(QStringLiteral("credits"));
    auto* libraries = new QLabel(QString::fromUtf8("Zbudowano z użyciem bibliotek Qt, OpenAL Soft, FFTW i RtMidi."));
    libraries->setObjectName(QStringLiteral("libraries"));

    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    // The labels start without a parent; adding them to this dialog's layout makes the dialog own
    // and delete them.
    for (QLabel* label : {name, versionLine, credits, libraries}) {
        label->setAlignment(Qt::AlignHCenter);
        layout->addWidget(label);
    }
    layout->addSpacing(8);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    // Ties the dialog to its size hint, so it fits the text and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace zk::desktop
