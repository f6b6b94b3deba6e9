// The feedback of a drag on the label window, against a baseline in the same
// run: one step of the mouse while 50 selected objects are dragged (their
// outlines taken away and drawn at the new place, the ruler marks moved, the
// read-out updated, the window's changes shown), against the same step with
// one object, and against what a step cost when every move repainted the
// whole window (the paint of a label of 50 objects).
#include "bench/support/BenchLabelWindow.h"
#include "label/FormLabel.h"
#include "label/LabelDrawing.h"
#include "platform/gui/forms/Application.h"
#include "platform/gui/stdctrls/Image.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace {

constexpr int Objects = 50;

struct DragLabel : TBenchLabelWindow {
    DragLabel()
    {
        for (int i = 0; i < Objects; ++i) {
            ObjectProperties r;
            r.ResetObject(false);
            r.SetType(i % 2 ? otRectangle : otFilledCircle);
            r.SetX(float(i % 10) * 14.0f);
            r.SetY(float(i / 10) * 9.5f);
            r.SetWidth(11);
            r.SetHeight(7);
            r.SetLineWidth(0.4f);
            Label->AddObject(0, 0, r);
        }
        Finish();
    }
    // Takes the first object by its middle with `selected` objects in the
    // selection; then each step moves the pointer a pixel on.
    void Press(int selected)
    {
        for (int i = 0; i < Objects; ++i)
            Label->Objects[size_t(i)].Selected = i > 0 && i < selected ? 1 : 0;
        TImage* image = Label->Objects[0].Image;
        Label->CurrentImage = image;
        X = image->GetWidth() / 2;
        Y = image->GetHeight() / 2;
        image->SetCursor(crSizeAll);
        Label->ImageMouseDown(image, mbLeft, 0, X, Y);
    }
    void Step()
    {
        X = X % 200 + 1;
        Label->ImageMouseMove(Label->Objects[0].Image, 0, X, Y);
        QCoreApplication::processEvents();
    }
    void Release() { Label->ImageMouseUp(Label->Objects[0].Image, mbLeft, 0, X, Y); }
    int X = 0, Y = 0;
};

DragLabel& Drag()
{
    static DragLabel label;
    return label;
}

void DragStepOf50SelectedObjects(benchmark::State& state)
{
    Drag().Press(Objects);
    for (auto _ : state)
        Drag().Step();
    Drag().Release();
}
BENCHMARK(DragStepOf50SelectedObjects)->Unit(benchmark::kMicrosecond);

void DragStepOfOneObject(benchmark::State& state)
{
    Drag().Press(1);
    for (auto _ : state)
        Drag().Step();
    Drag().Release();
}
BENCHMARK(DragStepOfOneObject)->Unit(benchmark::kMicrosecond);

void RepaintOfTheWindow(benchmark::State& state)
{
    TFormLabel* label = Drag().Label;
    for (auto _ : state)
        label->Repaint();
}
BENCHMARK(RepaintOfTheWindow)->Unit(benchmark::kMicrosecond);

} // namespace
