#include "platform/barcode/BarcodePainter.h"

#include "platform/gui/graphics/Brush.h"
#include "platform/gui/graphics/Font.h"
#include "platform/gui/graphics/Pen.h"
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

// Where a length in device pixels from the symbol's origin lands: on its
// nearest pixel; on a printer's grid, on the edge of its nearest dot as the
// printer prints it, that edge then on its nearest pixel (one rounding of
// the printed picture, so that the two agree within a pixel).
class TGrid {
public:
    explicit TGrid(double dotPixels) : DotPixels(dotPixels) {}
    int operator()(double pixels) const
    {
        return DotPixels > 0 ? Round(std::round(pixels / DotPixels) * DotPixels) : Round(pixels);
    }

private:
    double DotPixels;
};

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

// The readable line's size in pixels: the font's size at the resolution,
// made smaller while the line is wider than maxWidth.
struct TTextFit {
    int FontPixels = 0;
    TSize Size;
};

TTextFit FitText(TCanvas* canvas, const LOGFONTA& font, int dpiY, const WideString& text, int maxWidth)
{
    TCanvasState state(canvas);
    TTextFit fit;
    fit.FontPixels = FontPixels(font, dpiY);
    ApplyFont(canvas, font, fit.FontPixels);
    fit.Size = canvas->TextExtentW(text);
    while (fit.Size.cx > maxWidth && maxWidth > 0 && fit.FontPixels > 1) {
        fit.FontPixels = std::max(1, std::min(fit.FontPixels - 1, fit.FontPixels * maxWidth / fit.Size.cx));
        ApplyFont(canvas, font, fit.FontPixels);
        fit.Size = canvas->TextExtentW(text);
    }
    return fit;
}

// Heights in modules: the rows of fixed height, and the weights the others share the rest by.
struct TRowPlan {
    double FixedModules = 0;
    double FlexWeight = 0;
    int FlexRows = 0;
};

TRowPlan PlanRows(const TBarcodeSymbol& symbol)
{
    TRowPlan plan;
    plan.FixedModules = 2.0 * symbol.BindModules;
    if (!symbol.Hexagons.empty()) {
        plan.FixedModules += symbol.HexHeight;
        return plan;
    }
    for (float h : symbol.RowHeights) {
        if (FixedRow(h)) {
            plan.FixedModules += h;
        } else {
            plan.FlexWeight += h > 0 ? h : 1;
            ++plan.FlexRows;
        }
    }
    return plan;
}

// Pixel height of each row for a module width and the height there is.
// Rows of fixed height end on their rounded module edges, so that a run of
// them is as tall as its modules are wide (modules under a pixel make some
// rows none); each other row gets at least one pixel.
std::vector<int> RowPixels(const TBarcodeSymbol& symbol, const TRowPlan& plan, double mw, int available,
                           const TGrid& grid)
{
    if (!symbol.Hexagons.empty())
        return {};
    std::vector<int> heights(symbol.RowHeights.size(), 0);
    double fixedSoFar = 0;
    int fixedPixels = 0;
    for (size_t r = 0; r < heights.size(); ++r) {
        const float h = symbol.RowHeights[r];
        if (!FixedRow(h))
            continue;
        const int before = grid(fixedSoFar * mw);
        fixedSoFar += h;
        heights[r] = grid(fixedSoFar * mw) - before;
        fixedPixels += heights[r];
    }
    const int bind = symbol.BindModules > 0 ? std::max(1, grid(symbol.BindModules * mw)) : 0;
    const int flexPixels = std::max(available - fixedPixels - 2 * bind, plan.FlexRows);
    double weightSoFar = 0;
    int flexSoFar = 0;
    for (size_t r = 0; r < heights.size(); ++r) {
        const float h = symbol.RowHeights[r];
        if (FixedRow(h))
            continue;
        weightSoFar += h > 0 ? h : 1;
        const int end = std::max(flexSoFar + 1, Round(flexPixels * weightSoFar / plan.FlexWeight));
        heights[r] = end - flexSoFar;
        flexSoFar = end;
    }
    return heights;
}

// Module widths at which the edge rules other than Nearest apply: below,
// a symbol is not meant to be read; from three pixels on, readers take
// elements that differ by a pixel.
constexpr double LeastEvenModule = 2.0, MostEvenModule = 3.0;
// How far from a whole number of pixels a module may be for its narrow
// elements to be drawn alike: a module further off gives narrow elements of
// both widths often enough for readers to take them as one.
constexpr double EvenNarrowReach = 0.2;

