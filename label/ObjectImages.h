#pragma once
// The pictures of text fields, barcodes and graphics in their image
// controls. Everything is laid out in printer dots and drawn scaled by
// zoom / printer dots per millimetre, so a line of text or a barcode is as
// wide on screen as the printer will print it; quarter turns are applied to
// the finished picture. The zoom is pixels a millimetre: the label's on the
// screen, the printer's own dots per millimetre for the picture it prints.
#include "label/ObjectProperties.h"
#include "platform/barcode/Barcode.h"

#include <QRect>

#include <cstdint>
#include <vector>

class TFormLabel;
class TImage;
class TBitmap;

// A text longer or taller than the longest label (2000 mm) is never drawn:
// "Error with Text generation" says so at once.
inline constexpr int MaxTextExtentMm = 2000;
// A text drawn whole into a picture (the printer's picture of a text in a
// PC font) may have this many pixels.
inline constexpr int64_t MaxTextPicturePixels = int64_t(64) << 20;

// A text laid out for drawing: its lines, their rectangles in the picture
// (unturned), the picture's size and what it is drawn with.
struct TLaidOutText {
    ObjectProperties Object; // the record's font, size and style as they were
    std::vector<WideString> Lines;
    std::vector<TRect> Rects;
    bool Unicode = false;
    bool Inverse = false;
    int Width = 0, Height = 0; // the picture, unturned
    int FontHeight = 0;
    int Margin = 0;
    int Turns = 0; // quarter turns clockwise
};

// Text: the field's lines (its placeholders expanded) or its wide text, in
// its font at the printer's size, each line stretched by explicit
// per-character advances to its width in printer dots. Sets the record's
// Width and Height from the text without marking the label modified. An
// empty line (empty text, or a text ending in a line break) leaves the image
// and the record as they were. A failure shows "Error with Text
// generation. Delete field." and keeps the record. An object's image keeps
// only the layout and draws the part of the text it shows as it paints;
// any other image gets the whole picture.
void DrawTextToImage(TFormLabel* label, TImage* image, ObjectProperties& object, int margin, double zoom);
// The part `area` of a laid-out text's picture (unturned picture pixels),
// drawn and made black and white as the whole picture would be.
void RasterText(const TLaidOutText& layout, const QRect& area, TBitmap& picture);
// One line in the canvas's font, its characters placed with explicit
// advances so that it fills exactly rect's width, from rect's left and top.
// Characters without glyph widths take those of "_"; when "_" has none
// either, nothing is drawn and the result is false.
bool DrawTextLine(TCanvas* dc, const TRect& rect, const WideString& text);

// Barcode: rendered anew into SourceImage (in printer dots, then turned)
// when the record was modified; a barcode wider than the object widens it.
// The image gets the barcode drawn afresh at the zoom at its printed size
// (see DrawBarcodeForDevice, PrinterScaled). One the library cannot draw is crossed out with
// the library's error text. Returns the library's result for the picture
// the image shows.
BarcodeResult DrawBarcodeToImage(TFormLabel* label, TImage* image, ObjectProperties& object, int margin,
                                 double zoom);
// How a device's barcode modules relate to the printer's dots.
enum class TModuleFit {
    // Each module a whole number of device pixels, so that every bar keeps its
    // proportion: a matrix symbol (QR Code, Data Matrix...) fills the object's
    // frame as far as whole modules allow (MaxiCode's hexagons take two
    // pixels at least), a linear or stacked one has the printer's module
    // scaled to the device, rounded down but at least one pixel.
    WholePixels,
    // The symbol as the printer lays it out in its whole dots, scaled to the
    // device with each dot's edge on its nearest pixel: the printed size
    // within a pixel at any zoom (a bar narrower than half a pixel still
    // takes one).
    PrinterScaled,
};
// The picture of an object's barcode, turned, for a device of pixelsPerMm
// pixels per millimetre (the screen at its zoom, a system printer at its
// resolution). A matrix symbol stands in the middle of the object's frame,
// a linear one in the middle across. The picture is the frame at this
// scale, larger where the symbol needs more. Returns the library's result.
BarcodeResult DrawBarcodeForDevice(TFormLabel* label, ObjectProperties& object, double pixelsPerMm,
                                   TBitmap& picture, TModuleFit fit = TModuleFit::WholePixels);
// Sets a barcode handle up for a record's values: type, must-fit, escapes,
// text, the readable line's font, resolution and module width (printerMode
// 1 for the printer's 200 dpi, 0 for the screen), alignment, readable line,
// DataBar segments; then checks, completes the check digit and encodes.
// Returns the first failure, or 0.
BarcodeResult SetupBarcode(TFormLabel* label, HBARCODE handle, int barType, int alignment, int printerMode,
                           const AnsiString& text, const AnsiString& font, int size, int textPosition,
                           int readable, int barWidth);
// The library's type code of a barcode type number 1..76; 0 for anything else.
int MapBarcodeType(int barType);
// Height of a printer-internal font's readable line for a bar width.
int BarcodeTextHeight(int barWidth);
// The message of a barcode library result, as the barcode dialog shows it.
AnsiString GenerateBarcodeError(BarcodeResult code);
// The same text as the interface shows it, whole whatever the code page.
WideString BarcodeMessageText(BarcodeResult code);

// Graphic (and the last step of a barcode): the image takes the object's
// turned size at this zoom plus the margin; a pending quarter turn is
// applied to SourceImage (a graphic's Angle then reads 0 and its Width and
// Height are exchanged); SourceImage is stretched into the image.
void DrawGraphicToImage(TFormLabel* label, TImage* image, ObjectProperties& object, int margin, double zoom);

// Quarter turns of a picture into another image control (both become 24-bit).
void RotateImage90(TFormLabel* label, TImage* source, TImage* target);
void RotateImage180(TFormLabel* label, TImage* source, TImage* target);
void RotateImage270(TFormLabel* label, TImage* source, TImage* target);
// The same on bitmaps.
void RotateBitmap(TBitmap* source, TBitmap* target, int quarterTurns);
