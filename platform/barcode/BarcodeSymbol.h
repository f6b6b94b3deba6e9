#pragma once
// An encoded barcode as a grid of modules, the form the painter draws from:
// libzint's encoding (or the library's own for Code 128 in one code set),
// with the row heights, binding rules and MaxiCode geometry the grid alone
// does not tell.
#include "platform/barcode/BarcodeErrors.h"
#include "platform/barcode/BarcodeTypes.h"
#include "platform/os/CodePages.h"

#include <cstdint>
#include <vector>

// How the edges of a symbol's bars land on pixels when a module is two to
// three pixels, not a whole number of them (a label on the screen at most
// zooms): a pixel is then a large share of a module, and some readers take
// elements that should be alike but differ by one as different.
enum class TEdgeRule {
    // Every edge on the pixel nearest its true place.
    Nearest,
    // Where a module is a little over a whole number of pixels, elements of
    // one module all alike, the module rounded down; the wider elements end
    // on the pixel nearest their true place and so take up what the narrow
    // ones lack. Otherwise as Nearest.
    EvenNarrow,
    // A code of narrow and wide elements: every narrow element the module
    // rounded down, the wide ones ending on their nearest pixel.
    TwoWidths,
};

struct TBarcodeSymbol {
    // Width in modules.
    int Columns = 0;
    // One entry per row of modules, 1 for a dark module.
    std::vector<std::vector<uint8_t>> Rows;
    // Height of each row in modules. A height between 0 and 2 (separator
    // rows, matrix rows) is fixed; the other rows share the height left, in
    // proportion to their heights (0 counting as 1).
    std::vector<float> RowHeights;
    // Stacked symbols bound by rules of this many modules above, below and
    // between the rows; between the rows the rule leaves out the first
    // SeparatorInsetLeft and the last SeparatorInsetRight modules.
    int BindModules = 0;
    int SeparatorInsetLeft = 0;
    int SeparatorInsetRight = 0;

    // MaxiCode: hexagons (centre and height across the points) and the
    // rings of its finder, in modules from the symbol's top left.
    struct THexagon {
        float X, Y, Diameter;
    };
    struct TRing {
        float X, Y, Diameter, LineWidth;
    };
    std::vector<THexagon> Hexagons;
    std::vector<TRing> Rings;
    // MaxiCode's fixed height in modules.
    float HexHeight = 0;

    TEdgeRule Edges = TEdgeRule::Nearest;

    // The human-readable line (check digits included); empty for types that
    // have none.
    WideString Text;

    bool Empty() const { return Columns == 0; }
};

// Encodes the text the encoder is to get (EncoderInput) as the type's
// symbol. segmentsPerRow sets the width of GS1 DataBar Expanded Stacked.
// The input is text in codePage: a readable line that shows the data shows
// its characters in that page. On failure returns the library's code and
// puts the encoder's own words into detail.
BarcodeResult EncodeBarcodeSymbol(const TBarcodeTypeInfo& type, const AnsiString& input, int segmentsPerRow,
                                  TBarcodeSymbol& symbol, AnsiString& detail, UINT codePage = CP_ACP);
