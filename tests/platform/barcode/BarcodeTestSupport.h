#pragma once
// Barcodes drawn the way the label and the barcode dialog set the library
// up, into bitmaps a test can look at and hand to a decoder.
#include "platform/barcode/Barcode.h"

#include <QImage>

namespace barcodetest {

void EnsureApplication();

// The object's values that the set-up takes.
struct TBarcodeOptions {
    int BarWidth = 2;
    // Object height in printer dots.
    int HeightDots = 140;
    bool Readable = true;
    bool TextAbove = false;
    // The object's alignment: 0 left, 1 centre, 2 right.
    int Alignment = 1;
    AnsiString Font = "DejaVu Sans";
    int Size = 8;
    // White border around the drawing, in modules.
    int QuietModules = 10;
};

// The set-up of a handle as the label drawing makes it (printerMode false:
// the printer's resolution, module width from the bar width) or as the
// barcode dialog makes it (printerMode true). The first failure, or the
// result of BarcodeCreate.
BarcodeResult SetupLikeLabel(HBARCODE handle, int type, const AnsiString& text,
                             const TBarcodeOptions& options, bool printerMode = false);

struct TPrinted {
    BarcodeResult Setup = BARCODE_OK;
    BarcodeResult Draw = BARCODE_OK;
    AnsiString Detail;
    // The bitmap drawn on, white around the symbol.
    QImage Image;
    // The rectangle given to BarcodeDraw.
    TRect Rect;
    double ModuleWidth = 0;
    int Modules = 0;
    int Columns2D = 0;
};

// Sets a handle up as the label does and draws the symbol at the printer's
// resolution: the rectangle as wide as the modules need, the object's
// height, a quiet zone around it.
TPrinted PrintBarcode(int type, const AnsiString& text, const TBarcodeOptions& options = {});

// The bounding box of the dark pixels.
QRect DarkBox(const QImage& image);
bool IsDark(QRgb pixel);

} // namespace barcodetest
