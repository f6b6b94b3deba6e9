#pragma once
// Lays out and draws an encoded barcode on a canvas: modules on whole
// device pixels, the human-readable line in the caller's font above or
// below the bars, and the crossed-out picture of a barcode that failed.
#include "platform/barcode/BarcodeFont.h"
#include "platform/barcode/BarcodeSymbol.h"
#include "platform/gui/graphics/Canvas.h"

#include <vector>

// How a barcode is to look, as the library's setters leave it.
struct TBarcodeLook {
    // A symbol larger than the rectangle is refused instead of drawn cut off.
    bool MustFit = false;
    // Module widths rounded to whole device pixels.
    bool OptResolution = false;
    // The resolution the module width and the font are taken at; 0: the
    // device's own.
    int DpiX = 0;
    int DpiY = 0;
    // Module width in thousandths of a millimetre; 0: the symbol fills the
    // rectangle's width.
    int ModuleWidthUm = 0;
    // Module width in device pixels; above 0 it takes the place of the width
    // in micrometres.
    double ModulePixels = 0;
    // Device pixels per printer dot; 0 when the device draws on a grid of
    // its own. Above 0 the symbol is the printer's: every edge the drawing
    // rounds goes to a whole dot first, as the printer prints it, and that
    // dot's edge to its nearest pixel.
    double DotPixels = 0;
    // 1 left, 2 right, anything else centred under (or over) the symbol.
    int TextAlignment = 0;
    bool PrintText = true;
    bool TextAbove = false;
    LOGFONTA Font;
};

struct TBarcodeLayout {
    // Module width in device pixels.
    double ModuleWidth = 0;
    int Left = 0;
    int SymbolWidth = 0;
    // Top of each row of modules, and the bottom of the last as the final entry.
    std::vector<int> RowEdges;
    // Top of the symbol (its binding rule included) and its bottom.
    int SymbolTop = 0;
    int SymbolBottom = 0;
    int BindPixels = 0;
    bool HasText = false;
    WideString Text;
    int TextX = 0;
    int TextY = 0;
    int FontPixels = 0;
    // False when the symbol is larger than the rectangle.
    bool Fits = false;
};

// Where everything goes when the symbol is drawn into rect. Measures the
// text on the canvas and leaves the canvas's font as it was.
TBarcodeLayout LayoutBarcode(TCanvas* canvas, const TRect& rect, const TBarcodeSymbol& symbol,
                             const TBarcodeLook& look);

// The height in modules of a symbol made of square modules only (QR Code,
// Data Matrix, Aztec and their kind, MaxiCode); 0 for linear and stacked
// symbols, whose bars share the height they are given.
int SquareModuleRows(const TBarcodeSymbol& symbol);

// Where the elements of one row of modules begin, in pixels from the
// symbol's left edge, for a module of mw pixels: the first element (a bar or
// a space) begins at the row's first module, each next where the previous
// one ends, and a last entry where the row ends. Two modules of one colour
// side by side are one element. With dotPixels above 0 the edges are those
// of the printer's dots (see TBarcodeLook::DotPixels).
std::vector<int> ElementEdges(const std::vector<uint8_t>& row, double mw, TEdgeRule rule,
                              double dotPixels = 0);

// Draws a laid out symbol in black; the canvas's pen, brush and font are
// left as they were.
void PaintBarcode(TCanvas* canvas, const TBarcodeLayout& layout, const TBarcodeSymbol& symbol,
                  const TBarcodeLook& look);

// The picture of a barcode that could not be drawn: both diagonals of rect
// with a pen 10 pixels wide, and text at rect's top left in a font of
// rect's width / 32 + 5 points.
void PaintBarcodeError(TCanvas* canvas, const TRect& rect, const AnsiString& text);