// The pixel width of every one-module element under the rule at module mw;
// 0 for every edge on its nearest pixel.
int NarrowPixels(double mw, TEdgeRule rule)
{
    if (rule == TEdgeRule::Nearest || mw < LeastEvenModule || mw >= MostEvenModule || mw == std::floor(mw))
        return 0;
    if (rule == TEdgeRule::TwoWidths)
        return int(std::floor(mw));
    return mw - std::floor(mw) < EvenNarrowReach ? int(std::floor(mw)) : 0;
}

} // namespace

std::vector<int> ElementEdges(const std::vector<uint8_t>& row, double mw, TEdgeRule rule, double dotPixels)
{
    const TGrid grid(dotPixels);
    // The elements' first modules, and the row's end.
    std::vector<size_t> starts;
    for (size_t c = 0; c < row.size(); ++c)
        if (c == 0 || (row[c] != 0) != (row[c - 1] != 0))
            starts.push_back(c);
    starts.push_back(row.size());
    std::vector<int> edges(starts.size());
    const int narrow = NarrowPixels(mw, rule);
    if (narrow == 0 || row.empty()) {
        for (size_t i = 0; i < starts.size(); ++i)
            edges[i] = grid(double(starts[i]) * mw);
        return edges;
    }
    const size_t count = starts.size() - 1;
    const auto modules = [&](size_t i) { return starts[i + 1] - starts[i]; };
    // The ink's outer edges stay on their nearest pixels, so that the
    // symbol keeps its width: where the first bar begins (after a leading
    // space) and where the last one ends (before a trailing space).
    const size_t firstBar = row.front() ? 0 : 1;
    const size_t inkEnd = row.back() ? count : count - 1;
    // The narrow elements after the last wide one: that one ends where they
    // leave the ink's end on its nearest pixel.
    size_t lastWide = count;
    int trailing = 0;
    for (size_t i = inkEnd; i-- > 0;) {
        if (modules(i) > 1) {
            lastWide = i;
            break;
        }
        trailing += narrow;
    }
    edges[0] = grid(double(starts[0]) * mw);
    for (size_t i = 0; i < count; ++i) {
        int end;
        if (i + 1 == firstBar || i + 1 >= inkEnd)
            end = grid(double(starts[i + 1]) * mw);
        else if (modules(i) == 1)
            end = edges[i] + narrow;
        else if (i == lastWide)
            end = grid(double(starts[inkEnd]) * mw) - trailing;
        else
            end = grid(double(starts[i + 1]) * mw);
        edges[i + 1] = std::max(end, edges[i] + 1);
    }
    return edges;
}

int SquareModuleRows(const TBarcodeSymbol& symbol)
{
    if (symbol.Empty())
        return 0;
    const TRowPlan plan = PlanRows(symbol);
    return plan.FlexRows == 0 && plan.FixedModules > 0 ? int(std::ceil(plan.FixedModules)) : 0;
}

