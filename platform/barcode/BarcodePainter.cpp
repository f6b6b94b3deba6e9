#include "platform/barcode/BarcodePainter.h"

#include "platform/gui/Brush.h"
#include "platform/gui/Font.h"
#include "platform/gui/Pen.h"
#include "platform/rtl/Conversions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int DefaultFontPoints = 10;
constexpr int PointsPerInch = 72;
constexpr double UmPerInch = 25400.0;
constexpr int BoldWeight = 600;
constexpr int ErrorPenWidth = 10;
constexpr int ErrorFontDivisor = 32, ErrorFontBase = 5;

// Puts the canvas's pen, brush and font back when drawing is done.
class TCanvasState {
public:
    explicit TCanvasState(TCanvas* canvas) : Canvas(canvas)
    {
        Font.Assign(canvas->Font);
        Pen.Assign(canvas->Pen);
        Brush.Assign(canvas->Brush);
    }
    ~TCanvasState()
    {
        Canvas->Font->Assign(&Font);
        Canvas->Pen->Assign(&Pen);
        Canvas->Brush->Assign(&Brush);
    }
    TCanvasState(const TCanvasState&) = delete;
    TCanvasState& operator=(const TCanvasState&) = delete;

private:
    TCanvas* Canvas;
    TFont Font;
    TPen Pen;
    TBrush Brush;
};

bool FixedRow(float height)
{
    return height > 0 && height < 2;
}

int Round(double v)
{
    return int(std::lround(v));
}

void ApplyFont(TCanvas* canvas, const LOGFONTA& font, int pixels)
{
    canvas->Font->SetName(font.lfFaceName.empty() ? AnsiString("Arial") : font.lfFaceName);
    canvas->Font->SetHeight(-pixels);
    TFontStyles style;
    if (font.lfWeight >= BoldWeight)
        style |= fsBold;
    if (font.lfItalic)
        style |= fsItalic;
    if (font.lfUnderline)
        style |= fsUnderline;
    if (font.lfStrikeOut)
        style |= fsStrikeOut;
    canvas->Font->SetStyle(style);
    canvas->Font->SetColor(clBlack);
}

int FontPixels(const LOGFONTA& font, int dpiY)
{
    const int points = font.lfHeight == 0 ? DefaultFontPoints : std::abs(int(font.lfHeight));
    return std::max(1, Round(double(points) * dpiY / PointsPerInch));
}

} // namespace

