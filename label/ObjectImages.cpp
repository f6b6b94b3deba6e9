#include "label/ObjectImages.h"

#include "label/Autocodes.h"
#include "label/FormDither.h"
#include "label/FormLabel.h"
#include "label/InternalFonts.h"
#include "label/LabelDrawing.h"
#include "label/LabelFormat.h"
#include "label/MainWindowServices.h"
#include "label/ObjectImage.h"
#include "label/PictureRotation.h"
#include "label/PrinterDotsPerMm.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

constexpr char CarriageReturn = '\r';
// The screen's resolution at which the barcode library lays modules out: a
// module of 84 micrometres is one pixel, so BarWidth modules make BarWidth
// printer dots.
constexpr int ScreenBarcodeDpi = 305;
constexpr int PrinterBarcodeDpi = 200;
constexpr int MicrometresPerBarWidth = 84;
// A module of a bar width at a scale is rounded down to whole pixels; this
// much keeps a product that is whole in decimals (2 x 1.5) from falling short.
constexpr double ModuleRounding = 1e-6;
// Segments per row of a stacked DataBar Expanded.
constexpr int RssSegmentsPerRow = 8;

// Float to pixels, as everywhere in the drawing: truncated toward zero.
int Pixels(double value)
{
    return int(value);
}

// Quarter turns of an angle; a negative angle gives none.
int QuarterTurns(int angle)
{
    return angle < 0 ? 0 : (angle / 90) % 4;
}

TBitmap* BitmapOf(TImage* image)
{
    return image->GetPicture()->GetBitmap();
}

// Pen and brush white, a rectangle over the whole picture.
void ClearWhite(TCanvas* canvas, int width, int height)
{
    canvas->Pen->SetColor(clWhite);
    canvas->Brush->SetColor(clWhite);
    canvas->Brush->SetStyle(bsSolid);
    canvas->Rectangle(0, 0, width, height);
}

// The text cut into lines at each carriage return, the character after it
// (the line feed) skipped; a line still empty when its carriage return comes
// is one blank. The last line may be empty.
std::vector<AnsiString> SplitLines(const AnsiString& text)
{
    std::vector<AnsiString> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == CarriageReturn) {
            if (lines.back().empty())
                lines.back() = " ";
            lines.emplace_back();
            ++i;
        } else {
            lines.back() += text[i];
        }
    }
    return lines;
}

// The negative C spacing of the last character, as a positive overhang.
int Overhang(TCanvas* canvas, const WideString& text)
{
    if (text.empty())
        return 0;
    ABC abc;
    if (!canvas->CharABCWidths(text.back(), text.back(), &abc))
        return 0;
    return abc.abcC < 0 ? -abc.abcC : 0;
}

void TurnImage(TImage* image, int quarterTurns)
{
    if (quarterTurns == 0)
        return;
    TBitmap turned;
    RotateBitmap(BitmapOf(image), &turned, quarterTurns);
    BitmapOf(image)->Assign(&turned);
    SetImageSize(image, turned.GetWidth(), turned.GetHeight());
}

// A size an object takes from what it shows (the lines of its text, the
// room its symbol needs) is no change of the label: the label is not told.
template <class Sizing> void TakeOwnSize(ObjectProperties& object, Sizing sizing)
{
    TObjectOwner* owner = object.GetOwner();
    object.SetOwner(nullptr);
    sizing();
    object.SetOwner(owner);
}

// The text's font on a canvas, at the printer's size.
void SetTextFont(TFont* font, const ObjectProperties& object, float dotsPerMm)
{
    if (LabelFormat::IsInternalFont(object.GetFont())) {
        const int slot = InternalFontSlot(object.GetFont());
        font->SetName(slot >= 0 && InternalFontName ? InternalFontName(slot) : AnsiString());
        font->SetStyle(TFontStyles());
    } else {
        font->SetName(object.GetFont());
        TFontStyles style;
        if (object.GetFontStyle() & ofsBold)
            style |= fsBold;
        if (object.GetFontStyle() & ofsItalic)
            style |= fsItalic;
        if (object.GetFontStyle() & ofsUnderline)
            style |= fsUnderline;
        font->SetStyle(style);
    }
    // The printer's pixels are its dots: at 96 pixels per inch this size
    // makes the font as many pixels high as the printer prints dots.
    font->SetSize(Pixels(object.GetSize() * 254.0 * dotsPerMm / 960.0));
    // The picture becomes black and white: plain pixels show what the printer prints.
    font->SetAntialiased(false);
}

