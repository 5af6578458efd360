// Writes the program's skin: data/script.txt and every bitmap it names, drawn with QPainter
// in the look of a dark hardware panel, each bitmap checked with the program's own reader;
// beside them the start-up picture data/splash.bmp and the program's icon data/zelkora.png.
//
//   zk_skin_gen --fonts <dir with DejaVu*.ttf> --out <data dir>
//               [--preview <dir> [--font-file <7x10.fnt>]]

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "program_icon.h"
#include "skin_book.h"
#include "skin_panels.h"
#include "skin_preview.h"
#include "skin_style.h"
#include "splash_picture.h"

namespace {

struct Options {
    std::string fonts, out, preview, fontFile;
};

// A headless build has no runtime folder; Qt's note about it is not the tool's business.
void messages(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtDebugMsg || type == QtInfoMsg || text.startsWith("QStandardPaths:")) return;
    std::fprintf(stderr, "zk_skin_gen: %s\n", qPrintable(text));
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--fonts") o.fonts = value;
        else if (key == "--out") o.out = value;
        else if (key == "--preview") o.preview = value;
        else if (key == "--font-file") o.fontFile = value;
        else return false;
    }
    return argc % 2 == 1 && !o.fonts.empty() && !o.out.empty();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: zk_skin_gen --fonts <dir> --out <data dir> [--preview <dir>] [--font-file <fnt>]\n");
        return 2;
    }
    // A build tool: no display needed, and the same fonts wherever it runs.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(messages);
    QGuiApplication app(argc, argv);
    if (!zk::skin::loadFonts(QString::fromStdString(options.fonts))) {
        std::fprintf(stderr, "zk_skin_gen: no DejaVu fonts in %s\n", options.fonts.c_str());
        return 1;
    }
    zk::skin::SkinBook book;
    const QImage resting = zk::skin::addMainPanel(book);
    zk::skin::addDrumMachine(book);
    zk::skin::addTrackEditor(book, resting);
    std::string why;
    // Before the script: the build takes a written script for a complete data folder.
    if (!zk::skin::writeSplash(options.out, why) || !zk::skin::writeProgramIcon(options.out, why) ||
        !book.write(options.out, why)) {
        std::fprintf(stderr, "zk_skin_gen: %s\n", why.c_str());
        return 1;
    }
    if (!options.preview.empty() && !zk::skin::writePreviews(book, options.out, options.fontFile, options.preview, why)) {
        std::fprintf(stderr, "zk_skin_gen: %s\n", why.c_str());
        return 1;
    }
    return 0;
}
