// Barcode texts come from outside (label files, the printer's own labels):
// every type must take any bytes, with escapes translated, and answer with a
// result code; a symbol it accepts must lay out and draw.
#include "platform/barcode/Barcode.h"
#include "platform/barcode/BarcodeTypes.h"
#include "platform/gui/graphics/Bitmap.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t types = size_t(BarcodeTypesEnd() - BarcodeTypesBegin());
    const TBarcodeTypeInfo& type = BarcodeTypesBegin()[data[0] % types];
    const int segments = 2 + 2 * (data[1] % 11);
    const AnsiString text(reinterpret_cast<const char*>(data + 2), size - 2);

    TBarcodeHandlePtr h(BarcodeAlloc());
    BarcodeSetType(h.get(), type.Code);
    BarcodeSetTranslateEsc(h.get(), data[1] & 0x80 ? 0 : 1);
    BarcodeSetText(h.get(), text, 0);
    BarcodeSetRssSegmentsPerRow(h.get(), segments);
    // No readable line: it would need the font machinery of a running application.
    BarcodeSetPrintText(h.get(), 0, 0);
    BarcodeSetMustFit(h.get(), 1);
    BarcodeCheck(h.get());
    BarcodeCalcCheckDigit(h.get());
    if (BarcodeCreate(h.get()) != BARCODE_OK)
        return 0;
    const int modules = BarcodeGetCountModules(h.get());
    if (modules <= 0)
        __builtin_trap();
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(std::min(modules, 2000), 200);
    const TRect rect(0, 0, bitmap.GetWidth(), bitmap.GetHeight());
    BarcodeDraw(h.get(), bitmap.Canvas, &rect);
    return 0;
}