// Lays a text out: its lines and their rectangles in the picture, the
// picture's size (unturned) and the font height it is drawn with. Sets the
// record's Width and Height without marking the label modified. Nothing when
// a line is empty (the image and the record stay as they are).
std::shared_ptr<TLaidOutText> LayOutText(ObjectProperties& object, int margin, double zoom)
{
    const float dotsPerMm = GetPrinterDotsPerMm();
    const double scale = zoom / dotsPerMm;
    auto layout = std::make_shared<TLaidOutText>();
    layout->Unicode = !object.GetUnicodeText().empty();
    std::vector<WideString>& lines = layout->Lines;
    if (layout->Unicode) {
        object.SetTextFieldType(tfUnicode);
        lines.push_back(object.GetUnicodeText());
    } else {
        for (const AnsiString& line : SplitLines(ExpandAutocodes(object)))
            lines.push_back(AnsiToWide(line));
    }

    TBitmap measure;
    TCanvas* canvas = measure.Canvas;
    TFont* font = canvas->Font;
    SetTextFont(font, object, dotsPerMm);

    // Measure in printer dots.
    std::vector<TRect>& rects = layout->Rects;
    int textWidth = 0;
    int y = margin;
    if (!layout->Unicode) {
        int previousHeight = 0;
        for (const WideString& line : lines) {
            if (line.empty())
                return nullptr;
            const TSize extent = canvas->TextExtentW(line);
            const int width = extent.cx + Overhang(canvas, line);
            const int top = Pixels(y * scale + margin);
            rects.emplace_back(margin, top, Pixels(width * scale + margin), top);
            textWidth = std::max(textWidth, width);
            const int height = extent.cy != 0 ? extent.cy : previousHeight;
            y += height;
            previousHeight = height;
        }
    } else {
        const TSize extent = canvas->TextExtentW(lines[0]);
        const int width = extent.cx + Overhang(canvas, lines[0]);
        rects.emplace_back(margin, margin, Pixels(width * scale + 2 * margin),
                           Pixels(extent.cy * scale + 2 * margin));
        textWidth = width + 2 * margin;
        y = extent.cy;
    }
    // A text that no label can hold is never drawn: the error is shown at once.
    const double longest = MaxTextExtentMm * dotsPerMm;
    if (textWidth > longest || y > longest)
        throw Exception("The text is longer than any label");

    layout->Width = Pixels(textWidth * scale + 2 * margin);
    layout->Height = Pixels(y * scale + 2 * margin);
    layout->FontHeight = Pixels(font->GetHeight() * scale);
    layout->Margin = margin;
    layout->Inverse = object.GetInverse() == 1;
    layout->Turns = QuarterTurns(object.GetAngle());
    TakeOwnSize(object, [&] {
        object.SetWidth(float(textWidth / dotsPerMm));
        object.SetHeight(float(y / dotsPerMm));
    });
    return layout;
}

void RenderText(TImage* image, ObjectProperties& object, int margin, double zoom)
{
    std::shared_ptr<TLaidOutText> layout = LayOutText(object, margin, zoom);
    if (!layout)
        return;
    layout->Object = object;
    layout->Object.SetOwner(nullptr);
    if (auto* objectImage = dynamic_cast<TObjectImage*>(image)) {
        // Drawn when the window paints, the visible part only.
        const bool across = layout->Turns % 2 == 1;
        objectImage->GetPicture()->GetBitmap()->SetSize(0, 0);
        objectImage->SetBounds(objectImage->GetLeft(), objectImage->GetTop(),
                               across ? layout->Height : layout->Width,
                               across ? layout->Width : layout->Height);
        objectImage->TextLayout = std::move(layout);
        objectImage->Invalidate();
    } else {
        if (int64_t(layout->Width) * layout->Height > MaxTextPicturePixels)
            throw Exception("The text's picture is too large");
        TBitmap whole;
        RasterText(*layout, QRect(0, 0, layout->Width, layout->Height), whole);
        BitmapOf(image)->SetImage(whole.Image());
        SetImageSize(image, whole.GetWidth(), whole.GetHeight());
        TurnImage(image, layout->Turns);
    }
    object.Modified = 0;
}

} // namespace

