/*
 * Turns the bytes of a skin script into table items with their positions and images. A reader cuts
 * the bytes into lines, and a parser acts on each line in turn, keeping the current item and
 * variant between lines, so line order decides where a value lands. Faults in the text become
 * notes and parsing goes on, while a bitmap that cannot be loaded returns a code that passes up
 * through every caller and stops the run. Bitmaps are cached by file name for one run.
 */
#include "ui/skin_script.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <string_view>
#include <system_error>

#include "base/result_code.h"

namespace zk::ui {
namespace {

// The script is read as fgets into a 128-byte buffer does.
constexpr std::size_t kReadBytes = 127;

// One read of the script: up to and including the next line feed, at most 127 bytes; its text
// ends at a NUL byte, and its last byte is dropped (normally the line feed).
class LineReader {
public:
    explicit LineReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool next(std::string& line) {
        if (at_ >= bytes_.size()) return false;
        std::size_t n = 0;
        // Counts the line feed in n before stopping, so "X: 5\n" gives n = 5 and, after the last
        // byte is dropped, the text "X: 5". A final "X: 20" without a line feed becomes "X: 2".
        while (n < kReadBytes && at_ + n < bytes_.size())
            if (bytes_[at_ + n++] == '\n') break;
        std::size_t length = 0;
        while (length < n && bytes_[at_ + length] != 0) ++length;
        line.assign(reinterpret_cast<const char*>(bytes_.data() + at_), length);
        if (!line.empty()) line.pop_back();
        // Advances by the bytes read, not by the text length, so whatever follows a NUL is skipped
        // up to the end of this read.
        at_ += n;
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// The blanks of the C locale, which is how the script's words were always split.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Cuts the first word off `rest` and leaves the remainder there for the next call. The result is
// empty when only blanks are left, and it points into the caller's text, so that text must outlive
// it.
std::string_view nextWord(std::string_view& rest) {
    std::size_t b = 0;
    while (b < rest.size() && isBlank(rest[b])) ++b;
    std::size_t e = b;
    while (e < rest.size() && !isBlank(rest[e])) ++e;
    const std::string_view word = rest.substr(b, e - b);
    rest.remove_prefix(e);
    return word;
}

// Skips one '+' as the C readers do; from_chars knows only '-'.
const char* skipPlus(const char* b, const char* e) {
    // "+-5" keeps its plus, so from_chars rejects it; skipping the plus would let it pass as -5. A
    // lone "+" becomes empty text, which is rejected too.
    if (b < e && *b == '+' && (b + 1 == e || b[1] != '-')) return b + 1;
    return b;
}

// A decimal number truncated toward zero and kept within 32 bits; none when the text starts
// with no number. `trailing` tells whether text follows the number.
std::optional<std::int32_t> readCoordinate(std::string_view text, bool& trailing) {
    const char* b = skipPlus(text.data(), text.data() + text.size());
    const char* e = text.data() + text.size();
    double value = 0;
    auto [end, ec] = std::from_chars(b, e, value, std::chars_format::general);
    if (ec == std::errc::invalid_argument) return std::nullopt;
    trailing = end != e;
    // from_chars leaves `value` unchanged here, so the text itself must tell the direction:
    // "1e-999" gives 0, while "-1e999" becomes minus infinity and is clamped below to the smallest
    // 32-bit value.
    if (ec == std::errc::result_out_of_range) {
        // Too small to be anything but 0, or too large in either direction.
        const std::string_view number(b, std::size_t(end - b));
        const std::size_t exp = number.find_first_of("eE");
        if (exp != std::string_view::npos && exp + 1 < number.size() && number[exp + 1] == '-') return 0;
        value = *b == '-' ? -HUGE_VAL : HUGE_VAL;
    }
    // from_chars also accepts "nan", which no clamp can bring into range; "inf" passes and ends up
    // as the largest 32-bit value.
    if (std::isnan(value)) return std::nullopt;
    value = std::trunc(value);
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    // Clamped before the cast, since converting a double outside the 32-bit range is undefined.
    // Both limits are exact as doubles.
    return std::int32_t(value < lo ? lo : value > hi ? hi : value);
}

// An integer as "%d" reads it: sign and digits, the rest ignored. Values beyond 64 bits come
// back as the largest magnitude (they are out of the variant range either way).
std::optional<long long> readInteger(std::string_view text, bool& trailing) {
    const char* b = skipPlus(text.data(), text.data() + text.size());
    const char* e = text.data() + text.size();
    long long value = 0;
    auto [end, ec] = std::from_chars(b, e, value);
    if (ec == std::errc::invalid_argument) return std::nullopt;
    trailing = end != e;
    // Negative overflow also gives the positive maximum, so that is the number shown in
    // setVariant's note.
    if (ec == std::errc::result_out_of_range) value = std::numeric_limits<long long>::max();
    return value;
}

// Holds the state that carries over between lines. It keeps references to the reader, table and
// report, which must outlive it.
class ScriptParser {
public:
    ScriptParser(const DataReader& read, SkinTable& table, SkinLoadReport& report)
        : read_(read), table_(table), report_(report) {}

    // One line of the script; a result code other than kOk ends loading.
    int line(int number, const std::string& text) {
        number_ = number;
        // Only a ';' in the first column makes a silent comment; " ; text" reaches the key check
        // with the key ";" and is noted as unknown.
        if (text.empty() || text[0] == ';') return kOk;
        std::string_view rest = text;
        const std::string_view key = nextWord(rest);
        const std::string_view value = nextWord(rest);
        if (key.empty()) return kOk;  // only blanks
        // Handled before the checks below because a variant may be set before any item exists; an
        // empty value is noted by setVariant itself.
        if (key == "VAR:") return setVariant(value);
        if (key != "NAME:" && key != "X:" && key != "Y:" && key != "BMP1:" && key != "BMP2:") {
            note("unknown key \"" + std::string(key) + "\" ignored");
            return kOk;
        }
        if (value.empty()) {
            note("\"" + std::string(key) + "\" without a value ignored");
            return kOk;
        }
        if (key == "NAME:") return startItem(value);
        if (!item_) {
            note(std::string(key) + (afterLastItem_ ? " of an item beyond the 512th ignored"
                                                    : " before the first NAME: ignored"));
            return kOk;
        }
        if (key == "X:" || key == "Y:") return setCoordinate(key == "X:" ? item_->x : item_->y, key, value);
        return setImage(key == "BMP1:" ? 0 : 1, value);
    }

private:
    int startItem(std::string_view name) {
        // Becomes null once the table is full, so the lines that follow are ignored instead of
        // altering the 512th item. The variant is left as it was.
        item_ = table_.add(name);
        if (!item_) {
            afterLastItem_ = true;
            note("item \"" + std::string(name) + "\" beyond the 512th ignored");
        }
        return kOk;
    }

    int setVariant(std::string_view value) {
        bool trailing = false;
        const std::optional<long long> v = readInteger(value, trailing);
        if (!v) {
            note("VAR: without a number ignored");
            return kOk;
        }
        if (trailing) note("VAR: text after the number ignored");
        // An invalid number leaves variant_ alone and only blocks the bitmaps. "VAR: abc" returned
        // earlier and changes neither, so the previous variant stays in force.
        variantValid_ = *v >= 0 && *v < kSkinVariants;
        if (variantValid_) variant_ = int(*v);
        else note("VAR: " + std::to_string(*v) + " is outside 0-95: its bitmaps are ignored");
        return kOk;
    }

    int setCoordinate(std::int32_t& field, std::string_view key, std::string_view value) {
        bool trailing = false;
        const std::optional<std::int32_t> v = readCoordinate(value, trailing);
        if (!v) {
            note(std::string(key) + " without a number ignored");
            return kOk;
        }
        if (trailing) note(std::string(key) + " text after the number ignored");
        field = *v;
        return kOk;
    }

    int setImage(int frame, std::string_view file) {
        if (!variantValid_) {
            note("bitmap of an invalid variant ignored");
            return kOk;
        }
        SkinImage& slot = item_->variants[std::size_t(variant_)][std::size_t(frame)];
        // Only image 2 knows this word; "BMP1: NULL" tries to load the file data\NULL.
        if (frame == 1 && file == "NULL") {
            slot = {};
            return kOk;
        }
        return loadImage(file, slot);
    }

    int loadImage(std::string_view file, SkinImage& out) {
        const std::string key(file);
        // The key is the exact spelling in the script, so "a.bmp" and "A.bmp" are read separately.
        // A hit shares the Sprite already made.
        if (const auto cached = cache_.find(key); cached != cache_.end()) {
            out = cached->second;
            return kOk;
        }
        const std::string name = "data\\" + key;
        const std::optional<std::vector<std::uint8_t>> bytes = read_ ? read_(name) : std::nullopt;
        if (!bytes) return fail(kDataFileMissing, "cannot read the skin bitmap " + name);
        Sprite sprite;
        std::string why;
        if (const int rc = convertBitmap(*bytes, sprite, &why); rc != kOk)
            return fail(rc, "the skin bitmap " + name + " cannot be used: " + why);
        SkinImage image = makeSkinImage(std::move(sprite));
        // makeSkinImage reports failed allocation through a null sprite, so this test must come
        // before the image is cached.
        if (!image.sprite) return fail(kOutOfMemory, "out of memory for the skin bitmap " + name);
        out = cache_[key] = std::move(image);
        return kOk;
    }

    int fail(int code, std::string text) {
        report_.code = code;
        report_.error = "line " + std::to_string(number_) + ": " + text;
        return code;
    }

    void note(std::string text) {
        ++report_.noteCount;
        // Notes past the limit are still counted, so noteCount can exceed the size of the list.
        if (report_.notes.size() < SkinLoadReport::kMaxNotes) report_.notes.push_back({number_, std::move(text)});
    }

    const DataReader& read_;
    SkinTable& table_;
    SkinLoadReport& report_;
    SkinItem* item_ = nullptr;
    bool afterLastItem_ = false;
    int variant_ = 0;
    bool variantValid_ = true;
    int number_ = 0;
    std::map<std::string, SkinImage> cache_;
};

}  // namespace

int parseSkinScript(std::span<const std::uint8_t> script, const DataReader& read, SkinTable& table,
                    SkinLoadReport* report, const std::function<void()>& idle) {
    SkinLoadReport local;
    // The parser writes to a report unconditionally, so a local one stands in when the caller
    // passes none.
    SkinLoadReport& r = report ? *report : local;
    r = {};
    table.clear();
    ScriptParser parser(read, table, r);
    LineReader lines(script);
    std::string text;
    // Numbers count reads, not line feeds: a line of 200 characters takes two numbers and shifts
    // those after it.
    for (int number = 1;; ++number) {
        if (!lines.next(text)) break;
        if (idle) idle();
        if (const int rc = parser.line(number, text); rc != kOk) return rc;
    }
    return kOk;
}

int loadSkin(const DataReader& read, SkinTable& table, SkinLoadReport* report, const std::function<void()>& idle) {
    const std::optional<std::vector<std::uint8_t>> script = read ? read(kSkinScriptName) : std::nullopt;
    if (!script) {
        // parseSkinScript clears the table itself, but this path never reaches it.
        table.clear();
        if (report) {
            *report = {};
            report->code = kDataFileMissing;
            report->error = std::string("cannot read the skin script ") + kSkinScriptName;
        }
        return kDataFileMissing;
    }
    return parseSkinScript(*script, read, table, report, idle);
}

}  // namespace zk::ui
