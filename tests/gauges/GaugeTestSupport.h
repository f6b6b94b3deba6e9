#pragma once
// What the gauge tests share: a borderless white form to put gauges on, the
// pixels a gauge shows on it, and small pixel predicates.
#include "tests/platform/gui/GuiTestSupport.h"

#include "gauges/RegisterGauges.h"
#include "platform/gui/forms/Form.h"
#include "platform/gui/windows/WindowObject.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace gaugetest {

class GaugeTest : public guitest::GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        RegisterGaugeClasses();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBorderStyle(bsNone);
        Form->SetAutoScroll(false);
        Form->SetBounds(0, 0, 640, 480);
        Form->SetColor(clWhite);
        Form->Show();
    }
    void TearDown() override
    {
        Form.reset();
        GuiTest::TearDown();
    }
    // A control of class T on the form at (Left, Top), keeping its own size.
    template <class T> T* Place(int Left = 10, int Top = 10)
    {
        auto* control = new T(Form.get());
        control->SetParent(Form.get());
        control->SetBounds(Left, Top, control->GetWidth(), control->GetHeight());
        return control;
    }
    // What the form shows of Control now, after painting it afresh.
    QImage Face(TControl* Control)
    {
        Control->Repaint();
        // A windowed control shows on its own window, a graphic one on its parent's.
        if (auto* windowed = dynamic_cast<TWinControl*>(Control))
            return WindowFromHandle(windowed->Handle())->Backing.copy();
        TWindowObject* w = WindowFromHandle(Form->Handle());
        return w->Backing.copy(Control->GetLeft(), Control->GetTop(), Control->GetWidth(),
                               Control->GetHeight());
    }
    // Text in plain pixels of its colour, for tests that look for that colour.
    static void PlainText(TControl* Control) { Control->GetFont()->SetAntialiased(false); }
    std::unique_ptr<TForm> Form;
};

inline QRgb Rgb(TColor Color)
{
    return ToQColor(TColor(ColorToRGB(Color))).rgb() | 0xFF000000u;
}

inline bool Is(const QImage& Image, int X, int Y, TColor Color)
{
    return Image.valid(X, Y) && (Image.pixel(X, Y) | 0xFF000000u) == Rgb(Color);
}

// How many pixels of the image have Color.
inline int CountColor(const QImage& Image, TColor Color)
{
    int n = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            n += Is(Image, x, y, Color);
    return n;
}

// The share of points on the segment from A to B (sampled from Start to End
// of its length, as fractions) that have Color.
inline double ShareAlong(const QImage& Image, double AX, double AY, double BX, double BY, TColor Color,
                         double Start = 0.2, double End = 0.9, int Samples = 30)
{
    int hits = 0;
    for (int i = 0; i < Samples; ++i) {
        const double f = Start + (End - Start) * i / (Samples - 1);
        const int x = int(std::lround(AX + (BX - AX) * f)), y = int(std::lround(AY + (BY - AY) * f));
        // A one-pixel line drawn by integer steps can sit a pixel beside the exact one.
        bool hit = false;
        for (int dy = -1; dy <= 1 && !hit; ++dy)
            for (int dx = -1; dx <= 1 && !hit; ++dx)
                hit = Is(Image, x + dx, y + dy, Color);
        hits += hit;
    }
    return double(hits) / Samples;
}

} // namespace gaugetest

namespace gaugetest {

// The bars a reader expects of each digit, spelled out bar by bar so that a
// wrong pattern table in the gauges shows up here.
enum : int {
    Top = 1,
    Middle = 2,
    Bottom = 4,
    UpperLeft = 8,
    UpperRight = 16,
    LowerLeft = 32,
    LowerRight = 64,
};
inline constexpr int DigitBars[10] = {
    Top | UpperLeft | UpperRight | LowerLeft | LowerRight | Bottom,          // 0
    UpperRight | LowerRight,                                                 // 1
    Top | UpperRight | Middle | LowerLeft | Bottom,                          // 2
    Top | UpperRight | Middle | LowerRight | Bottom,                         // 3
    UpperLeft | UpperRight | Middle | LowerRight,                            // 4
    Top | UpperLeft | Middle | LowerRight | Bottom,                          // 5
    Top | UpperLeft | Middle | LowerLeft | LowerRight | Bottom,              // 6
    Top | UpperRight | LowerRight,                                           // 7
    Top | UpperLeft | UpperRight | Middle | LowerLeft | LowerRight | Bottom, // 8
    Top | UpperLeft | UpperRight | Middle | LowerRight | Bottom,             // 9
};

// Which bars of a seven-segment cell show Lit, and which show Unlit: bit 1
// top, 2 middle, 4 bottom, 8 upper left, 16 upper right, 32 lower left, 64
// lower right. Each bar is looked for in its own zone of the cell, so the
// exact shape of the bars does not matter.
struct TSegmentsSeen {
    int Lit = 0;
    int Unlit = 0;
};

inline TSegmentsSeen SegmentsIn(const QImage& Image, const QRect& Cell, TColor Lit, TColor Unlit)
{
    const int w = Cell.width(), h = Cell.height();
    const int band = std::max(1, h / 10);
    const int side = std::max(1, w / 3);
    const QRect zones[7] = {
        QRect(side, 0, w - 2 * side, h / 6),
        QRect(side, h / 2 - band, w - 2 * side, 2 * band + 1),
        QRect(side, h - h / 6, w - 2 * side, h / 6),
        QRect(0, h / 6, side, h / 2 - band - h / 6),
        QRect(w - side, h / 6, side, h / 2 - band - h / 6),
        QRect(0, h / 2 + band + 1, side, h - h / 6 - (h / 2 + band + 1)),
        QRect(w - side, h / 2 + band + 1, side, h - h / 6 - (h / 2 + band + 1)),
    };
    TSegmentsSeen seen;
    for (int i = 0; i < 7; ++i) {
        const QRect z = zones[i].translated(Cell.topLeft());
        bool lit = false, unlit = false;
        for (int y = z.top(); y <= z.bottom(); ++y)
            for (int x = z.left(); x <= z.right(); ++x) {
                lit = lit || Is(Image, x, y, Lit);
                unlit = unlit || Is(Image, x, y, Unlit);
            }
        if (lit)
            seen.Lit |= 1 << i;
        else if (unlit)
            seen.Unlit |= 1 << i;
    }
    return seen;
}

} // namespace gaugetest