void DrawTextToImage(TFormLabel* /*label*/, TImage* image, ObjectProperties& object, int margin, double zoom)
{
    TTraceScope trace("Draw text to image");
    try {
        RenderText(image, object, margin, zoom);
    } catch (const Exception&) {
        // Said once for what the field holds: every later redraw of the same
        // field (a repaint, an activation after the message) stays quiet
        // until the field is changed, which marks it modified again.
        if (object.Modified) {
            object.Modified = 0;
            LabelShowError(MessageTexts[TextGenerationError]);
        }
        if (ActiveLabel)
            ActiveLabel->Invalidate();
    }
}

void RasterText(const TLaidOutText& layout, const QRect& area, TBitmap& picture)
{
    picture.SetPixelFormat(pf24bit);
    picture.SetSize(area.width(), area.height());
    TCanvas* canvas = picture.Canvas;
    ClearWhite(canvas, area.width(), area.height());
    canvas->Pen->SetColor(clBlack);
    TFont* font = canvas->Font;
    SetTextFont(font, layout.Object, GetPrinterDotsPerMm());
    if (layout.Inverse) {
        canvas->Brush->SetColor(clBlack);
        font->SetColor(clWhite);
    } else {
        canvas->Brush->SetColor(clWhite);
        font->SetColor(clBlack);
    }
    font->SetHeight(layout.FontHeight);
    // The area's top-left corner is the canvas's: everything moves by it.
    const int dx = -area.left(), dy = -area.top();
    auto moved = [&](const TRect& r) { return TRect(r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy); };
    if (!layout.Unicode) {
        for (size_t i = 0; i < layout.Lines.size(); ++i)
            DrawTextLine(canvas, moved(layout.Rects[i]), layout.Lines[i]);
    } else {
        const WideString& text = layout.Lines[0];
        const TRect clip = moved(layout.Rects[0]);
        canvas->ExtTextOut(layout.Margin + dx, layout.Margin + dy, ETO_CLIPPED, &clip,
                           QString::fromUtf16(text.data(), qsizetype(text.size())), nullptr);
    }
    canvas->ReleasePainter();
    // Pure black and white, as the printer prints.
    picture.SetMonochrome(true);
    picture.SetPixelFormat(pf24bit);
}

bool DrawTextLine(TCanvas* dc, const TRect& rect, const WideString& text)
{
    const int count = int(text.size());
    if (count == 0)
        return false;
    ABC underscore;
    const bool hasUnderscore = dc->CharABCWidths(U'_', U'_', &underscore);
    std::vector<ABC> widths(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (dc->CharABCWidths(text[size_t(i)], text[size_t(i)], &widths[size_t(i)]))
            continue;
        if (!hasUnderscore)
            return false;
        widths[size_t(i)] = underscore;
    }
    std::vector<int> advances(static_cast<size_t>(count));
    int total = 0;
    for (int i = 0; i < count; ++i) {
        const ABC& abc = widths[size_t(i)];
        advances[size_t(i)] = abc.abcA + int(abc.abcB) + abc.abcC;
        total += advances[size_t(i)];
    }
    total -= widths.front().abcA + widths.back().abcC;
    const int x = rect.Left - widths.front().abcA;

    // The difference to the rectangle's width is shared out evenly between
    // the characters, the remainder one pixel at a time, spread as a line is
    // drawn on a grid. Only the gaps between characters move ink: what the
    // last advance gains lies after the line, so it takes no share.
    const int extra = rect.Width() - total;
    const int gaps = count - 1;
    if (gaps > 0) {
        const int each = extra / gaps;
        const int remainder = extra % gaps;
        int sum = 0;
        for (int i = 0; i < gaps; ++i) {
            advances[size_t(i)] += each;
            sum += remainder;
            if (std::abs(sum) >= gaps) {
                const int sign = sum > 0 ? 1 : -1;
                advances[size_t(i)] += sign;
                sum -= gaps * sign;
            }
        }
    }
    return dc->ExtTextOut(x, rect.Top, 0, nullptr, QString::fromUtf16(text.data(), qsizetype(count)),
                          advances.data());
}

