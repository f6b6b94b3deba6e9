#include "tests/platform/barcode/Decoders.h"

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

std::string CodablockFRows(const QImage& image)
{
    // The rows lie between the rules that bind them: pixel rows with a run
    // of ink across most of the symbol (the rules between the rows leave
    // out its start and stop characters), where a bar is a few modules
    // wide. Each row is read on its own: ZXing takes stacked Code 128 rows
    // in one picture for one symbol of several lines.
    const TInk ink(image);
    const QRect box = ink.Box();
    if (box.isEmpty())
        return {};
    const auto isRule = [&](int y) {
        int run = 0, longest = 0;
        for (int x = box.left(); x <= box.right(); ++x) {
            run = ink.Dark(x, y) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return longest * 3 > box.width();
    };
    std::string data;
    for (int y = box.top(); y <= box.bottom();) {
        if (isRule(y)) {
            ++y;
            continue;
        }
        const int first = y;
        while (y <= box.bottom() && !isRule(y))
            ++y;
        const QImage row = image.copy(box.left(), first, box.width(), y - first);
        const std::vector<TDecoded> read = DecodeBytes(WithQuietZone(row, 40), TDecoder::Zxing);
        if (read.size() == 1 && read[0].Format == "Code128")
            data += read[0].Text.substr(
                std::min(read[0].Text.size(), RowIndicatorLength(ink, box, (first + y) / 2)));
    }
    return data;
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
    }
    return "";
}

} // namespace barcodetest
