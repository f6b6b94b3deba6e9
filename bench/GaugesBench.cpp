// Painting each gauge 1,000 times (its whole face drawn off screen and shown
// in one transfer) against 1,000 plain QPainter fills of the same area. The
// ratio of the two is what a gauge's face costs over the cheapest paint of
// its rectangle.
#include "bench/support/BenchRatios.h"
#include "gauges/GaugeAngularMeter.h"
#include "gauges/GaugeClock.h"
#include "gauges/GaugeDigit.h"
#include "gauges/GaugeJogMeter.h"
#include "gauges/GaugeLeds.h"
#include "gauges/GaugeLevelBar.h"
#include "gauges/GaugeLights.h"
#include "gauges/GaugeLineMeter.h"
#include "gauges/GaugeMeter.h"
#include "gauges/GaugeNavigator.h"
#include "gauges/GaugeNum.h"
#include "gauges/GaugeScale.h"
#include "gauges/GaugeScope.h"
#include "gauges/GaugeThermoMeter.h"
#include "gauges/RegisterGauges.h"
#include "platform/gui/forms/Application.h"
#include "platform/gui/forms/Form.h"

#include <benchmark/benchmark.h>

#include <QPainter>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace {

// Fixed iteration count shared by the paint row and the fill row of each gauge, so both rows time
// the same number of paints.
constexpr int Paints = 1000;

// Each gauge as a program shows it: on a form, with values that draw all of its parts.
std::vector<std::pair<std::string, TControl*>> MakeGauges(TForm* Form)
{
    std::vector<std::pair<std::string, TControl*>> gauges;
    // Parents each gauge to the form and records it under the name used for its benchmark rows.
    auto add = [&](const std::string& name, TControl* c) {
        c->SetParent(Form);
        gauges.emplace_back(name, c);
    };
    auto* line = new TGaugeLineMeter(Form, true);
    line->GetValue()->SetValue(120);
    add("LineMeter", line);
    auto* thermo = new TGaugeThermoMeter(Form);
    thermo->GetValue()->SetValue(64);
    add("ThermoMeter", thermo);
    auto* bar = new TGaugeLevelBar(Form);
    bar->SetPosition(70);
    add("LevelBar", bar);
    auto* num = new TGaugeNum(Form);
    num->SetValue(1234);
    add("Num", num);
    auto* clock = new TGaugeClock(Form);
    clock->SetShowSeconds(true);
    add("Clock", clock);
    auto* meter = new TGaugeMeter(Form);
    meter->SetPosition(40);
    add("Meter", meter);
    auto* angular = new TGaugeAngularMeter(Form);
    angular->SetPosition(64);
    add("AngularMeter", angular);
    add("JogMeter", new TGaugeJogMeter(Form));
    auto* scope = new TGaugeScope(Form);
    // The scope is given a channel first, so that SetData(0, ...) has a channel 0 to store samples
    // in.
    scope->GetChannels()->Add();
    // 300 samples of a sine swinging 40 either side of 50. For example, i = 0 gives 50, and i = 16
    // gives 50 + int(40 * sin 1.6) = 50 + 39 = 89.
    for (int i = 0; i < 300; ++i)
        scope->SetData(0, 50 + int(40 * std::sin(i / 10.0)));
    add("Scope", scope);
    add("Scale", new TGaugeScale(Form));
    auto* lights = new TGaugeLights(Form);
    lights->SetLedState(TGaugeLights::lsGreen | TGaugeLights::lsRed);
    add("Lights", lights);
    auto* led = new TGaugeLed(Form);
    led->SetCaption("On");
    led->SetWidth(60);
    add("Led", led);
    add("UserLed", new TGaugeUserLed(Form));
    add("Digit", new TGaugeDigit(Form));
    auto* digits = new TGaugeDigitGroup(Form);
    digits->SetValue(-12.5);
    add("DigitGroup", digits);
    add("Navigator", new TGaugeNavigator(Form));
    return gauges;
}

