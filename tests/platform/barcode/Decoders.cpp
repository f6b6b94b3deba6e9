#include "tests/platform/barcode/Decoders.h"

#include "platform/barcode/Code128.h"
#include "tests/platform/barcode/DecoderBackends.h"
#include "tests/platform/barcode/InkPicture.h"

#include <algorithm>
#include <cmath>

namespace barcodetest {

std::vector<unsigned char> PackedRows(const QImage& grey)
{
    std::vector<unsigned char> pixels(size_t(grey.width()) * size_t(grey.height()));
    for (int y = 0; y < grey.height(); ++y)
        std::copy_n(grey.constScanLine(y), grey.width(), pixels.begin() + ptrdiff_t(y) * grey.width());
    return pixels;
}

std::vector<TDecoded> Decode(TDecoder decoder, const QImage& image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    switch (decoder) {
    case TDecoder::Zbar:
        return DecodeZbar(grey);
    case TDecoder::Dmtx:
        return DecodeDmtx(grey);
    case TDecoder::Zxing:
        return DecodeZxing(grey);
    case TDecoder::Script:
        return DecodeScript(grey);
    }
    return {};
}

std::vector<TDecoded> DecodeBytes(const QImage& image, TDecoder decoder)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    switch (decoder) {
    case TDecoder::Zbar:
        return DecodeZbar(grey, true);
    case TDecoder::Dmtx:
        // libdmtx gives the bytes as they stand.
        return DecodeDmtx(grey);
    case TDecoder::Zxing:
        return DecodeZxing(grey, true);
    case TDecoder::Script:
        return DecodeScript(grey);
    }
    return {};
}

namespace {

// How many characters the row indicator of a Codablock-F row reads as. A
// row opens with Start A and a character that chooses the row's code set
// (Code B, Code C, or a shift), and the indicator follows in that set: two
// digits after Code C, whose bars and spaces are 1 1 3 1 4 1 modules wide,
// else one character.
size_t RowIndicatorLength(const TInk& ink, const QRect& box, int y)
{
    constexpr int SymbolRuns = 6, SymbolModules = 11;
    std::vector<int> runs;
    int x = box.left();
    while (x <= box.right() && !ink.Dark(x, y))
        ++x;
    while (x <= box.right() && runs.size() < 2 * SymbolRuns) {
        const bool dark = ink.Dark(x, y);
        int end = x;
        while (end <= box.right() && ink.Dark(end, y) == dark)
            ++end;
        runs.push_back(end - x);
        x = end;
    }
    if (runs.size() < 2 * SymbolRuns)
        return 1;
    double module = 0;
    for (int i = 0; i < SymbolRuns; ++i)
        module += runs[size_t(i)];
    module /= SymbolModules;
    const int codeC[SymbolRuns] = {1, 1, 3, 1, 4, 1};
    for (int i = 0; i < SymbolRuns; ++i)
        if (std::lround(runs[size_t(SymbolRuns + i)] / module) != codeC[i])
            return 1;
    return 2;
}

} // namespace

