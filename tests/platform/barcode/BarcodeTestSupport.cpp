/*
 * Builds barcode handles with the setter sequence the label and barcode dialog use, and renders
 * them into images that tests can inspect. SetupLikeLabel applies the setters in order and stops
 * at the first failure, ending with BarcodeCheck, BarcodeCalcCheckDigit and BarcodeCreate.
 * PrintBarcode then queries the handle's module width and module count on a 1x1 probe bitmap,
 * sizes the real bitmap from them, and draws into it. PrintBarcode calls EnsureApplication first,
 * so a QApplication exists before any drawing.
 */
#include "tests/platform/barcode/BarcodeTestSupport.h"

#include "platform/gui/graphics/Bitmap.h"

#include <QApplication>

namespace barcodetest {

namespace {

// The label's printer resolution (12 dots per millimetre) and the module
// width of one bar width unit, in thousandths of a millimetre.
constexpr int PrinterDpi = 305, DialogDpi = 200, MicrometresPerBarWidth = 84;

// Maps the object's alignment to the library's codes: 0 becomes 1, 2 stays 2, and centre or any
// other value becomes 3.
int LibraryAlignment(int alignment)
{
    switch (alignment) {
    case 0:
        return 1;
    case 2:
        return 2;
    default:
        return 3;
    }
}

} // namespace

void EnsureApplication()
{
    if (QCoreApplication::instance())
        return;
    // Static because QApplication keeps references to argc and argv for its whole life; the
    // application object is never deleted.
    static int argc = 1;
    static char name[] = "test_barcode";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

BarcodeResult SetupLikeLabel(HBARCODE handle, int type, const AnsiString& text,
                             const TBarcodeOptions& options, bool printerMode)
{
    BarcodeResult r = BarcodeSetType(handle, type);
    if (r == BARCODE_OK)
        r = BarcodeSetMustFit(handle, 1);
    if (r == BARCODE_OK)
        r = BarcodeSetTranslateEsc(handle, 1);
    if (r == BARCODE_OK) {
        r = BarcodeSetText(handle, text, 0);
        // The face name and height are written directly into the handle's font structure.
        LOGFONTA* font = BarcodeGetLogFont(handle);
        font->lfFaceName = options.Font;
        font->lfHeight = options.Size;
    }
    if (r == BARCODE_OK)
        r = BarcodeSetOptResolution(handle, printerMode ? 0 : 1);
    if (r == BARCODE_OK) {
        // Dialog mode uses 200 dpi and the library's own module width; label mode uses 305 dpi and
        // BarWidth times 84 micrometres, e.g. 2 gives 168. The results of these setters are not
        // checked.
        if (printerMode) {
            BarcodeSetDPI(handle, DialogDpi, DialogDpi);
        } else {
            BarcodeSetDPI(handle, PrinterDpi, PrinterDpi);
            BarcodeSetModWidthN(handle, options.BarWidth * MicrometresPerBarWidth);
        }
        r = BarcodeSetTextAlignment(handle, LibraryAlignment(options.Alignment));
    }
    if (r == BARCODE_OK)
        r = BarcodeSetPrintText(handle, options.Readable, options.TextAbove);
    if (r == BARCODE_OK)
        r = BarcodeSetRssSegmentsPerRow(handle, 8);
    if (r == BARCODE_OK)
        r = BarcodeCheck(handle);
    if (r == BARCODE_OK)
        r = BarcodeCalcCheckDigit(handle);
    if (r == BARCODE_OK)
        r = BarcodeCreate(handle);
    return r;
}

TPrinted PrintBarcode(int type, const AnsiString& text, const TBarcodeOptions& options)
{
    EnsureApplication();
    TPrinted out;
    TBarcodeHandlePtr handle(BarcodeAlloc());
    out.Setup = SetupLikeLabel(handle.get(), type, text, options);

    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(1, 1);
    const TRect probe(0, 0, 1, options.HeightDots);
    // Queries the module width for a one-dot-wide rectangle of the object's height, before the
    // real bitmap size is known.
    out.ModuleWidth = BarcodeGetModuleWidth(handle.get(), bitmap.Canvas, &probe, 1);
    out.Modules = BarcodeGetCountModules(handle.get());
    out.Columns2D = BarcodeGet2DColumns(handle.get());
    // 2D symbols are sized by their columns and linear ones by their modules; e.g. 95 modules at
    // 2.5 dots need 237 dots after truncation.
    const int needed = int((out.Columns2D > 0 ? out.Columns2D : out.Modules) * out.ModuleWidth);
    // The quiet zone is at least QuietModules dots even when modules are thinner than a dot; 10
    // modules at 2.5 dots give 25.
    const int quiet = int(options.QuietModules * std::max(1.0, out.ModuleWidth));

    bitmap.SetSize(needed + 2 * quiet, options.HeightDots + 2 * quiet);
    out.Rect = TRect(quiet, quiet, quiet + needed, quiet + options.HeightDots);
    out.Draw = BarcodeDraw(handle.get(), bitmap.Canvas, &out.Rect);
    out.Detail = BarcodeGetErrorDetail(handle.get());
    out.Image = bitmap.ToImage();
    return out;
}

bool IsDark(QRgb pixel)
{
    // 128 is the midpoint of the 0 to 255 gray scale.
    return qGray(pixel) < 128;
}

QRect DarkBox(const QImage& image)
{
    // An empty QRect united with each dark pixel, so it stays empty when no pixel is dark.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsDark(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace barcodetest
