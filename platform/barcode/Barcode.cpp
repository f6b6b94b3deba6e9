/*
 * Keeps one barcode's settings behind a handle and encodes them on demand. Setters that change
 * what is encoded (type, text, escape translation, RSS segments, check digit) mark the cached
 * symbol stale, while look setters change only Look. Encode runs once per change, through Data
 * (escape translation, validation, optional check digit) and then EncodeBarcodeSymbol. Drawing,
 * the size queries and the module width all reuse the cached result and symbol. Detail holds the
 * message of the last failure.
 */
#include "platform/barcode/Barcode.h"

#include "platform/barcode/BarcodeData.h"
#include "platform/barcode/BarcodePainter.h"
#include "platform/barcode/BarcodeSymbol.h"

#include <memory>

namespace {

// RSS segments per row must be even, from 2 to 22; the default is 4.
constexpr int MinRssSegments = 2, MaxRssSegments = 22, DefaultRssSegments = 4;
constexpr int AlignCentre = 3;
// Micrometres per inch, used to turn a pixel count at some dpi into micrometres.
constexpr double UmPerInch = 25400.0;

} // namespace

struct TBarcodeHandle {
    const TBarcodeTypeInfo* Type = nullptr;
    AnsiString Text;
    bool TranslateEsc = false;
    bool CompleteCheck = false;
    int RssSegments = DefaultRssSegments;
    TBarcodeLook Look;

    // The encoding of the settings above; remade after any of them changes.
    bool Encoded = false;
    // Meaningful only while Encoded is set. Later calls return it without encoding again, even
    // when it is a failure.
    BarcodeResult EncodeResult = BARCODE_OK;
    TBarcodeSymbol Symbol;
    AnsiString Detail;

    void Changed() { Encoded = false; }

    // The text with escapes translated and, once asked for, its check digit.
    BarcodeResult Data(AnsiString& out)
    {
        if (!Type)
            return BARCODE_E_NOT_IMPLEMENTED;
        if (!TranslateEsc) {
            out = Text;
        } else if (!TranslateBarcodeEscapes(Text, out)) {
            Detail = "Malformed escape sequence";
            return BARCODE_E_SYNTAX;
        }
        const BarcodeResult result = CheckBarcodeData(*Type, out);
        // The check digit is appended only after the data passes, so CheckBarcodeData always sees
        // the text without it.
        if (result == BARCODE_OK && CompleteCheck)
            out = CompleteCheckDigit(*Type, out);
        return result;
    }

    BarcodeResult Encode()
    {
        if (Encoded)
            return EncodeResult;
        // Encoded is set first, so a failure is cached too until a setter calls Changed.
        Encoded = true;
        Detail.clear();
        // The symbol is reset before encoding, so a failed encode leaves an empty symbol rather
        // than the previous one.
        Symbol = TBarcodeSymbol();
        AnsiString data;
        EncodeResult = Data(data);
        if (EncodeResult == BARCODE_OK)
            EncodeResult = EncodeBarcodeSymbol(*Type, EncoderInput(*Type, data), RssSegments, Symbol, Detail);
        return EncodeResult;
    }
};

HBARCODE BarcodeAlloc()
{
    return new TBarcodeHandle;
}

void BarcodeFree(HBARCODE handle)
{
    delete handle;
}

BarcodeResult BarcodeSetType(HBARCODE handle, int type)
{
    if (!handle)
        return BARCODE_E_SYNTAX;
    handle->Type = FindBarcodeType(type);
    // A new type or new text drops the check-digit request, so BarcodeCalcCheckDigit must be
    // called again.
    handle->CompleteCheck = false;
    handle->Changed();
    // An unknown type leaves Type null, and Data then returns BARCODE_E_NOT_IMPLEMENTED for every
    // later encode.
    return handle->Type ? BARCODE_OK : BARCODE_E_NOT_IMPLEMENTED;
}

BarcodeResult BarcodeSetMustFit(HBARCODE handle, int mustFit)
{
    if (!handle)
        return BARCODE_E_SYNTAX;
    // Look settings leave Encoded alone, since they affect only layout and painting, which run on
    // each draw.
    handle->Look.MustFit = mustFit != 0;
    return BARCODE_OK;
}

BarcodeResult BarcodeSetTranslateEsc(HBARCODE handle, int translate)
{
    if (!handle)
        return BARCODE_E_SYNTAX;
    handle->TranslateEsc = translate != 0;
    handle->Changed();
    return BARCODE_OK;
}

BarcodeResult BarcodeSetText(HBARCODE handle, const AnsiString& text, int length)
{
    if (!handle)
        return BARCODE_E_SYNTAX;
    // A length above 0 keeps that many leading characters, and 0 or less keeps the whole text. For
    // example, "12345" with length 3 stores "123". Empty text is still stored, but reported as
    // BARCODE_E_NO_INPUT.
    handle->Text = length > 0 ? text.substr(0, size_t(length)) : text;
    handle->CompleteCheck = false;
    handle->Changed();
    return handle->Text.empty() ? BARCODE_E_NO_INPUT : BARCODE_OK;
}

LOGFONTA* BarcodeGetLogFont(HBARCODE handle)
{
    return handle ? &handle->Look.Font : nullptr;
}

BarcodeResult BarcodeSetOptResolution(HBARCODE handle, int optimize)
{
    if (!handle)
        return BARCODE_E_SYNTAX;
    handle->Look.OptResolution = optimize != 0;
    return BARCODE_OK;
}

BarcodeResult BarcodeSetDPI(HBARCODE handle, int dpiX, int dpiY)
{
    if (!handle || dpiX < 0 || dpiY < 0)
        return BARCODE_E_SYNTAX;
    handle->Look.DpiX = dpiX;
    handle->Look.DpiY = dpiY;
    return BARCODE_OK;
}