TBarcodeLayout LayoutBarcode(TCanvas* canvas, const TRect& rect, const TBarcodeSymbol& symbol,
                             const TBarcodeLook& look)
{
    TBarcodeLayout layout;
    if (symbol.Empty())
        return layout;
    const int dpiX = look.DpiX > 0 ? look.DpiX : canvas->PixelsPerInch();
    const int dpiY = look.DpiY > 0 ? look.DpiY : canvas->PixelsPerInch();
    const TRowPlan plan = PlanRows(symbol);
    const TGrid grid(look.DotPixels);

    // The module width: the caller's, or the rectangle's width shared out.
    double mw;
    if (look.ModulePixels > 0) {
        mw = look.ModulePixels;
    } else if (look.ModuleWidthUm > 0) {
        mw = look.ModuleWidthUm * dpiX / UmPerInch;
        if (look.OptResolution)
            mw = std::max(1.0, std::round(mw));
    } else {
        mw = double(rect.Width()) / symbol.Columns;
    }

    // The readable line, no wider than the symbol, and its gap to the symbol.
    TTextFit text;
    if (look.PrintText && !symbol.Text.empty()) {
        layout.HasText = true;
        layout.Text = symbol.Text;
        text = FitText(canvas, look.Font, dpiY, layout.Text, grid(symbol.Columns * mw));
        layout.FontPixels = text.FontPixels;
    }
    const int gap = layout.HasText ? std::max(1, text.Size.cy / 8) : 0;
    const int textBlock = layout.HasText ? text.Size.cy + gap : 0;
    const int available = rect.Height() - textBlock;

    if (look.ModulePixels <= 0 && look.ModuleWidthUm <= 0) {
        // Symbols of square modules only are limited by the height too.
        if (plan.FlexRows == 0 && plan.FixedModules > 0)
            mw = std::min(mw, double(available) / plan.FixedModules);
        if (look.OptResolution)
            mw = std::floor(mw);
    }
    layout.ModuleWidth = mw;
    layout.Left = rect.Left;
    layout.SymbolWidth = grid(symbol.Columns * mw);
    layout.BindPixels = symbol.BindModules > 0 ? std::max(1, grid(symbol.BindModules * mw)) : 0;

    const std::vector<int> heights = RowPixels(symbol, plan, mw, available, grid);
    int total = 2 * layout.BindPixels;
    for (int h : heights)
        total += h;
    if (!symbol.Hexagons.empty())
        total += grid(symbol.HexHeight * mw);
    // A symbol scaled to the rectangle fits at any module width (the
    // dialog's example of a long code); whole-pixel modules need one pixel.
    layout.Fits = mw > 0 && layout.SymbolWidth <= rect.Width() && total <= available;

    layout.SymbolTop = rect.Top + (look.TextAbove ? textBlock : 0);
    int y = layout.SymbolTop + layout.BindPixels;
    for (int h : heights) {
        layout.RowEdges.push_back(y);
        y += h;
    }
    layout.RowEdges.push_back(y);
    layout.SymbolBottom = layout.SymbolTop + total;

    if (layout.HasText) {
        switch (look.TextAlignment) {
        case 1:
            layout.TextX = layout.Left;
            break;
        case 2:
            layout.TextX = layout.Left + layout.SymbolWidth - text.Size.cx;
            break;
        default:
            layout.TextX = layout.Left + (layout.SymbolWidth - text.Size.cx) / 2;
            break;
        }
        layout.TextX = std::max(0, layout.TextX);
        layout.TextY = look.TextAbove ? rect.Top : layout.SymbolBottom + gap;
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
    const TGrid grid(look.DotPixels);
    const auto x = [&](double modules) { return layout.Left + grid(modules * mw); };

    if (!symbol.Hexagons.empty()) {
        const int top = layout.SymbolTop;
        // A point of the symbol, in pixels from its top left corner.
        const auto at = [&](double dx, double dy) { return TPoint(layout.Left + grid(dx), top + grid(dy)); };
        for (const auto& h : symbol.Hexagons) {
            // Points up and down: MaxiCode's rows interlock sideways.
            const double cx = h.X * mw, cy = h.Y * mw;
            const double r = h.Diameter * mw / 2, half = r * std::sqrt(3.0) / 2;
            canvas->Polygon({at(cx, cy - r), at(cx + half, cy - r / 2), at(cx + half, cy + r / 2),
                             at(cx, cy + r), at(cx - half, cy + r / 2), at(cx - half, cy - r / 2)});
        }
        // The finder's rings, outermost first: a dark disc, then a light one inside it.
        for (const auto& ring : symbol.Rings) {
            const double cx = ring.X * mw, cy = ring.Y * mw;
            const struct {
                double Radius;
                TColor Color;
            } discs[] = {{(ring.Diameter + ring.LineWidth) * mw / 2, clBlack},
                         {(ring.Diameter - ring.LineWidth) * mw / 2, clWhite}};
            for (const auto& d : discs) {
                canvas->Brush->SetColor(d.Color);
                const TPoint topLeft = at(cx - d.Radius, cy - d.Radius);
                const TPoint bottomRight = at(cx + d.Radius, cy + d.Radius);
                canvas->Ellipse(topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y);
            }
        }
        canvas->Brush->SetColor(clBlack);
    } else {
        for (size_t r = 0; r < symbol.Rows.size() && r + 1 < layout.RowEdges.size(); ++r) {
            const std::vector<uint8_t>& row = symbol.Rows[r];
            const int top = layout.RowEdges[r], bottom = layout.RowEdges[r + 1];
            const std::vector<int> edges = ElementEdges(row, mw, symbol.Edges, look.DotPixels);
            // The elements alternate, from a bar or a space as the row begins.
            const size_t first = row.empty() || row[0] ? 0 : 1;
            if (first + 1 >= edges.size())
                continue;
            // Where the row's ink ends: the right edge of its last bar.
            const size_t lastBar = first + (edges.size() - 2 - first) / 2 * 2;
            const int inkRight = layout.Left + edges[lastBar + 1];
            for (size_t i = first; i + 1 < edges.size(); i += 2) {
                int left = layout.Left + edges[i], right = layout.Left + edges[i + 1];
                // A bar narrower than half a pixel still shows: one pixel, within the
                // row's ink, which keeps the width its outer edges give it.
                if (right <= left) {
                    if (left < inkRight)
                        right = left + 1;
                    else
                        left = right - 1;
                }
                canvas->FillRect(TRect(left, top, right, bottom));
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
