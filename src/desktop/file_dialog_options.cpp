/*
 * Converts the program's file-dialog settings into the forms Qt's dialogs take, and completes file
 * names typed without an extension.
 */
#include "desktop/file_dialog_options.h"

#include <QFileDialog>
#include <QFileInfo>

namespace zk::desktop {
namespace {

QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace

QStringList nameFilters(const std::vector<platform::FileFilter>& filters) {
    QStringList out;
    for (const platform::FileFilter& f : filters) {
        // "*.wav; *.mid" is split, trimmed and joined with spaces as "(*.wav *.mid)"; empty pieces
        // are dropped.
        QStringList patterns = fromUtf8(f.pattern).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns) p = p.trimmed();
        out << QStringLiteral("%1 (%2)").arg(fromUtf8(f.description), patterns.join(QLatin1Char(' ')));
    }
    return out;
}

void applyInitialName(QFileDialog& dialog, std::string_view initialName) {
    if (initialName.empty()) return;
    const QFileInfo info(QFile::decodeName(QByteArray(initialName.data(), qsizetype(initialName.size()))));
    if (info.isDir()) {
        dialog.setDirectory(info.absoluteFilePath());
        return;
    }
    // A folder that does not exist leaves the dialog's directory alone, but the name is still
    // filled in.
    if (info.dir().exists()) dialog.setDirectory(info.absolutePath());
    dialog.selectFile(info.fileName());
}

QString withDefaultSuffix(const QString& path, std::string_view suffix) {
    if (suffix.empty() || path.isEmpty()) return path;
    // Dots in folder names do not count: "/a.b/song" with "zks" becomes "/a.b/song.zks".
    if (QFileInfo(path).fileName().contains(QLatin1Char('.'))) return path;
    return path + QLatin1Char('.') + fromUtf8(suffix);
}

}  // namespace zk::desktop
