// The feedback of a drag on the label window, against a baseline in the same
// run: one step of the mouse while 50 selected objects are dragged (their
// outlines taken away and drawn at the new place, the ruler marks moved, the
// read-out updated, the window's changes shown), against the same step with
// one object, and against what a step cost when every move repainted the
// whole window (the paint of a label of 50 objects).
#include "bench/support/BenchLabelWindow.h"
#include "bench/support/BenchRatios.h"
#include "label/FormLabel.h"
#include "label/LabelDrawing.h"
#include "platform/gui/forms/Application.h"
#include "platform/gui/stdctrls/Image.h"

#include <benchmark/benchmark.h>

#include <vector>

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

// A drag moves what it drags and nothing else: checked before timing, by a
// drag of a few steps with `selected` objects, which all move by the same
// distance while the others stay.
bool MovesTheSelection(benchmark::State& state, int selected)
{
    DragLabel& drag = Drag();
    std::vector<int> before;
    for (int i = 0; i < Objects; ++i)
        before.push_back(drag.Label->Objects[size_t(i)].Image->GetLeft());
    drag.Press(selected);
    for (int step = 0; step < 12; ++step)
        drag.Step();
    drag.Release();
    const int moved = drag.Label->Objects[0].Image->GetLeft() - before[0];
    bool alike = moved != 0;
    for (int i = 1; alike && i < Objects; ++i)
        alike =
            drag.Label->Objects[size_t(i)].Image->GetLeft() - before[size_t(i)] == (i < selected ? moved : 0);
    if (!alike)
        state.SkipWithError("the drag did not move the selection, and only it, alike");
    return alike;
}

void DragStepOf50SelectedObjects(benchmark::State& state)
{
    if (!MovesTheSelection(state, Objects))
        return;
    Drag().Press(Objects);
    for (auto _ : state)
        Drag().Step();
    Drag().Release();
}
BENCHMARK(DragStepOf50SelectedObjects)->Unit(benchmark::kMicrosecond);

void DragStepOfOneObject(benchmark::State& state)
{
    if (!MovesTheSelection(state, 1))
        return;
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

const int Ratios = [] {
    AddBenchRatio("a drag step of 50 selected objects / a repaint of the whole window",
                  "DragStepOf50SelectedObjects", "RepaintOfTheWindow",
                  "above 1: a step redraws the outlines, not the window");
    AddBenchRatio("a drag step of 50 selected objects / of one object", "DragStepOf50SelectedObjects",
                  "DragStepOfOneObject", "what the other 49 outlines cost");
    return 0;
}();

} // namespace
