#pragma once
// The barcode library: a handle is set up call by call (type, text, font,
// resolution, module width, readable line), checked, encoded and drawn on
// a device context inside a rectangle. Every call that can fail returns a
// BarcodeResult: BARCODE_OK or one of the failure codes of BarcodeErrors.h.
// A null handle gives BARCODE_E_SYNTAX (an invalid argument) and 0 from the
// queries.
#include "platform/barcode/BarcodeErrors.h"
#include "platform/barcode/BarcodeFont.h"
#include "platform/barcode/BarcodeTypes.h"
#include "platform/gui/graphics/Canvas.h"

#include <memory>

struct TBarcodeHandle;
using HBARCODE = TBarcodeHandle*;

// A new handle: no type, no text, readable line shown below and centred,
// 10-point Arial, the device's resolution, the symbol filling the rectangle.
HBARCODE BarcodeAlloc();
void BarcodeFree(HBARCODE handle);
// Frees a handle when it goes out of scope.
struct TBarcodeFree {
    void operator()(HBARCODE handle) const { BarcodeFree(handle); }
};
using TBarcodeHandlePtr = std::unique_ptr<TBarcodeHandle, TBarcodeFree>;

// One of the TBarcodeType codes; any other gives BARCODE_E_NOT_IMPLEMENTED
// and leaves the handle without a type.
BarcodeResult BarcodeSetType(HBARCODE handle, int type);
// Non-zero: BarcodeDraw refuses (BARCODE_E_DOES_NOT_FIT) a symbol that is
// larger than its rectangle instead of drawing it cut off.
BarcodeResult BarcodeSetMustFit(HBARCODE handle, int mustFit);
// Non-zero: backslash escapes in the text stand for the bytes they name
// (\\ \t \n \r \e \0 \G \R \xHH \dNNN ...; see TranslateBarcodeEscapes).
BarcodeResult BarcodeSetTranslateEsc(HBARCODE handle, int translate);
// The data; length 0 (or less) takes the whole text, else its first length
// bytes. An empty text is kept and gives BARCODE_E_NO_INPUT.
BarcodeResult BarcodeSetText(HBARCODE handle, const AnsiString& text, int length);
// The font of the readable line, to be filled in by the caller; it lives as
// long as the handle.
LOGFONTA* BarcodeGetLogFont(HBARCODE handle);
// Non-zero: module widths are whole device pixels.
BarcodeResult BarcodeSetOptResolution(HBARCODE handle, int optimize);
// The resolution the module width and the font are taken at, in dots per
// inch; 0 takes the device's own. Negative values are refused.
BarcodeResult BarcodeSetDPI(HBARCODE handle, int dpiX, int dpiY);
// Module width in thousandths of a millimetre; 0 makes the symbol fill the
// rectangle's width. Negative values are refused.
BarcodeResult BarcodeSetModWidthN(HBARCODE handle, int micrometres);
// Module width in device pixels, whatever the resolution and the width in
// micrometres say (0 leaves those in force); a fraction puts each module
// edge on its nearest pixel. Negative values are refused.
BarcodeResult BarcodeSetModulePixels(HBARCODE handle, double pixels);
// Device pixels per printer dot, for a symbol whose module is a whole number
// of the printer's dots (0, the default, for none): every edge is rounded to
// a whole dot first, as the printer prints it, and then to its nearest
// pixel, so that the picture is the printed one scaled. Negative values are
// refused.
BarcodeResult BarcodeSetDotPixels(HBARCODE handle, double pixels);
// The readable line's alignment to the symbol: 0 or 3 centred, 1 left, 2 right.
BarcodeResult BarcodeSetTextAlignment(HBARCODE handle, int alignment);
// Whether the readable line is drawn, and whether above the symbol.
BarcodeResult BarcodeSetPrintText(HBARCODE handle, int print, int above);
// Segments per row of GS1 DataBar Expanded Stacked: an even number from 2 to 22.
BarcodeResult BarcodeSetRssSegmentsPerRow(HBARCODE handle, int segments);

// Whether the text suits the type (characters, lengths, a given check digit).
BarcodeResult BarcodeCheck(HBARCODE handle);
// Completes the text with its check digit where the type's text may carry
// one and leaves it out (EAN, UPC, GS1 keys, POSTNET, PLANET, Deutsche Post).
BarcodeResult BarcodeCalcCheckDigit(HBARCODE handle);
// Encodes the symbol; BarcodeDraw and the queries below encode on their own
// when a setting changed since.
BarcodeResult BarcodeCreate(HBARCODE handle);
// Draws the symbol in black on dc inside rect: from rect's top left, the
// readable line above or below. Draws nothing on failure.
BarcodeResult BarcodeDraw(HBARCODE handle, HDC dc, const TRect* rect);

// The longest text a type takes; 0 or less when it has no fixed limit.
int BarcodeGetMaxDataLength(int type);
// The width in modules of a matrix or stacked symbol; 0 for a linear one
// (and when the symbol cannot be encoded).
int BarcodeGet2DColumns(HBARCODE handle);
// The width of the symbol in modules; 0 when it cannot be encoded.
int BarcodeGetCountModules(HBARCODE handle);
// The height in modules of a symbol of square modules only (QR Code, Data
// Matrix, Aztec, MaxiCode and their kind); 0 for linear and stacked symbols,
// whose bars take the height they are given, and when it cannot be encoded.
int BarcodeGetMatrixRows(HBARCODE handle);
// The module width BarcodeDraw would use on dc inside rect: in device
// pixels when deviceUnits is non-zero, else in thousandths of a millimetre.
double BarcodeGetModuleWidth(HBARCODE handle, HDC dc, const TRect* rect, int deviceUnits);
// The encoder's own words for the last failure ("" when there are none).
AnsiString BarcodeGetErrorDetail(HBARCODE handle);

// The picture of a barcode that failed: both diagonals of rect drawn with a
// pen 10 pixels wide and text written at rect's top left in a font of
// rect's width / 32 + 5 points.
void BarcodeDrawError(HDC dc, const TRect* rect, const AnsiString& text);