int MapBarcodeType(int barType)
{
    if (barType >= 1 && barType <= 18)
        return barType;
    switch (barType) {
    case 19:
        return 20;
    case 20:
        return 21;
    case 21:
        return 22;
    case 22:
        return 25;
    default:
        break;
    }
    if (barType >= 23 && barType <= 43)
        return barType + 5;
    if (barType >= 44 && barType <= 47)
        return barType + 6;
    if (barType >= 48 && barType <= 65)
        return barType + 7;
    if (barType >= 66 && barType <= 76)
        return barType + 8;
    return 0;
}

int BarcodeTextHeight(int barWidth)
{
    static constexpr int Heights[] = {6, 9, 11, 14, 17, 20, 22, 25, 28}; // bar widths 2..10
    if (barWidth >= 2 && barWidth <= 10)
        return Heights[barWidth - 2];
    return 3;
}

AnsiString GenerateBarcodeError(BarcodeResult code)
{
    return WideToAnsi(BarcodeMessageText(code));
}

WideString BarcodeMessageText(BarcodeResult code)
{
    int entry = -1;
    switch (code) {
    case BARCODE_E_NOT_IMPLEMENTED:
        entry = TextBarcodeNotImplemented;
        break;
    case BARCODE_E_SYNTAX:
        entry = TextBarcodeSyntax;
        break;
    case BARCODE_E_WRONG_CHARACTER:
        entry = TextBarcodeWrongCharacter;
        break;
    case BARCODE_E_WRONG_LENGTH:
        entry = TextBarcodeWrongLength;
        break;
    case BARCODE_E_TOO_LONG:
        entry = TextBarcodeTooLong;
        break;
    case BARCODE_E_DOES_NOT_FIT:
        entry = TextBarcodeDoesNotFit;
        break;
    case BARCODE_E_NO_INPUT:
        entry = TextBarcodeNoInput;
        break;
    default:
        entry = TextUnknownBarcodeError;
        break;
    }
    return MessageTexts[size_t(entry)];
}

BarcodeResult SetupBarcode(TFormLabel* /*label*/, HBARCODE handle, int barType, int alignment,
                           int printerMode, const AnsiString& text, const AnsiString& font, int size,
                           int textPosition, int readable, int barWidth)
{
    BarcodeResult result = BarcodeSetType(handle, MapBarcodeType(barType));
    if (result == BARCODE_OK)
        result = BarcodeSetMustFit(handle, 1);
    if (result == BARCODE_OK)
        result = BarcodeSetTranslateEsc(handle, 1);
    if (result != BARCODE_OK)
        return result;
    result = BarcodeSetText(handle, text, 0);
    if (LOGFONTA* logFont = BarcodeGetLogFont(handle)) {
        if (LabelFormat::IsInternalFont(font)) {
            logFont->lfFaceName = "Arial";
            logFont->lfHeight = BarcodeTextHeight(barWidth);
        } else {
            logFont->lfFaceName = font;
            logFont->lfHeight = size;
        }
    }
    if (result != BARCODE_OK)
        return result;
    result = BarcodeSetOptResolution(handle, printerMode == 1 ? 0 : 1);
    if (result != BARCODE_OK)
        return result;
    if (printerMode == 1) {
        BarcodeSetDPI(handle, PrinterBarcodeDpi, PrinterBarcodeDpi);
    } else {
        BarcodeSetDPI(handle, ScreenBarcodeDpi, ScreenBarcodeDpi);
        BarcodeSetModWidthN(handle, barWidth * MicrometresPerBarWidth);
    }
    result = BarcodeSetTextAlignment(handle, alignment == 0 ? 1 : alignment == 2 ? 2 : 3);
    if (result == BARCODE_OK)
        result = BarcodeSetPrintText(handle, readable, textPosition);
    if (result == BARCODE_OK)
        result = BarcodeSetRssSegmentsPerRow(handle, RssSegmentsPerRow);
    if (result == BARCODE_OK)
        result = BarcodeCheck(handle);
    if (result == BARCODE_OK)
        result = BarcodeCalcCheckDigit(handle);
    if (result == BARCODE_OK)
        result = BarcodeCreate(handle);
    return result;
}

