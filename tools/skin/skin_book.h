#pragma once
// The skin as the generator builds it: elements in script order, each with its position and
// its pictures by variant, written out as data/script.txt and one 24-bit BMP per distinct
// picture.

#include <QImage>
#include <QPoint>
#include <QString>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zk::skin {

// One picture of an element: `image` lies at `at` from the element's position (at ≥ 0, so a
// bitmap may start left of or above what it shows: its black margin is trimmed on loading).
struct Picture {
    QImage image;
    QPoint at;
};

struct Variant {
    int number = 0;
    Picture image1;
    std::optional<Picture> image2;
    // Bitmap file names, filled in by write().
    std::string file1, file2;
};

struct Element {
    std::string name;
    int x = 0;
    int y = 0;
    std::vector<std::string> comments;  // script comment lines before the element
    std::vector<Variant> variants;
};

class SkinBook {
public:
    // Comment lines for the next element (written after ";").
    void comment(const std::string& text);
    // Starts the next element at (x, y); its pictures follow with add().
    void begin(const std::string& name, int x, int y);
    void add(int variant, Picture image1, std::optional<Picture> image2 = std::nullopt);

    const std::vector<Element>& elements() const { return elements_; }
    const Element* find(const std::string& name) const;

    // Writes every bitmap and then script.txt into `dataDir`; identical pictures share one
    // file. Each bitmap is checked with the program's own reader before it is kept. Returns
    // false with `why` on the first failure.
    bool write(const std::filesystem::path& dataDir, std::string& why);

private:
    std::vector<Element> elements_;
    std::vector<std::string> pending_;
};

}  // namespace zk::skin
