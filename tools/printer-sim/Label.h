#pragma once
// The labels a printer holds: header fields and the objects of their DRAW_
// blocks, read from label text the way a printer takes it.
#include "tools/printer-sim/Script.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace printersim {

// A 1-bit picture as label text carries it: rows of (Width + 7) / 8 bytes,
// a set bit is a printed dot, the leftmost dot in the most significant bit.
struct TPicture {
    int Width = 0;
    int Height = 0;
    std::string Rows;

    bool Empty() const { return Width <= 0 || Height <= 0; }
    bool Dot(int x, int y) const;
};

struct TLabelObject {
    std::string Kind; // its DRAW_ word
    double X = 0, Y = 0, Width = 0, Height = 0, LineWidth = 0;
    int Angle = 0, Size = 0, BarWidth = 1;
    std::string Font, Text, BarType;
    std::u16string UnicodeText;
    bool Inverse = false, Readable = false, Bold = false, Italic = false, Underline = false, Locked = false;
    TPicture Picture; // a graphic's picture, or the printer-resolution picture of a PC-font text or barcode
};

struct TLabel {
    std::string Title, FileName, Author, Description;
    long Width = 533;  // tenths of a millimetre
    long Height = 900; // tenths of a millimetre
    std::vector<TLabelObject> Objects;
    size_t Bytes = 0;       // length of the label text it came from
    size_t SourceStart = 0; // where that text began in its request
    std::string Source;     // the text itself, as READ_LABEL_SOURCE gives it back
};

bool IsDrawWord(std::string_view word);

// Reads the key lines of the DRAW_ block whose word was just taken and adds
// its object to the label. The result is the block's error line, when it has
// one; the object is then dropped.
std::optional<std::string> ReadDrawBlock(std::string_view word, TScriptCursor& cursor, TLabel& label);

} // namespace printersim
