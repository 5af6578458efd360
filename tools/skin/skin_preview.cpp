/*
 * Reads the written skin files back and paints them into full pictures for checking by eye. Each
 * bitmap goes through the program's own converter into a loaded skin, which the scenes borrow
 * while they draw its images onto a screen surface. Drawing runs back to front, so within a
 * composition the order of calls decides what covers what. The finished surfaces are copied into
 * images and saved at two sizes, and the first step that fails ends the run with its reason in
 * `why`.
 */
#include "skin_preview.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#include "skin_layout.h"
#include "skin_style.h"
#include "ui/cp1250.h"
#include "ui/screen.h"
#include "ui/sprite.h"

namespace zk::skin {
namespace {

namespace L = layout;
using zk::ui::rgb;
using zk::ui::Screen;
using zk::ui::SkinImage;

// A file that cannot be opened gives an empty vector and no error here, so callers have to judge
// the outcome by the return code of whatever parses the bytes.
std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct LoadedElement {
    int x = 0, y = 0;
    // Keyed by variant number, so numbers may have gaps. Slot 0 of the array comes from `file1`
    // and slot 1 from `file2`.
    std::map<int, std::array<SkinImage, 2>> variants;
};

class LoadedSkin {
public:
    // Stops at the first file that cannot be converted, leaving the map partly filled, so the skin
    // is only fit for use after a true result. Two elements with the same name would share one
    // entry, the later position winning.
    bool load(const SkinBook& book, const std::filesystem::path& dataDir, std::string& why) {
        for (const Element& e : book.elements()) {
            LoadedElement& le = items_[e.name];
            le.x = e.x;
            le.y = e.y;
            for (const Variant& v : e.variants) {
                if (!read(dataDir / v.file1, le.variants[v.number][0], why)) return false;
                // The second picture is optional. Without one the slot keeps its default image,
                // which has no sprite; contactSheet tests for that.
                if (!v.file2.empty() && !read(dataDir / v.file2, le.variants[v.number][1], why)) return false;
            }
        }
        return true;
    }
    // An unknown element name throws std::out_of_range from `at`, while image() answers an unknown
    // variant with an empty picture. The frame is not checked there and must be 0 or 1.
    const LoadedElement& operator[](const std::string& name) const { return items_.at(name); }
    const SkinImage& image(const std::string& name, int variant, int frame) const {
        static const SkinImage none;
        const auto& vs = items_.at(name).variants;
        const auto it = vs.find(variant);
        return it == vs.end() ? none : it->second[std::size_t(frame)];
    }

private:
    static bool read(const std::filesystem::path& path, SkinImage& out, std::string& why) {
        zk::ui::Sprite sprite;
        std::string reason;
        if (zk::ui::convertBitmap(readFile(path), sprite, &reason) != 0) {
            why = path.string() + ": " + reason;
            return false;
        }
        out = zk::ui::makeSkinImage(std::move(sprite));
        return true;
    }
    std::map<std::string, LoadedElement> items_;
};

// Holds the skin by reference, so the LoadedSkin must outlive it. The font pointer is used only in
// the constructor; a null one leaves the screen's font as init() set it up.
class Scene {
public:
    Scene(const LoadedSkin& skin, const zk::ui::BitmapFont* font) : skin_(skin) {
        screen_.init(nullptr);
        if (font) screen_.font() = *font;
    }
    Screen& screen() { return screen_; }
    // Shows the element at its own position, or at (x, y).
    void show(const std::string& name, int variant = 0, int frame = 0) {
        const LoadedElement& e = skin_[name];
        screen_.drawSprite(skin_.image(name, variant, frame), e.x, e.y);
    }
    void showAt(const std::string& name, int variant, int frame, int x, int y) {
        screen_.drawSprite(skin_.image(name, variant, frame), x, y);
    }
    void rows(const std::string& name, const std::vector<std::string>& texts, int selected) {
        const LoadedElement& e = skin_[name];
        for (std::size_t k = 0; k < texts.size(); ++k) {
            // Converting to the one-byte code page first makes the cut count letters instead of
            // UTF-8 bytes, so "ś" cannot be split. "wokal-refren" becomes "wokal-ref>", ten
            // characters at most, while nine or fewer stay as they are.
            std::string t = zk::ui::toCp1250(texts[k]);
            if (t.size() > 9) t = t.substr(0, 9) + ">";
            const bool sel = int(k) == selected;
            // Rows are 19 pixels apart: row 2 starts at e.y + 56. An empty text still uses up its
            // row, and a `selected` outside the list highlights nothing.
            screen_.drawPlainText(e.x + 14, e.y + 18 + 19 * int(k), 240 + (sel ? 15 : 0), sel ? 255 : 208,
                                  sel ? 255 : 127, t);
        }
    }
    QImage image() const {
        QImage img(L::kWidth, L::kHeight, QImage::Format_RGB32);
        for (int y = 0; y < L::kHeight; ++y)
            for (int x = 0; x < L::kWidth; ++x) img.setPixel(x, y, 0xFF000000u | screen_.pixel(x, y));
        return img;
    }

private:
    const LoadedSkin& skin_;
    Screen screen_;
};

// Sixteen entries, as many as there are keys. Some names exceed nine characters, so the shortening
// in rows() shows too: "efekt-świst" comes out as "efekt-świ>".
const std::vector<std::string> kSounds = {"kick-909", "snare-room", "hihat-zamk", "bas-linia-a", "akordy-pad",
                                          "wokal-refren", "", "perkusja-loop", "", "efekt-świst", "", "", "",
                                          "", "", ""};

// The main panel while a song plays (or, `idle`, just after start-up with nothing loaded).
void showMainPanel(Scene& s, bool withKeys, bool idle = false) {
    s.show("Background");
    if (withKeys)
        for (int k = 0; k < 16; ++k) {
            // Idle keys all use variant 0. Otherwise keys 0 and 3 take variant 2, key 7 takes 1
            // and the rest 0, and key 3 alone uses its second frame, so one picture covers several
            // states.
            const int variant = idle ? 0 : k == 0 || k == 3 ? 2 : k == 7 ? 1 : 0;
            s.show("Key" + std::to_string(k), variant, !idle && k == 3 ? 1 : 0);
        }
    s.show("SamplesList");
    if (!idle) s.rows("SamplesList", kSounds, 1);
    s.show("Play", idle ? 0 : 1, 0);
    for (const char* b : {"Stop", "Save", "Rhythmex", "Sonarex", "SOLO"}) s.show(b);
    for (int t = 1; t <= 4; ++t) s.show("Play_track" + std::to_string(t), 0, t == 1 ? 1 : 0);
    s.show("Volume_minus");
    s.show("Volume_plus");
    s.show("Volume_bar", idle ? 19 : 15);
    s.show("Load");
    s.show("Panel3d");
    s.show("Pause");
    const int left[8] = {2, 4, 6, 7, 9, 11, 12, 10}, right[8] = {1, 3, 5, 6, 8, 9, 11, 9};
    for (int k = 0; k < 8; ++k) {
        s.show("PasekLewy0" + std::to_string(k), idle ? 0 : left[k]);
        s.show("PasekPrawy0" + std::to_string(k), idle ? 0 : right[k]);
    }
    // One element is drawn four times, the digit serving as its variant number, so the display
    // reads 0105, or 0000 when idle.
    const int digits[4] = {0, 1, 0, 5};
    for (int i = 0; i < 4; ++i)
        s.showAt("LCDCyfry", idle ? 0 : digits[i], 0, L::kLcdX + L::kDigitOffsets[i], L::kLcdY);
    s.show("EAX");
}

// The disc's projection of a point (x, z) of the plane.
QPoint project(double x, double z) {
    // Screen y grows downwards, so z is negated, and depth is flattened by 3.5. For x = 2.5, z =
    // 3.0 the offset from the listener is 55 to the right and about 18.9 up. Truncation comes
    // after the listener's position is added.
    return {int(std::trunc(x * 22 + L::kListenerX)), int(std::trunc(-z * 22 / 3.5 + L::kListenerY))};
}

void showMarker(Scene& s, double x, double z, int variant) {
    // The marker is centred on the projected point, so the position stored with the element is not
    // used. It has to be drawn after Panel3d, which would otherwise cover it.
    const QPoint p = project(x, z);
    s.showAt("Kierunek", variant, 0, p.x() - L::kMarker / 2, p.y() - L::kMarker / 2);
}

void composeMain(Scene& s) {
    showMainPanel(s, true);
    showMarker(s, 2.5, 3.0, 0);
    s.show("Track_Editor_Button", 0, 0);
}

void composeIdle(Scene& s) {
    showMainPanel(s, true, true);
    // Point (0, 0) projects onto the listener's own position.
    showMarker(s, 0, 0, 0);
    s.show("Track_Editor_Button", 0, 0);
}

void composeDrums(Scene& s) {
    s.show("Rhx_Background");
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 32; ++c) {
            // Each test names different rows, so no cell is set twice. In row 3, columns 0, 4, 8
            // get state 1, columns 2, 6, 10 get state 3, and odd columns stay 0.
            int state = 0;
            if (r == 8 && c % 4 == 0) state = 1;
            if (r == 10 && c % 8 == 6) state = 1;
            if ((r == 0 || r == 1) && c % 8 == 4) state = 1;
            if (r == 3 && c % 2 == 0) state = c % 4 == 2 ? 3 : 1;
            if (r == 5 && c % 8 == 7) state = 2;
            if (r == 13 && c % 16 == 14) state = 1;
            s.showAt("Rhx_Cell", state, c % 4 == 0 ? 1 : 0, L::kGridX + c * L::kCellW, L::kGridY + r * L::kCellH);
        }
    s.show("Rhx_Lamp");
    s.show("Rhx_Exit");
    s.show("Rhx_Play", 0, 1);
    s.show("Rhx_Time");
    s.show("Rhx_Save");
    s.show("Rhx_List");
    // Twenty names for the twenty grid rows. Index 8 highlights "kickbass1", whose row has a hit
    // in every fourth column.
    s.rows("Rhx_List",
           {"rocksnare1", "snare1", "synthsnare2", "hihat10", "hihat8", "ophihat1", "ophihat10", "ophihat11", "kickbass1",
            "kickbass2", "technokick1", "technokick2", "technokick3", "triangle1", "triangle2", "triangle3", "tom1",
            "tom2", "tom3", "woodblock1"},
           8);
    s.show("Rhx_Zoom_In");
    s.show("Rhx_Zoom_Out");
    s.show("Rhx_Scroll_Bar");
    const auto& bar = s.screen();
    (void)bar;
    // The thumb covers the first quarter of the bar and leaves its top two pixel rows free. It
    // goes on after the bar's picture, which would hide it.
    s.screen().fillRect(L::kDrumScrollBar.x() + 0, L::kDrumScrollBar.y() + 2, L::kDrumScrollBar.width() / 4,
                        L::kDrumScrollBar.height() - 2, rgb(232, 255, 175));
    s.show("Rhx_Scroll_Left");
    s.show("Rhx_Scroll_Right");
    s.show("Rhx_ProgressBar");
    // Thirteen pieces, 14 pixels apart, each with its own variant: the first is variant 1 at
    // offset 0, the last variant 13 at offset 168.
    for (int i = 0; i < 13; ++i) s.showAt("Rhx_ProgressBar", i + 1, 0, L::kProgress.x() + 14 * i, L::kProgress.y());
}

// One lane painted the way the Track Editor paints it, with a made-up level envelope.
void paintLane(Scene& s, int lane, const std::vector<std::pair<double, double>>& segments,
               const std::vector<std::pair<double, bool>>& points, double view) {
    Screen& sc = s.screen();
    // A lane takes 19 pixels, 17 of body and 2 of separator, so lane 5 starts 95 pixels below lane
    // 0.
    const int x0 = L::kLaneX, y0 = L::kLaneY + 19 * lane;
    sc.fillRect(x0, y0, 418, 17, 0x514A30);
    sc.fillRect(x0, y0 + 17, 418, 2, 0x555555);
    // Maps a time to a pixel column, `view` being the time span across 418 pixels. With a view of
    // 2.0, time 0.5 lands on column 104. The 0.9999 keeps a time at the very end on column 417;
    // without it the result would be 418, just outside the lane.
    auto column = [&](double t) { return int(std::trunc(418 * std::min(t, view * 0.9999) / view)) + x0; };
    for (auto [t1, t2] : segments) {
        const int x1 = column(t1), x2 = column(t2);
        sc.fillRect(x1, y0, x2 - x1 + 1, 17, 0x001100);
        for (int x = x1; x < x2; ++x) {
            // The envelope is a decay that restarts every 26 columns from the segment's start,
            // scaled by a slow sine between 0.2 and 1.0. The lane number shifts the sine so that
            // lanes differ. A level of 8 spans 16 pixels around row 9 and still fits the 17-pixel
            // body.
            const double ph = std::fmod((x - x1) / 26.0, 1.0);
            const int level = std::clamp(int(8 * (1 - ph) * (0.6 + 0.4 * std::sin(x * 0.05 + lane))), 0, 8);
            // Level 0 needs its own branch: twice zero would ask for a column of no pixels, and
            // silent stretches would lose their centre line.
            if (level == 0)
                sc.drawGradientColumn(x, y0 + 9, 1, 9, lane == 5 ? 1 : 0);
            else
                sc.drawGradientColumn(x, y0 + 9 - level, 2 * level, 9 - level, lane == 5 ? 1 : 0);
        }
    }
    for (auto [t, selected] : points)
        s.showAt("Track_3DPoint", 0, selected ? 1 : 0, column(t), y0);
    double t = 0;
    for (int x = x0; x < x0 + 418; ++x) {
        const double next = t + view / 418;
        // A line goes where the step to the next pixel crosses a quarter of a time unit, in
        // 0xFFFF00 if it also crosses a whole one. With a view of 2.0 the first falls on column
        // 52, since 52 steps reach 0.2488 and 53 reach 0.2536.
        if (std::floor(4 * next) > std::floor(4 * t))
            sc.drawVLine(x, y0, 19, std::floor(next) > std::floor(t) ? 0xFFFF00 : 0xFFFFFF);
        t = next;
    }
}

void composeEditor(Scene& s) {
    showMainPanel(s, false);
    s.show("Track_Editor_Background");
    const double view = 2.0;
    for (int k = 0; k < 16; ++k) {
        std::vector<std::pair<double, double>> segs;
        std::vector<std::pair<double, bool>> pts;
        if (k == 0) segs = {{0.0, 2.0}};
        if (k == 1) segs = {{0.25, 0.75}, {1.25, 1.75}};
        if (k == 3) segs = {{0.5, 1.5}};
        // The only lane with points. Its three points, the middle one selected, match the three
        // path positions drawn on the 3D panel below.
        if (k == 4) segs = {{0.0, 1.0}}, pts = {{0.1, false}, {0.45, true}, {0.8, false}};
        if (k == 5) segs = {{1.0, 2.0}};
        if (k == 7) segs = {{0.0, 0.5}, {1.0, 1.5}};
        if (k == 9) segs = {{1.5, 2.0}};
        paintLane(s, k, segs, pts, view);
    }
    s.show("Track_Scroll_Bar");
    const QRect bar = L::kEditorScrollBar;
    s.screen().fillRect(bar.x() + bar.width() / 8, bar.y() + 2, bar.width() / 2, bar.height() - 2, rgb(232, 255, 175));
    s.show("Track_Scroll_Left");
    s.show("Track_Scroll_Right");
    // This inverts what is already on the surface, so it has to follow the lanes.
    s.screen().invertVLine(L::kLaneX + 150, 10, 302);
    s.showAt("Track_Editor_Button", 1, 0, L::kEditorButton.x(), L::kEditorButton.y() + L::kEditorButtonTravel);
    // The 3D panel in its Track Editor form: the path of the current key's points.
    const double path[3][2] = {{-3.0, 1.0}, {0.5, 4.0}, {4.5, 2.0}};
    for (int i = 0; i + 1 < 3; ++i) {
        const QPoint a = project(path[i][0], path[i][1]), b = project(path[i + 1][0], path[i + 1][1]);
        s.screen().drawLine(a.x(), a.y(), b.x(), b.y(), 0xFFFFFF);
    }
    // Markers come after the connecting lines so that they sit on top. The middle one is then
    // drawn again as variant 1, over its plain form.
    for (const auto& pt : path) showMarker(s, pt[0], pt[1], 0);
    showMarker(s, path[1][0], path[1][1], 1);
}

// Every picture of every element, transparent pixels magenta, at twice the size.
QImage contactSheet(const SkinBook& book, const LoadedSkin& skin) {
    const int scale = 2, width = 1400;
    // Pictures are laid out in rows, `rowH` holding the tallest of the current row. The height is
    // a generous limit that is cropped at the end.
    QImage sheet(width, 6000, QImage::Format_RGB32);
    sheet.fill(QColor(60, 60, 66));
    QPainter p(&sheet);
    p.setFont(labelFont(11, true, false));
    int x = 8, y = 8, rowH = 0;
    for (const Element& e : book.elements()) {
        if (e.name == "Background" || e.name == "Rhx_Background") continue;
        // One of each kind of the many alike: a pad, a meter.
        if (e.name.rfind("Pasek", 0) == 0 && e.name != "PasekLewy00") continue;
        if (e.name.rfind("Key", 0) == 0 && e.name != "Key0") continue;
        for (const Variant& v : e.variants)
            for (int f = 0; f < 2; ++f) {
                // Elements with more than 14 variants show every fourth and the last. Twenty
                // variants numbered from 0 give 0, 4, 8, 12, 16 and 19. The test for the last one
                // relies on numbering from 0 without gaps.
                if (e.variants.size() > 14 && v.number % 4 != 0 && v.number + 1 != int(e.variants.size())) continue;
                const SkinImage& img = skin.image(e.name, v.number, f);
                if (!img.sprite) continue;
                const auto& sp = *img.sprite;
                QImage pic(sp.width, sp.height, QImage::Format_RGB32);
                for (int py = 0; py < sp.height; ++py)
                    for (int px = 0; px < sp.width; ++px) {
                        const std::uint32_t c = sp.at(px, py);
                        // A pixel value of 0 means transparent, so it must be told apart before
                        // the alpha bits are added.
                        pic.setPixel(px, py, c ? 0xFF000000u | c : 0xFFFF00FFu);
                    }
                // At least 90 pixels wide, to give the caption room over tiny pictures; the extra
                // 16 in height hold the caption line.
                const int w = std::max(sp.width * scale, 90), h = sp.height * scale + 16;
                if (x + w > width) x = 8, y += rowH + 8, rowH = 0;
                if (y + h > sheet.height()) break;
                p.setPen(Qt::white);
                p.drawText(x, y + 11, QString::fromStdString(e.name) + " " + QString::number(v.number) + (f ? "b" : "a"));
                p.drawImage(QRect(x, y + 14, sp.width * scale, sp.height * scale), pic);
                x += w + 8;
                rowH = std::max(rowH, h);
            }
    }
    p.end();
    return sheet.copy(0, 0, width, std::min(sheet.height(), y + rowH + 16));
}

// The start-up picture as the program paints it: through its reader, onto its surface.
bool splashScene(const std::filesystem::path& dataDir, QImage& out, std::string& why) {
    zk::ui::Sprite sprite;
    std::string reason;
    if (zk::ui::convertBitmap(readFile(dataDir / "splash.bmp"), sprite, &reason) != 0) {
        why = (dataDir / "splash.bmp").string() + ": " + reason;
        return false;
    }
    Screen screen;
    screen.init(nullptr);
    screen.drawSprite(zk::ui::makeSkinImage(std::move(sprite)), 0, 0);
    out = QImage(L::kWidth, L::kHeight, QImage::Format_RGB32);
    for (int y = 0; y < L::kHeight; ++y)
        for (int x = 0; x < L::kWidth; ++x) out.setPixel(x, y, 0xFF000000u | screen.pixel(x, y));
    return true;
}

// The icon at the sizes a desktop shows it, on a dark and on a light ground, the small ones
// also enlarged pixel for pixel.
QImage iconSheet(const QImage& icon) {
    const int sizes[] = {256, 64, 48, 32, 24, 16};
    // Two bands of 280 rows make exactly these 560, so the fills below cover every pixel of an
    // image that starts uninitialised.
    QImage sheet(2 * 460, 2 * 256 + 3 * 16, QImage::Format_RGB32);
    QPainter p(&sheet);
    for (int ground = 0; ground < 2; ++ground) {
        const QRect band(0, ground * (256 + 24), sheet.width(), 256 + 24);
        p.fillRect(band, ground ? QColor(236, 236, 238) : QColor(40, 42, 46));
        int x = 12;
        for (int s : sizes) {
            const QImage small = icon.scaled(s, s, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            p.drawImage(x, band.top() + 12, small);
            if (s <= 32) {
                // Whole-number zoom brings each small size to 96 pixels: 32 by 3, 24 by 4, 16 by
                // 6.
                const int zoom = 96 / s;
                p.drawImage(QRect(x, band.top() + 24 + s, s * zoom, s * zoom), small);
                x += std::max(s, s * zoom);
            } else {
                x += s;
            }
            x += 14;
        }
    }
    p.end();
    return sheet;
}

bool save(const QImage& img, const std::filesystem::path& dir, const std::string& name, std::string& why) {
    const bool ok = img.save(QString::fromStdString((dir / (name + ".png")).string())) &&
                    img.scaled(img.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                        .save(QString::fromStdString((dir / (name + "_2x.png")).string()));
    if (!ok) why = "cannot write " + (dir / name).string() + ".png";
    return ok;
}

}  // namespace

bool writePreviews(const SkinBook& book, const std::filesystem::path& dataDir, const std::filesystem::path& fontFile,
                   const std::filesystem::path& outDir, std::string& why) {
    LoadedSkin skin;
    if (!skin.load(book, dataDir, why)) return false;
    zk::ui::BitmapFont font;
    // The font is optional: with an empty path or a failed load the scenes are still drawn, using
    // the screen's own font.
    const bool haveFont = !fontFile.empty() && font.load(readFile(fontFile)) == 0;
    std::error_code ec;
    // The error code is not examined, because a directory that could not be made shows up as a
    // failed write in save().
    std::filesystem::create_directories(outDir, ec);
    const auto scene = [&](void (*compose)(Scene&), const std::string& name) {
        // Each composition gets a fresh surface, so nothing drawn for one picture carries over
        // into the next.
        Scene s(skin, haveFont ? &font : nullptr);
        compose(s);
        return save(s.image(), outDir, name, why);
    };
    QImage splash;
    const QImage icon(QString::fromStdString((dataDir / "zelkora.png").string()));
    // Checked before the first picture is saved, so an unreadable icon leaves no partial set
    // behind.
    if (icon.isNull()) {
        why = "cannot read " + (dataDir / "zelkora.png").string();
        return false;
    }
    // The chain runs left to right and stops at the first failure; pictures saved before it stay
    // on disk. `splash` must be filled by splashScene before it is saved.
    return scene(composeMain, "main") && scene(composeIdle, "main_idle") && scene(composeDrums, "drums") &&
           scene(composeEditor, "editor") && save(contactSheet(book, skin), outDir, "sheet", why) &&
           splashScene(dataDir, splash, why) && save(splash, outDir, "splash", why) &&
           save(iconSheet(icon), outDir, "icon", why);
}

}  // namespace zk::skin
