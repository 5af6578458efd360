#pragma once
// The skin script "data\script.txt" and the loader that reads it into a SkinTable.
//
// Format, exactly as this parser accepts it:
// - Plain 8-bit text. Lines are read as fgets with a 128-byte buffer: a read takes up to and
//   including the next line feed, at most 127 bytes. The LAST BYTE OF EVERY READ IS DROPPED
//   (normally the line feed). So end every line, the last one too, with "\n", and keep lines to
//   126 characters before it: a longer line is read in pieces of 127 bytes, each piece loses its
//   last byte and the rest is parsed as a line of its own. "\r\n" endings are harmless (the
//   carriage return is a blank). Avoid NUL bytes: the text stops at one, and the byte
//   dropped is then the one before it.
// - Then a line that is empty or blank, or whose first character is ';', is a comment.
// - Any other line is two words separated by blanks (spaces, tabs, "\r"; leading blanks and
//   any further words are ignored): a key and a value. Values cannot contain blanks.
// - Keys, exact and case-sensitive, the colon included:
//     NAME: <name>   starts the next item, named <name> (up to 127 characters; the first
//                    item of a name is the one controls find). At most 512 items: later NAME:
//                    lines, and the lines that belong to them, are ignored.
//     X: <number>    x of the current item; Y: <number> its y. The number is read as a
//                    decimal (sign, digits, optional fraction and exponent: "12.9", "-3.7",
//                    "1e2") and truncated toward zero (12, -3, 100), kept within 32 bits;
//                    text after the number is ignored, a value that starts with no number
//                    ignores the line. See "Positions" below.
//     VAR: <n>       the variant the following BMP lines fill, read like "%d" ("3", "+3",
//                    "3.5" gives 3). It starts at 0 and is NOT reset by NAME:, so it carries
//                    over into the next items until the next VAR: line. Outside 0–95 the BMP
//                    lines that follow are ignored until a valid VAR: line.
//     BMP1: <file>   image 1 of the current variant: the data file "data\" + <file>, a 24-bit
//                    uncompressed BMP whose black (0,0,0) pixels are transparent and which
//                    must hold at least one non-black pixel.
//     BMP2: <file>   image 2 likewise; the value NULL (exactly) leaves image 2 empty, as
//                    it is when no BMP2: line is given.
//   Any other key, and a known key without a value, is ignored. X:, Y:, BMP1: and BMP2:
//   before the first NAME: are ignored; VAR: may stand anywhere.
// - A bitmap that cannot be read, is not such a BMP, or is all black ends loading with an
//   error (the program then quits); a file named twice is read once.
// - <file> is looked up by the data layer: archive members first (names compared upper-cased,
//   '/' and '\' alike), then the data folder.
// - A control's size is that of variant 0, image 1 of its element; its hit area is where its
//   current image is not black. The names the program binds, and their groups, are listed by
//   programSkinElements() and requiredSkinElements() in ui/skin_binding.h.
// - Positions: a bitmap is trimmed to its non-black pixels but drawn where they stood in it,
//   so X/Y is the top-left corner of the whole bitmap. A control attached to an element is
//   placed at the item's X/Y minus its container's position relative to the container's own
//   parent; in effect X/Y are surface coordinates for the three groups and their direct
//   children, while Key0-15 and PasekLewy/PasekPrawy (in groups attached without an element)
//   are relative to the "Background" group's position, i.e. surface coordinates too while
//   "Background" is at (0, 0).
// Example:
//   ; main panel
//   NAME: Play
//   X: 560
//   Y: 20
//   VAR: 0
//   BMP1: play_up.bmp
//   BMP2: play_down.bmp
//   VAR: 1
//   BMP1: play_run_up.bmp
//   BMP2: NULL
//
// User-interface thread (the loader calls the idle callback and the reader on it).

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ui/skin_item.h"

namespace zk::ui {

inline constexpr const char* kSkinScriptName = "data\\script.txt";

// Returns the whole content of a program data file ("data\play_up.bmp"), or nothing when it
// cannot be opened or read. The application reads through its data archive; tests from memory.
using DataReader = std::function<std::optional<std::vector<std::uint8_t>>(const std::string& name)>;

// A line the loader passed over, with why (1-based line number, as the reads count them).
struct SkinNote {
    int line = 0;
    std::string text;
};

struct SkinLoadReport {
    int code = 0;           // the loader's result code
    std::string error;      // what ended loading, for the user ("" on success)
    std::vector<SkinNote> notes;  // the first kMaxNotes ignored lines
    std::size_t noteCount = 0;    // all ignored lines
    static constexpr std::size_t kMaxNotes = 64;
};

// Parses the script bytes into `table` (cleared first), loading every bitmap through `read`.
// `idle`, when set, is called once before each line. Returns kOk; kDataFileMissing when a
// bitmap cannot be read, or the code of convertBitmap for a bad one, which end loading (the
// items read so far stay). Never fails on the script's own text: bad lines are ignored and
// noted in `report`.
int parseSkinScript(std::span<const std::uint8_t> script, const DataReader& read, SkinTable& table,
                    SkinLoadReport* report = nullptr, const std::function<void()>& idle = {});

// Reads kSkinScriptName through `read` and parses it; kDataFileMissing (the table left empty)
// when there is no script.
int loadSkin(const DataReader& read, SkinTable& table, SkinLoadReport* report = nullptr,
             const std::function<void()>& idle = {});

}  // namespace zk::ui