namespace {

// The rows of a Codablock-F symbol lie between the rules that bind them:
// pixel rows with a run of ink across most of the symbol (the rules between
// the rows leave out its start and stop characters), where a bar is a few
// modules wide. Calls row(first, end) for each row's pixel rows.
template <typename Row> void EachCodablockFRow(const TInk& ink, const QRect& box, Row row)
{
    const auto isRule = [&](int y) {
        int run = 0, longest = 0;
        for (int x = box.left(); x <= box.right(); ++x) {
            run = ink.Dark(x, y) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return longest * 3 > box.width();
    };
    for (int y = box.top(); y <= box.bottom();) {
        if (isRule(y)) {
            ++y;
            continue;
        }
        const int first = y;
        while (y <= box.bottom() && !isRule(y))
            ++y;
        row(first, y);
    }
}

// The widths of the bars and spaces across a pixel row of the box, from its
// first bar to its last.
std::vector<int> CodablockRuns(const TInk& ink, const QRect& box, int y)
{
    std::vector<int> runs;
    int x = box.left();
    while (x <= box.right() && !ink.Dark(x, y))
        ++x;
    while (x <= box.right()) {
        const bool dark = ink.Dark(x, y);
        int end = x;
        while (end <= box.right() && ink.Dark(end, y) == dark)
            ++end;
        if (!dark && end > box.right())
            break;
        runs.push_back(end - x);
        x = end;
    }
    return runs;
}

// The symbol values of a Code 128 row from its bars and spaces, without
// its check character: every six runs are eleven modules (the stop's seven
// thirteen), each run rounded to whole modules of its own character's
// width. Empty when they are not, or the check character does not fit.
std::vector<int> CodablockRowValues(const std::vector<int>& runs)
{
    if (runs.size() < 7 || (runs.size() - 7) % 6 != 0)
        return {};
    std::vector<uint8_t> modules;
    uint8_t dark = 1;
    for (size_t at = 0; at < runs.size(); at += 6) {
        const size_t count = at + 7 == runs.size() ? 7 : 6;
        double width = 0;
        for (size_t i = 0; i < count; ++i)
            width += runs[at + i];
        const double module = width / (count == 7 ? 13 : 11);
        for (size_t i = 0; i < count; ++i, dark ^= 1)
            modules.insert(modules.end(), size_t(std::max(1L, std::lround(runs[at + i] / module))), dark);
        if (count == 7)
            break;
    }
    std::vector<int> values;
    return ReadCode128Values(modules, values) ? values : std::vector<int>();
}

// Reads the rows' symbol characters as one stream.
struct TStreamReader {
    static constexpr int A = 0, B = 1, C = 2;
    std::string Out;
    bool Latched = false, Marked = false;

    // A row indicator or check character from its value in set A, B or C.
    static int Number(int value, int set)
    {
        if (set == C)
            return value;
        return value >= 64 ? value - 64 : value < 16 ? value + 32 : value + 22;
    }

    // The data of one row: false with the reason when it does not read.
    // Ends in the set the row ends in.
    bool Row(const std::vector<int>& data, int& set, std::string& error)
    {
        bool shifted = false;
        for (int v : data) {
            const int now = shifted ? (set == A ? B : A) : set;
            shifted = false;
            if (now == C) {
                if (v < 100 && !Marked) {
                    Out += char('0' + v / 10);
                    Out += char('0' + v % 10);
                } else if (v == 100 || v == 101) {
                    set = v == 100 ? B : A;
                } else {
                    error = "a digit pair marked by FNC4";
                    return false;
                }
            } else if (v < 96) {
                const int ascii = now == A ? (v < 64 ? v + 32 : v - 64) : v + 32;
                Out += char(ascii | (Latched != Marked ? 0x80 : 0));
                Marked = false;
            } else if (v == (now == A ? 101 : 100)) {
                Latched = Marked ? !Latched : Latched;
                Marked = !Marked;
            } else if (v == 98) {
                shifted = true;
            } else if (v == 99) {
                set = C;
            } else if (v == (now == A ? 100 : 101)) {
                set = now == A ? B : A;
            } else {
                error = "function character " + std::to_string(v);
                return false;
            }
        }
        return true;
    }
};

// The rows' values as one stream: each row opens with Start A, the character
// of its code set and its indicator; the last closes with the two check
// characters.
void ReadStream(const std::vector<std::vector<int>>& rows, TCodablockFRead& read)
{
    using R = TStreamReader;
    R reader;
    const auto fail = [&](const std::string& why) {
        read.Stream.clear();
        read.StreamError = why;
    };
    if (rows.size() < 2)
        return fail("fewer than two rows");
    int set = R::B;
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::vector<int>& row = rows[r];
        const std::string where = "row " + std::to_string(r) + ": ";
        if (row.size() < 4 || row[0] != 103 || (row[1] != 98 && row[1] != 99 && row[1] != 100))
            return fail(where + "no Start A and code set character");
        set = row[1] == 98 ? R::A : row[1] == 99 ? R::C : R::B;
        const int indicator = R::Number(row[2], set == R::A ? R::B : set);
        const int expected = r == 0 ? int(rows.size()) - 2 : int(r) + 42;
        if (indicator != expected)
            return fail(where + "indicator " + std::to_string(indicator) + ", not " +
                        std::to_string(expected));
        const bool last = r + 1 == rows.size();
        const std::vector<int> data(row.begin() + 3, last ? row.end() - 2 : row.end());
        if (last && data.size() + 2 + 3 > row.size())
            return fail(where + "no room for the check characters");
        std::string error;
        if (!reader.Row(data, set, error))
            return fail(where + error);
    }
    if (reader.Marked)
        return fail("an FNC4 without its character");
    const std::vector<int>& last = rows.back();
    long first = 0, second = 0;
    for (size_t i = 0; i < reader.Out.size(); ++i) {
        const long byte = static_cast<unsigned char>(reader.Out[i]);
        first += long(i + 1) * byte;
        second += long(i) * byte;
    }
    const int k1 = R::Number(last[last.size() - 2], set), k2 = R::Number(last.back(), set);
    if (k1 != first % 86 || k2 != second % 86)
        return fail("check characters " + std::to_string(k1) + " " + std::to_string(k2) + " do not fit");
    read.Stream = reader.Out;
    read.StreamError.clear();
}

} // namespace

TCodablockFRead ReadCodablockF(const QImage& image)
{
    TCodablockFRead read;
    const TInk ink(image);
    const QRect box = ink.Box();
    if (box.isEmpty()) {
        read.StreamError = "no ink";
        return read;
    }
    std::vector<std::vector<int>> values;
    bool everyRow = true;
    EachCodablockFRow(ink, box, [&](int first, int end) {
        // Each row on its own: ZXing takes stacked Code 128 rows in one
        // picture for one symbol of several lines.
        const QImage row = image.copy(box.left(), first, box.width(), end - first);
        const std::vector<TDecoded> found = DecodeBytes(WithQuietZone(row, 40), TDecoder::Zxing);
        if (found.size() == 1 && found[0].Format == "Code128")
            read.Rows.push_back(found[0].Text.substr(
                std::min(found[0].Text.size(), RowIndicatorLength(ink, box, (first + end) / 2))));
        else
            read.Rows.push_back(std::nullopt);
        values.push_back(CodablockRowValues(CodablockRuns(ink, box, (first + end) / 2)));
        everyRow = everyRow && !values.back().empty();
    });
    if (!everyRow)
        read.StreamError = "a row's bars are no Code 128 characters";
    else
        ReadStream(values, read);
    return read;
}

TCodablockFRowsText RowsText(const TCodablockFRead& read)
{
    TCodablockFRowsText text;
    text.EveryRowRead = !read.Rows.empty();
    for (const std::optional<std::string>& row : read.Rows) {
        text.EveryRowRead = text.EveryRowRead && row.has_value();
        text.Bytes += row.value_or("");
    }
    return text;
}

const char* DecoderName(TDecoder decoder)
{
    switch (decoder) {
    case TDecoder::Zbar:
        return "zbar";
    case TDecoder::Dmtx:
        return "libdmtx";
    case TDecoder::Zxing:
        return "ZXing";
    case TDecoder::Script:
        return "the reader script";
    }
    return "";
}

} // namespace barcodetest