BarcodeResult BarcodeSetModWidthN(HBARCODE handle, int micrometres)
{
    if (!handle || micrometres < 0)
        return BARCODE_E_SYNTAX;
    handle->Look.ModuleWidthUm = micrometres;
    return BARCODE_OK;
}

BarcodeResult BarcodeSetModulePixels(HBARCODE handle, double pixels)
{
    if (!handle || pixels < 0)
        return BARCODE_E_SYNTAX;
    handle->Look.ModulePixels = pixels;
    return BARCODE_OK;
}

BarcodeResult BarcodeSetDotPixels(HBARCODE handle, double pixels)
{
    if (!handle || pixels < 0)
        return BARCODE_E_SYNTAX;
    handle->Look.DotPixels = pixels;
    return BARCODE_OK;
}

BarcodeResult BarcodeSetTextAlignment(HBARCODE handle, int alignment)
{
    if (!handle || alignment < 0 || alignment > AlignCentre)
        return BARCODE_E_SYNTAX;
    handle->Look.TextAlignment = alignment;
    return BARCODE_OK;
}

BarcodeResult BarcodeSetPrintText(HBARCODE handle, int print, int above)
{
    if (!handle)
        return BARCODE_E_SYNTAX;
    handle->Look.PrintText = print != 0;
    handle->Look.TextAbove = above != 0;
    return BARCODE_OK;
}

BarcodeResult BarcodeSetRssSegmentsPerRow(HBARCODE handle, int segments)
{
    // For example, 4 and 22 are accepted. 3 (odd), 24 (above 22) and 0 fail and leave the stored
    // value unchanged.
    if (!handle || segments < MinRssSegments || segments > MaxRssSegments || segments % 2 != 0)
        return BARCODE_E_SYNTAX;
    handle->RssSegments = segments;
    handle->Changed();
    return BARCODE_OK;
}

BarcodeResult BarcodeCheck(HBARCODE handle)
{
    if (!handle)
        return BARCODE_E_SYNTAX;
    AnsiString data;
    // Validates without touching the cached symbol; the translated data is thrown away.
    return handle->Data(data);
}

BarcodeResult BarcodeCalcCheckDigit(HBARCODE handle)
{
    if (!handle)
        return BARCODE_E_SYNTAX;
    AnsiString data;
    const BarcodeResult result = handle->Data(data);
    // The request is switched on only once the data passes. Data appends the digit on the next
    // encode.
    if (result == BARCODE_OK && !handle->CompleteCheck) {
        handle->CompleteCheck = true;
        handle->Changed();
    }
    return result;
}

BarcodeResult BarcodeCreate(HBARCODE handle)
{
    if (!handle)
        return BARCODE_E_SYNTAX;
    return handle->Encode();
}

BarcodeResult BarcodeDraw(HBARCODE handle, HDC dc, const TRect* rect)
{
    if (!handle || !dc || !rect)
        return BARCODE_E_SYNTAX;
    const BarcodeResult result = handle->Encode();
    if (result != BARCODE_OK)
        return result;
    const TBarcodeLayout layout = LayoutBarcode(dc, *rect, handle->Symbol, handle->Look);
    // The layout is always computed. Only with MustFit set does an oversized symbol stop the draw;
    // otherwise it is painted as laid out.
    if (handle->Look.MustFit && !layout.Fits) {
        handle->Detail = "The symbol is larger than the rectangle";
        return BARCODE_E_DOES_NOT_FIT;
    }
    PaintBarcode(dc, layout, handle->Symbol, handle->Look);
    return BARCODE_OK;
}

int BarcodeGetMaxDataLength(int type)
{
    const TBarcodeTypeInfo* info = FindBarcodeType(type);
    return info ? info->MaxDataLength : 0;
}

int BarcodeGet2DColumns(HBARCODE handle)
{
    // This query may itself trigger the encode. Type is non-null here, because Encode succeeds
    // only when a type is set.
    if (!handle || handle->Encode() != BARCODE_OK || !handle->Type->TwoD)
        return 0;
    return handle->Symbol.Columns;
}

int BarcodeGetCountModules(HBARCODE handle)
{
    if (!handle || handle->Encode() != BARCODE_OK)
        return 0;
    return handle->Symbol.Columns;
}

int BarcodeGetMatrixRows(HBARCODE handle)
{
    if (!handle || handle->Encode() != BARCODE_OK)
        return 0;
    return SquareModuleRows(handle->Symbol);
}

double BarcodeGetModuleWidth(HBARCODE handle, HDC dc, const TRect* rect, int deviceUnits)
{
    if (!handle || !dc || !rect || handle->Encode() != BARCODE_OK)
        return 0;
    const double pixels = LayoutBarcode(dc, *rect, handle->Symbol, handle->Look).ModuleWidth;
    if (deviceUnits)
        return pixels;
    // A DpiX above 0 overrides the device's own resolution. For example, 3 pixels at 300 dpi gives
    // 3 × 25400 / 300 = 254 µm.
    const int dpi = handle->Look.DpiX > 0 ? handle->Look.DpiX : dc->PixelsPerInch();
    return pixels * UmPerInch / dpi;
}

AnsiString BarcodeGetErrorDetail(HBARCODE handle)
{
    return handle ? handle->Detail : AnsiString();
}

// Needs no handle, so the message of a failed create can still be painted.
void BarcodeDrawError(HDC dc, const TRect* rect, const AnsiString& text)
{
    if (dc && rect)
        PaintBarcodeError(dc, *rect, text);
}
