/*
 * Gathers the skin's elements in memory, then writes them out as one script and the bitmaps it
 * names. comment() parks lines until the next begin() takes them, and add() hangs pictures on the
 * element begun last, so the calls must come in that order. write() walks the elements in
 * sequence, lets BitmapFiles encode, check and store each picture, and puts the file name it gets
 * back into the script text.
 */
#include "skin_book.h"

#include <QPainter>

#include <cctype>
#include <map>

#include "bmp_file.h"
#include "ui/sprite.h"

namespace zk::skin {
namespace {

std::string fileBase(const std::string& name) {
    std::string base;
    for (char c : name) base += char(std::tolower(static_cast<unsigned char>(c)));
    return base;
}

// The picture as a bitmap of its own: `at` becomes a black margin.
QImage placed(const Picture& picture) {
    if (picture.at.isNull()) return picture.image;
    // The canvas reaches from the element's position to the picture's far corner: an 11 × 11 image
    // at (3, 2) gives 14 × 13 pixels.
    QImage out(picture.at.x() + picture.image.width(), picture.at.y() + picture.image.height(),
               QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(picture.at, picture.image);
    return out;
}

class BitmapFiles {
public:
    explicit BitmapFiles(std::filesystem::path dir) : dir_(std::move(dir)) {}

    // The file holding `picture`, written now unless an identical one was.
    bool store(const Picture& picture, const std::string& name, std::string& file, std::string& why) {
        std::vector<std::uint8_t> bytes = encodeBmp(placed(picture));
        // The encoded bytes themselves are the key, so only exact equals share. The first name
        // stored wins, and a later twin gets that name back with no file of its own.
        if (auto it = written_.find(bytes); it != written_.end()) {
            file = it->second;
            return true;
        }
        zk::ui::Sprite sprite;
        std::string reason;
        // Checked before the disk is touched: a refused bitmap leaves no file and is not
        // remembered.
        if (zk::ui::convertBitmap(bytes, sprite, &reason) != 0) {
            why = name + ": the program's reader refuses it: " + reason;
            return false;
        }
        if (!writeBytes(dir_ / name, bytes)) {
            why = "cannot write " + (dir_ / name).string();
            return false;
        }
        file = name;
        written_.emplace(std::move(bytes), name);
        return true;
    }

private:
    std::filesystem::path dir_;
    std::map<std::vector<std::uint8_t>, std::string> written_;
};

}  // namespace

void SkinBook::comment(const std::string& text) { pending_.push_back(text); }

void SkinBook::begin(const std::string& name, int x, int y) {
    elements_.push_back({name, x, y, std::move(pending_), {}});
    // A moved-from vector has no promised content, so it is emptied for the next element's
    // comments.
    pending_.clear();
}

void SkinBook::add(int variant, Picture image1, std::optional<Picture> image2) {
    elements_.back().variants.push_back({variant, std::move(image1), std::move(image2), {}, {}});
}

// Returns the first match or null. The pointer leads into elements_, so a later begin() can
// invalidate it.
const Element* SkinBook::find(const std::string& name) const {
    for (const Element& e : elements_)
        if (e.name == name) return &e;
    return nullptr;
}

bool SkinBook::write(const std::filesystem::path& dataDir, std::string& why) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    BitmapFiles files(dataDir);
    std::string script;
    for (Element& e : elements_) {
        for (const std::string& line : e.comments) script += line.empty() ? ";\n" : "; " + line + "\n";
        script += "NAME: " + e.name + "\nX: " + std::to_string(e.x) + "\nY: " + std::to_string(e.y) + "\n";
        const std::string base = fileBase(e.name);
        for (Variant& v : e.variants) {
            // Variant 2 of an element named Solo becomes solo_2a.bmp for its first picture and
            // solo_2b.bmp for its second.
            const std::string stem = base + "_" + std::to_string(v.number);
            if (!files.store(v.image1, stem + "a.bmp", v.file1, why)) return false;
            script += "VAR: " + std::to_string(v.number) + "\nBMP1: " + v.file1 + "\n";
            if (v.image2) {
                if (!files.store(*v.image2, stem + "b.bmp", v.file2, why)) return false;
                script += "BMP2: " + v.file2 + "\n";
            }
        }
        script += "\n";
    }
    // Written last, under a temporary name: the build sees a script only with all its bitmaps.
    const std::filesystem::path target = dataDir / "script.txt", temp = dataDir / "script.txt.tmp";
    if (!writeBytes(temp, std::vector<std::uint8_t>(script.begin(), script.end()))) {
        why = "cannot write " + temp.string();
        return false;
    }
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        why = "cannot replace " + target.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace zk::skin
