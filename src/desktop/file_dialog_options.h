#pragma once
// What the open and save dialogs are given: name filters, the folder and name to start from, and
// the default suffix. User-interface thread.

#include <string>
#include <string_view>
#include <vector>

#include <QString>
#include <QStringList>

#include "platform/host.h"

class QFileDialog;

namespace zk::desktop {

// "Zelkora Song file (*.zks)"; several patterns separated by ';' become one filter.
QStringList nameFilters(const std::vector<platform::FileFilter>& filters);

// Starts the dialog in the folder of `initialName` with its name filled in; a folder alone only
// opens it.
void applyInitialName(QFileDialog& dialog, std::string_view initialName);

// `path` with ".suffix" added when its file name has no extension (empty suffix: unchanged).
QString withDefaultSuffix(const QString& path, std::string_view suffix);

}  // namespace zk::desktop