// Every gauge derives from TGraphicControl or TCustomControl. Anything that is not a graphic
// control is taken to be a custom control, and the static_cast does not check that.
TCanvas* CanvasOf(TControl* Control)
{
    if (auto* graphic = dynamic_cast<TGraphicControl*>(Control))
        return graphic->GetCanvas();
    return static_cast<TCustomControl*>(Control)->GetCanvas();
}

// The gauge and the fill cover the same area; before timing, the paint is
// checked to draw into an area of the gauge's size, and to draw there: over a
// colour no gauge uses, some of its pixels change.
bool PaintsItsArea(benchmark::State& state, TControl* Gauge, TCanvas* canvas)
{
    // Paints once so the canvas has drawn before its image is looked at. The pointer is read again
    // after the second paint in case painting replaced it.
    Gauge->Perform(WM_PAINT, WPARAM(canvas), 0);
    QImage* image = canvas->Image();
    if (!image || image->width() < Gauge->GetWidth() || image->height() < Gauge->GetHeight()) {
        state.SkipWithError("the paint has no area of the gauge's size");
        return false;
    }
    // A fixed colour taken to appear in no gauge. Any pixel inside the gauge's rectangle that
    // differs after the paint counts as drawn.
    const QRgb unused = qRgb(0x12, 0x34, 0x56);
    image->fill(unused);
    Gauge->Perform(WM_PAINT, WPARAM(canvas), 0);
    image = canvas->Image();
    long changed = 0;
    // The `image &&` guard ends the loop at once if the second paint left no image; changed then
    // stays 0 and the row is skipped.
    for (int y = 0; image && y < Gauge->GetHeight(); ++y)
        for (int x = 0; x < Gauge->GetWidth(); ++x)
            changed += image->pixel(x, y) != unused;
    if (changed == 0)
        state.SkipWithError("the paint draws nothing in the gauge's area");
    return changed > 0;
}

void PaintGauge(benchmark::State& state, TControl* Gauge)
{
    TCanvas* canvas = CanvasOf(Gauge);
    if (!PaintsItsArea(state, Gauge, canvas))
        return;
    // Each iteration is one full WM_PAINT with the canvas passed as WPARAM, exactly as
    // PaintsItsArea checked it.
    for (auto _ : state)
        Gauge->Perform(WM_PAINT, WPARAM(canvas), 0);
    state.SetItemsProcessed(state.iterations());
}

void FillArea(benchmark::State& state, QSize Size)
{
    QImage area(Size, QImage::Format_RGB32);
    for (auto _ : state) {
        // Painter begin and end sit inside the loop, so each iteration times a whole set-up, fill
        // and finish.
        QPainter p(&area);
        p.fillRect(area.rect(), QColor(0, 128, 0));
        p.end();
        benchmark::DoNotOptimize(area.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

int main(int argc, char** argv)
{
    Application->Initialize(argc, argv);
    RegisterGaugeClasses();
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 800, 600);
    form->Show();
    const auto gauges = MakeGauges(form.get());
    for (const auto& [name, gauge] : gauges) {
        // The fill uses the gauge's own size. For example, the Led set to width 60 gets a fill
        // image 60 wide, so each ratio compares like areas.
        const QSize size(gauge->GetWidth(), gauge->GetHeight());
        // Rows are registered at run time, not with BENCHMARK, because the names and gauges exist
        // only once MakeGauges has run. Iterations(Paints) fixes each row at 1,000.
        benchmark::RegisterBenchmark((name + "/QPainterFill").c_str(), FillArea, size)->Iterations(Paints);
        benchmark::RegisterBenchmark((name + "/Paint").c_str(), PaintGauge, gauge)->Iterations(Paints);
        AddBenchRatio(name + " paint / a plain fill of its area", name + "/Paint", name + "/QPainterFill",
                      "a floor: the cheapest paint of the rectangle");
    }
    benchmark::Initialize(&argc, argv);
    const int result = RunBenchmarksWithRatios();
    benchmark::Shutdown();
    // The form is released only after every row has run, since each paint row draws controls
    // parented to it.
    form.reset();
    return result;
}