namespace {

// MaxiCode's modules are hexagons: one pixel cannot give them their shape.
int LeastModulePixels(const ObjectProperties& object)
{
    return MapBarcodeType(object.GetBarType()) == btMaxiCode ? 2 : 1;
}

// A module in whole pixels of a device where the printer's dot is scale
// pixels: a matrix symbol (QR Code, Data Matrix...) as large as its frame of
// frameWidth x frameHeight pixels allows, a linear or stacked one the bar
// width in printer dots at this scale, rounded down; one pixel at least.
int WholeModulePixels(const ObjectProperties& object, int columns, int rows, int frameWidth, int frameHeight,
                      double scale)
{
    if (rows > 0 && columns > 0)
        return std::max(LeastModulePixels(object), std::min(frameWidth / columns, frameHeight / rows));
    return std::max(1, Pixels(object.GetBarWidth() * scale + ModuleRounding));
}

int RoundPixels(double value)
{
    return int(std::lround(value));
}

// Where the symbol goes in a device's picture.
struct TSymbolPlace {
    double Module = 1;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// Draws the barcode of a set-up handle for a device of pixelsPerMm pixels
// per millimetre into picture, which takes the object's frame at that
// scale (larger where the symbol needs more). A matrix symbol stands in the
// middle of its frame; a linear or stacked one in the middle across (or,
// fromLeft, at the left edge). With fit WholePixels every module is a whole
// number of device pixels (see WholeModulePixels), so the bars keep their
// proportions; with PrinterScaled the symbol is laid out in printer dots as
// the printer lays it out in its whole dots and scaled to the device, each
// dot's edge on its nearest pixel, so that it has its printed size within a
// pixel. neededPixels tells how wide the symbol is.
BarcodeResult DrawBarcodePicture(HBARCODE handle, BarcodeResult failure, const ObjectProperties& object,
                                 double pixelsPerMm, TBitmap& picture, int& neededPixels,
                                 bool fromLeft = false, TModuleFit fit = TModuleFit::WholePixels)
{
    const float dotsPerMm = GetPrinterDotsPerMm();
    const double scale = pixelsPerMm / dotsPerMm;
    const int frameWidth = MmPixels(object.GetWidth(), pixelsPerMm);
    const int frameHeight = MmPixels(object.GetHeight(), pixelsPerMm);
    const int columns = BarcodeGetCountModules(handle);
    const int rows = BarcodeGetMatrixRows(handle);
    // Laid out in units of unit pixels, in a frame of that many units; a
    // printer's dot is dotUnits units.
    const auto place = [&](double unit, double dotUnits, int frameUnitsWide, int frameUnitsHigh) {
        TSymbolPlace at;
        const int module = WholeModulePixels(object, columns, rows, frameUnitsWide, frameUnitsHigh, dotUnits);
        const int needed = columns * module;
        const int symbolHeight = rows > 0 ? rows * module : frameUnitsHigh;
        at.Module = module * unit;
        at.Left = RoundPixels((fromLeft ? 0 : (std::max({frameUnitsWide, needed, 1}) - needed) / 2) * unit);
        at.Top = RoundPixels(
            (rows > 0 ? (std::max({frameUnitsHigh, symbolHeight, 1}) - symbolHeight) / 2 : 0) * unit);
        at.Width = RoundPixels(columns * at.Module);
        at.Height = rows > 0 ? RoundPixels(rows * at.Module) : frameHeight;
        return at;
    };
    const TSymbolPlace at = fit == TModuleFit::WholePixels
                                ? place(1.0, scale, frameWidth, frameHeight)
                                : place(scale, 1.0, MmPixels(object.GetWidth(), dotsPerMm),
                                        MmPixels(object.GetHeight(), dotsPerMm));
    BarcodeSetModulePixels(handle, at.Module);
    BarcodeSetDotPixels(handle, fit == TModuleFit::PrinterScaled ? scale : 0);
    // The readable line's points at the printer's resolution, scaled like the rest.
    BarcodeSetDPI(handle, 0, std::max(1, RoundPixels(ScreenBarcodeDpi * scale)));
    neededPixels = at.Width;
    const int symbolHeight = at.Height;
    const int left = at.Left, top = at.Top;
    const int width = std::max({frameWidth, left + neededPixels, 1});
    const int height = std::max({frameHeight, top + symbolHeight, 1});

    TBitmap working;
    working.SetPixelFormat(pf24bit);
    working.SetSize(width, height);
    ClearWhite(working.Canvas, width, height);
    working.Canvas->Pen->SetColor(clBlack);
    BarcodeResult result = failure;
    if (result == BARCODE_OK) {
        const TRect rect(left, top, left + neededPixels, top + symbolHeight);
        result = BarcodeDraw(handle, working.Canvas, &rect);
    }
    if (result != BARCODE_OK) {
        const TRect whole(0, 0, width, height);
        BarcodeDrawError(working.Canvas, &whole, GenerateBarcodeError(result));
    }
    working.Canvas->ReleasePainter();
    // Black and white only: the readable line's grey edges go to one or the
    // other. A symbol whose modules are all under a pixel is black all over,
    // and black stays black at a threshold of its own average.
    ThresholdBitmap(&working, &picture, std::max(1, AverageBrightnessOfBitmap(&working)));
    return result;
}

// The text a barcode carries, placeholders expanded; a placeholder with a
// broken parameter makes the barcode fail.
AnsiString BarcodeText(ObjectProperties& object, BarcodeResult& failure)
{
    failure = BARCODE_OK;
    try {
        return ExpandAutocodes(object);
    } catch (const Exception&) {
        failure = BARCODE_E_SYNTAX;
        return {};
    }
}

TBarcodeHandlePtr SetUpObjectBarcode(TFormLabel* label, const ObjectProperties& object,
                                     const AnsiString& text)
{
    TBarcodeHandlePtr handle(BarcodeAlloc());
    SetupBarcode(label, handle.get(), object.GetBarType(), object.GetAlignment(), 0, text, object.GetFont(),
                 object.GetSize(), object.GetTextPosition(), object.GetReadable(), object.GetBarWidth());
    return handle;
}

} // namespace

BarcodeResult DrawBarcodeToImage(TFormLabel* label, TImage* image, ObjectProperties& object, int margin,
                                 double zoom)
{
    TTraceScope trace("Draw barcode to image");
    BarcodeResult failure = BARCODE_OK;
    const AnsiString text = BarcodeText(object, failure);
    const int turns = QuarterTurns(object.GetAngle());
    if (object.Modified) {
        // The printer's picture, in printer dots.
        TTraceScope redraw("Redraw barcode");
        if (!object.SourceImage) {
            object.SourceImage = new TImage(label);
            object.SourceImage->SetAutoSize(true);
        }
        TBarcodeHandlePtr handle = SetUpObjectBarcode(label, object, text);
        const float dotsPerMm = GetPrinterDotsPerMm();
        TBitmap* source = BitmapOf(object.SourceImage);
        int needed = 0;
        DrawBarcodePicture(handle.get(), failure, object, dotsPerMm, *source, needed);
        // A symbol wider than the object widens it: the frame the symbol
        // needs, known as the label is read, and no change of the user's.
        if (needed > MmPixels(object.GetWidth(), dotsPerMm)) {
            TakeOwnSize(object,
                        [&] { object.SetWidth(float((object.GetBarWidth() + needed + 1) / dotsPerMm)); });
            DrawBarcodePicture(handle.get(), failure, object, dotsPerMm, *source, needed, true);
        }
        if (turns != 0) {
            TBitmap turned;
            RotateBitmap(source, &turned, turns);
            source->Assign(&turned);
        }
        SetImageSize(object.SourceImage, source->GetWidth(), source->GetHeight());
    }
    // The screen's picture, drawn afresh at the zoom as the printer lays it
    // out: stretching the printer-dot picture would drop or double bars.
    TBitmap screen;
    const BarcodeResult result = DrawBarcodeForDevice(label, object, zoom, screen, TModuleFit::PrinterScaled);
    const int width = std::max(MmPixels(object.GetRotatedWidth(), zoom), screen.GetWidth()) + 2 * margin;
    const int height = std::max(MmPixels(object.GetRotatedHeight(), zoom), screen.GetHeight()) + 2 * margin;
    SetImageSize(image, width, height);
    TCanvas* canvas = BitmapOf(image)->Canvas;
    ClearWhite(canvas, width, height);
    canvas->Pen->SetColor(clBlack);
    canvas->Draw(margin, margin, &screen);
    canvas->ReleasePainter();
    object.Modified = 0;
    return result;
}

BarcodeResult DrawBarcodeForDevice(TFormLabel* label, ObjectProperties& object, double pixelsPerMm,
                                   TBitmap& picture, TModuleFit fit)
{
    BarcodeResult failure = BARCODE_OK;
    const AnsiString text = BarcodeText(object, failure);
    TBarcodeHandlePtr handle = SetUpObjectBarcode(label, object, text);
    int needed = 0;
    TBitmap unturned;
    const BarcodeResult result =
        DrawBarcodePicture(handle.get(), failure, object, pixelsPerMm, unturned, needed, false, fit);
    const int turns = QuarterTurns(object.GetAngle());
    if (turns != 0)
        RotateBitmap(&unturned, &picture, turns);
    else
        picture.Assign(&unturned);
    return result;
}

void DrawGraphicToImage(TFormLabel* /*label*/, TImage* image, ObjectProperties& object, int margin,
                        double zoom)
{
    const int width = MmPixels(object.GetRotatedWidth(), zoom) + 2 * margin;
    const int height = MmPixels(object.GetRotatedHeight(), zoom) + 2 * margin;
    SetImageSize(image, width, height);
    if (!object.SourceImage)
        return;
    TBitmap* source = BitmapOf(object.SourceImage);
    const int turns = QuarterTurns(object.GetAngle());
    const bool barcodeAlreadyTurned = object.GetType() == otBarcode && object.Modified == 0;
    if (turns != 0 && !barcodeAlreadyTurned) {
        TBitmap turned;
        RotateBitmap(source, &turned, turns);
        if (object.GetType() == otGraphic && turns % 2 == 1) {
            const float oldWidth = object.GetWidth();
            object.SetWidth(object.GetHeight());
            object.SetHeight(oldWidth);
        }
        source->Assign(&turned);
        SetImageSize(object.SourceImage, turned.GetWidth(), turned.GetHeight());
        if (object.GetType() == otGraphic) {
            object.SetAngle(0);
            // The picture stays one bit per pixel, as a graphic's picture is.
            source->SetMonochrome(true);
        }
    }
    TCanvas* canvas = BitmapOf(image)->Canvas;
    ClearWhite(canvas, width, height);
    canvas->Pen->SetColor(clBlack);
    canvas->StretchDraw(TRect(margin, margin, width - margin, height - margin), source);
    canvas->ReleasePainter();
}

void RotateBitmap(TBitmap* source, TBitmap* target, int quarterTurns)
{
    source->SetPixelFormat(pf24bit);
    target->SetPixelFormat(pf24bit);
    const int width = source->GetWidth(), height = source->GetHeight();
    const bool across = quarterTurns % 2 == 1;
    target->SetSize(across ? height : width, across ? width : height);
    if (source->Empty())
        return;
    const TBgrPicture from = BgrPictureOf(source);
    const TBgrPicture to = BgrPictureOf(target);
    switch (quarterTurns % 4) {
    case 1:
        RotatePicture90(from, to);
        break;
    case 2:
        RotatePicture180(from, to);
        break;
    case 3:
        RotatePicture270(from, to);
        break;
    default:
        target->Assign(source);
        break;
    }
}

void RotateImage90(TFormLabel*, TImage* source, TImage* target)
{
    TTraceScope trace("Rotate 90");
    RotateBitmap(BitmapOf(source), BitmapOf(target), 1);
}

void RotateImage180(TFormLabel*, TImage* source, TImage* target)
{
    TTraceScope trace("Rotate 180");
    RotateBitmap(BitmapOf(source), BitmapOf(target), 2);
}

void RotateImage270(TFormLabel*, TImage* source, TImage* target)
{
    TTraceScope trace("Rotate 270");
    RotateBitmap(BitmapOf(source), BitmapOf(target), 3);
}