TBarcodeLayout LayoutBarcode(TCanvas* canvas, const TRect& rect, const TBarcodeSymbol& symbol,
                             const TBarcodeLook& look)
{
    TBarcodeLayout layout;
    if (symbol.Empty())
        return layout;
    const int dpiX = look.DpiX > 0 ? look.DpiX : canvas->PixelsPerInch();
    const int dpiY = look.DpiY > 0 ? look.DpiY : canvas->PixelsPerInch();

    // Rows of fixed height (in modules) and the weights of the others.
    const bool hex = !symbol.Hexagons.empty();
    double fixedModules = 2.0 * symbol.BindModules;
    double flexWeight = 0;
    int flexRows = 0;
    if (hex) {
        fixedModules += symbol.HexHeight;
    } else {
        for (float h : symbol.RowHeights) {
            if (FixedRow(h)) {
                fixedModules += h;
            } else {
                flexWeight += h > 0 ? h : 1;
                ++flexRows;
            }
        }
    }

    // The readable line and the gap between it and the symbol.
    const bool hasText = look.PrintText && !symbol.Text.empty();
    TSize textSize;
    if (hasText) {
        TCanvasState state(canvas);
        layout.HasText = true;
        layout.Text = UTF8Decode(symbol.Text);
        layout.FontPixels = FontPixels(look.Font, dpiY);
        ApplyFont(canvas, look.Font, layout.FontPixels);
        textSize = canvas->TextExtentW(layout.Text);
    }
    const int gap = hasText ? std::max(1, textSize.cy / 8) : 0;
    const int textBlock = hasText ? textSize.cy + gap : 0;
    const int available = rect.Height() - textBlock;

    double mw;
    if (look.ModuleWidthUm > 0) {
        mw = look.ModuleWidthUm * dpiX / UmPerInch;
        if (look.OptResolution)
            mw = std::max(1.0, std::round(mw));
    } else {
        mw = double(rect.Width()) / symbol.Columns;
        // Symbols of square modules only are limited by the height too.
        if (flexRows == 0 && fixedModules > 0)
            mw = std::min(mw, double(available) / fixedModules);
        if (look.OptResolution)
            mw = std::floor(mw);
    }
    layout.ModuleWidth = mw;
    layout.Left = rect.Left;
    layout.SymbolWidth = Round(symbol.Columns * mw);

    // Pixel heights: fixed rows first, then the rest shared by weight.
    layout.BindPixels = symbol.BindModules > 0 ? std::max(1, Round(symbol.BindModules * mw)) : 0;
    std::vector<int> heights;
    int fixedPixels = 2 * layout.BindPixels;
    if (hex) {
        fixedPixels += Round(symbol.HexHeight * mw);
    } else {
        for (float h : symbol.RowHeights) {
            heights.push_back(FixedRow(h) ? std::max(1, Round(h * mw)) : 0);
            fixedPixels += heights.back();
        }
    }
    const int flexPixels = std::max(available - fixedPixels, flexRows);
    double weightSoFar = 0;
    int flexSoFar = 0;
    for (size_t r = 0; r < heights.size(); ++r) {
        const float h = symbol.RowHeights[r];
        if (FixedRow(h))
            continue;
        weightSoFar += h > 0 ? h : 1;
        const int end = std::max(flexSoFar + 1, Round(flexPixels * weightSoFar / flexWeight));
        heights[r] = end - flexSoFar;
        flexSoFar = end;
    }
    int total = fixedPixels + flexSoFar;

    layout.Fits = mw >= 1 && layout.SymbolWidth <= rect.Width() && total <= available;

    layout.SymbolTop = rect.Top + (look.TextAbove ? textBlock : 0);
    int y = layout.SymbolTop + layout.BindPixels;
    for (int h : heights) {
        layout.RowEdges.push_back(y);
        y += h;
    }
    layout.RowEdges.push_back(y);
    layout.SymbolBottom = layout.SymbolTop + total;

    if (layout.HasText) {
        // A line wider than the symbol is set smaller so that it stays within
        // the symbol's width, next to the symbol as before.
        int textWidth = textSize.cx, textHeight = textSize.cy;
        if (textWidth > layout.SymbolWidth && layout.SymbolWidth > 0) {
            TCanvasState state(canvas);
            while (textWidth > layout.SymbolWidth && layout.FontPixels > 1) {
                layout.FontPixels = std::max(
                    1, std::min(layout.FontPixels - 1, layout.FontPixels * layout.SymbolWidth / textWidth));
                ApplyFont(canvas, look.Font, layout.FontPixels);
                const TSize smaller = canvas->TextExtentW(layout.Text);
                textWidth = smaller.cx;
                textHeight = smaller.cy;
            }
        }
        switch (look.TextAlignment) {
        case 1:
            layout.TextX = layout.Left;
            break;
        case 2:
            layout.TextX = layout.Left + layout.SymbolWidth - textWidth;
            break;
        default:
            layout.TextX = layout.Left + (layout.SymbolWidth - textWidth) / 2;
            break;
        }
        layout.TextX = std::max(0, layout.TextX);
        layout.TextY = look.TextAbove ? layout.SymbolTop - gap - textHeight : layout.SymbolBottom + gap;
    }
    return layout;
}

