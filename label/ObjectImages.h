#pragma once
// The pictures of text fields, barcodes and graphics in their image
// controls. Everything is laid out in printer dots and drawn scaled by
// zoom / printer dots per millimetre, so a line of text or a barcode is as
// wide on screen as the printer will print it; quarter turns are applied to
// the finished picture.
#include "label/ObjectProperties.h"
#include "platform/barcode/Barcode.h"

class TFormLabel;
class TImage;
class TBitmap;

// Text: the field's lines (its placeholders expanded) or its wide text, in
// its font at the printer's size, each line stretched by explicit
// per-character advances to its width in printer dots. Sets the record's
// Width and Height from the text without marking the label modified. An
// empty line (empty text, or a text ending in a line break) leaves the image
// and the record as they were. A failure shows "Error with Text
// generation. Delete field." and keeps the record.
void DrawTextToImage(TFormLabel* label, TImage* image, ObjectProperties& object, int margin, int zoom);
// One line in the canvas's font, its characters placed with explicit
// advances so that it fills exactly rect's width, from rect's left and top.
// Characters without glyph widths take those of "_"; when "_" has none
// either, nothing is drawn and the result is false.
bool DrawTextLine(TCanvas* dc, const TRect& rect, const WideString& text);

// Barcode: rendered anew into SourceImage (in printer dots, unturned) when
// the record was modified, then placed on the image as a graphic. A barcode
// wider than the object widens it; one the library cannot draw is crossed
// out with the library's error text.
void DrawBarcodeToImage(TFormLabel* label, TImage* image, ObjectProperties& object, int margin, int zoom);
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

// Graphic (and the last step of a barcode): the image takes the object's
// turned size at this zoom plus the margin; a pending quarter turn is
// applied to SourceImage (a graphic's Angle then reads 0 and its Width and
// Height are exchanged); SourceImage is stretched into the image.
void DrawGraphicToImage(TFormLabel* label, TImage* image, ObjectProperties& object, int margin, int zoom);

// Quarter turns of a picture into another image control (both become 24-bit).
void RotateImage90(TFormLabel* label, TImage* source, TImage* target);
void RotateImage180(TFormLabel* label, TImage* source, TImage* target);
void RotateImage270(TFormLabel* label, TImage* source, TImage* target);
// The same on bitmaps.
void RotateBitmap(TBitmap* source, TBitmap* target, int quarterTurns);