void PaintBarcode(TCanvas* canvas, const TBarcodeLayout& layout, const TBarcodeSymbol& symbol,
                  const TBarcodeLook& look)
{
    if (symbol.Empty() || layout.ModuleWidth <= 0)
        return;
    TCanvasState state(canvas);
    canvas->Brush->SetColor(clBlack);
    canvas->Brush->SetStyle(bsSolid);
    canvas->Pen->SetStyle(psClear);
    const double mw = layout.ModuleWidth;
    const auto x = [&](double modules) { return layout.Left + Round(modules * mw); };

    if (!symbol.Hexagons.empty()) {
        const double top = layout.SymbolTop;
        for (const auto& h : symbol.Hexagons) {
            // Points up and down: MaxiCode's rows interlock sideways.
            const double cx = layout.Left + h.X * mw, cy = top + h.Y * mw;
            const double r = h.Diameter * mw / 2, half = r * std::sqrt(3.0) / 2;
            canvas->Polygon({TPoint(Round(cx), Round(cy - r)), TPoint(Round(cx + half), Round(cy - r / 2)),
                             TPoint(Round(cx + half), Round(cy + r / 2)), TPoint(Round(cx), Round(cy + r)),
                             TPoint(Round(cx - half), Round(cy + r / 2)),
                             TPoint(Round(cx - half), Round(cy - r / 2))});
        }
        // The finder's rings, outermost first: a dark disc, then a light one inside it.
        for (const auto& ring : symbol.Rings) {
            const double cx = layout.Left + ring.X * mw, cy = top + ring.Y * mw;
            const struct {
                double Radius;
                TColor Color;
            } discs[] = {{(ring.Diameter + ring.LineWidth) * mw / 2, clBlack},
                         {(ring.Diameter - ring.LineWidth) * mw / 2, clWhite}};
            for (const auto& d : discs) {
                canvas->Brush->SetColor(d.Color);
                canvas->Ellipse(Round(cx - d.Radius), Round(cy - d.Radius), Round(cx + d.Radius),
                                Round(cy + d.Radius));
            }
        }
        canvas->Brush->SetColor(clBlack);
    } else {
        for (size_t r = 0; r < symbol.Rows.size() && r + 1 < layout.RowEdges.size(); ++r) {
            const std::vector<uint8_t>& row = symbol.Rows[r];
            const int top = layout.RowEdges[r], bottom = layout.RowEdges[r + 1];
            for (size_t c = 0; c < row.size();) {
                if (!row[c]) {
                    ++c;
                    continue;
                }
                const size_t start = c;
                while (c < row.size() && row[c])
                    ++c;
                canvas->FillRect(TRect(x(double(start)), top, x(double(c)), bottom));
            }
        }
    }

    if (layout.BindPixels > 0) {
        const int right = layout.Left + layout.SymbolWidth;
        canvas->FillRect(TRect(layout.Left, layout.SymbolTop, right, layout.SymbolTop + layout.BindPixels));
        canvas->FillRect(
            TRect(layout.Left, layout.SymbolBottom - layout.BindPixels, right, layout.SymbolBottom));
        const int sepLeft = x(symbol.SeparatorInsetLeft);
        const int sepRight = x(double(symbol.Columns - symbol.SeparatorInsetRight));
        for (size_t r = 1; r + 1 < layout.RowEdges.size(); ++r) {
            const int top = layout.RowEdges[r] - layout.BindPixels / 2;
            canvas->FillRect(TRect(sepLeft, top, sepRight, top + layout.BindPixels));
        }
    }

    if (layout.HasText) {
        ApplyFont(canvas, look.Font, layout.FontPixels);
        canvas->Brush->SetStyle(bsClear);
        canvas->TextOutW(layout.TextX, layout.TextY, layout.Text);
    }
}

void PaintBarcodeError(TCanvas* canvas, const TRect& rect, const AnsiString& text)
{
    TCanvasState state(canvas);
    canvas->Pen->SetStyle(psSolid);
    canvas->Pen->SetColor(clBlack);
    canvas->Pen->SetWidth(ErrorPenWidth);
    canvas->MoveTo(rect.Left, rect.Top);
    canvas->LineTo(rect.Right, rect.Bottom);
    canvas->MoveTo(rect.Right, rect.Top);
    canvas->LineTo(rect.Left, rect.Bottom);
    canvas->Font->SetSize(rect.Width() / ErrorFontDivisor + ErrorFontBase);
    canvas->Font->SetColor(clBlack);
    canvas->Brush->SetStyle(bsClear);
    canvas->TextOut(rect.Left, rect.Top, text);
}
