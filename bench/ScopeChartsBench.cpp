// A scope capture of one million records, analysed and drawn as the
// diagnostics window does it (the scope file's text read line by line into
// the traces of the speed and distance charts, both charts drawn at the
// window's size), against Qt Charts alone drawing the same points (a line
// series per trace given all its points at once, both charts drawn at the
// same size). The ratio says how much faster the window shows a capture than
// a plain Qt chart could, analysis included.
#include "bench/support/BenchRatios.h"
#include "diagnostics/ScopeAnalysis.h"
#include "diagnostics/ScopeFile.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartSeries.h"
#include "platform/chart/RegisterChartClasses.h"
#include "platform/gui/forms/Application.h"
#include "platform/gui/forms/Form.h"

#include <benchmark/benchmark.h>

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QPainter>

#include <array>
#include <memory>

namespace {

constexpr size_t Records = 1000000;
constexpr int ChartWidth = 984, ChartHeight = 440;

// Print cycles of 150 ms as a printer records them: the carriage's encoder
// every 0.4 ms out and back, the foil's every 1.6 ms while printing, and
// the levels of the cycle, inhibit, printing and head.
std::string CaptureReply()
{
    std::string reply;
    reply.reserve(Records * ScopeRecordSize + 5);
    auto add = [&](uint32_t t, int signal, int value) {
        if (reply.size() / ScopeRecordSize >= Records)
            return;
        const char bytes[6] = {char(t >> 16), char(t >> 8),     char(t),
                               char(signal),  char(value >> 8), char(value)};
        reply.append(bytes, sizeof bytes);
    };
    for (uint32_t cycle = 0; reply.size() / ScopeRecordSize < Records; ++cycle) {
        const uint32_t at = 1000 + cycle * 1500;
        add(at, 8, 1);
        add(at, 6, 1);
        add(at + 20, 3, 17);
        add(at + 60, 5, 1);
        for (uint32_t t = 64; t <= 560; t += 4) {
            add(at + t, 2, 1);
            if (t % 16 == 0)
                add(at + t, 1, 1);
        }
        add(at + 560, 5, 0);
        add(at + 570, 3, 16);
        for (uint32_t t = 620; t <= 1116; t += 4)
            add(at + t, 2, 0);
        add(at + 1150, 6, 0);
        add(at + 1180, 8, 0);
    }
    return reply + "END\r\n";
}

const AnsiString& ScopeText()
{
    static const AnsiString text = ScopeFileText({"Bench", "PH1", "C1", "12", "5"}, CaptureReply());
    return text;
}

// The two charts of the window's Oscilloscope page, with its kinds of series.
struct TScopeCharts {
    std::unique_ptr<TForm> Form;
    std::array<TChart*, 2> Charts{};
    std::array<std::array<TChartSeries*, TraceCount>, 2> Series{};
};

TScopeCharts& Charts()
{
    static TScopeCharts charts = [] {
        Application->Initialize();
        RegisterChartClasses();
        TScopeCharts made;
        made.Form = std::make_unique<TForm>(nullptr);
        made.Form->SetBounds(0, 0, ChartWidth + 16, ChartHeight + 40);
        made.Form->Show();
        for (size_t c = 0; c < 2; ++c) {
            auto* chart = new TChart(made.Form.get());
            chart->SetParent(made.Form.get());
            chart->SetBounds(0, 0, ChartWidth, ChartHeight);
            chart->SetVisible(c == 0);
            made.Charts[c] = chart;
            for (int trace = 0; trace < TraceCount; ++trace) {
                TChartSeries* series = nullptr;
                if (trace == TraceError)
                    series = new TPointSeries(made.Form.get());
                else if (trace == TracePrinting)
                    series = new TAreaSeries(made.Form.get());
                else
                    series = new TLineSeries(made.Form.get());
                if (auto* line = dynamic_cast<TLineSeries*>(series))
                    line->SetStairs(trace != TraceFoil && trace != TraceCarriage);
                series->SetSeriesColor(0x101010 * (trace + 1));
                series->SetParentChart(chart);
                made.Series[c][size_t(trace)] = series;
            }
        }
        return made;
    }();
    return charts;
}

// The capture analysed, its traces handed to the window's charts.
void AnalyseIntoCharts(TScopeCharts& charts)
{
    TScopeAnalysis analysis = AnalyseScope(ScopeText());
    for (int trace = 0; trace < TraceCount; ++trace) {
        TTracePoints& speed = analysis.Speed[size_t(trace)];
        TTracePoints& distance = analysis.Distance[size_t(trace)];
        charts.Series[0][size_t(trace)]->SetPoints(std::move(speed.X), std::move(speed.Y));
        charts.Series[1][size_t(trace)]->SetPoints(std::move(distance.X), std::move(distance.Y));
    }
}

// Every point of a trace, as Qt Charts takes it.
QList<QPointF> PointsOf(const TTracePoints& trace)
{
    QList<QPointF> points;
    points.reserve(qsizetype(trace.Size()));
    for (size_t i = 0; i < trace.Size(); ++i)
        points.append(QPointF(trace.X[i], trace.Y[i]));
    return points;
}

// The points of both charts, as the baseline hands them to Qt Charts.
std::array<std::array<QList<QPointF>, TraceCount>, 2> BaselinePoints()
{
    const TScopeAnalysis analysis = AnalyseScope(ScopeText());
    std::array<std::array<QList<QPointF>, TraceCount>, 2> points;
    for (int trace = 0; trace < TraceCount; ++trace) {
        points[0][size_t(trace)] = PointsOf(analysis.Speed[size_t(trace)]);
        points[1][size_t(trace)] = PointsOf(analysis.Distance[size_t(trace)]);
    }
    return points;
}

// The two draw different pictures by design; what must agree is the points:
// the window's series hold every point the baseline hands Qt, no more.
bool ChartsHoldTheSamePoints(benchmark::State& state)
{
    TScopeCharts& charts = Charts();
    AnalyseIntoCharts(charts);
    const auto points = BaselinePoints();
    size_t total = 0;
    bool same = true;
    for (size_t c = 0; c < 2 && same; ++c)
        for (size_t trace = 0; trace < size_t(TraceCount) && same; ++trace) {
            const TChartSeries* series = charts.Series[c][trace];
            const QList<QPointF>& list = points[c][trace];
            same = series->Count() == list.size();
            for (int i = 0; same && i < series->Count(); ++i)
                same = series->XValue(i) == list[i].x() && series->YValue(i) == list[i].y();
            total += size_t(list.size());
        }
    if (!same || total == 0)
        state.SkipWithError("the charts do not hold the points the baseline draws");
    return same && total > 0;
}

void AnalyseAndDraw(benchmark::State& state)
{
    if (!ChartsHoldTheSamePoints(state))
        return;
    TScopeCharts& charts = Charts();
    for (auto _ : state) {
        AnalyseIntoCharts(charts);
        for (TChart* chart : charts.Charts)
            benchmark::DoNotOptimize(chart->Grab().constBits());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(Records));
}

void QtChartsAlone(benchmark::State& state)
{
    if (!ChartsHoldTheSamePoints(state))
        return;
    const auto points = BaselinePoints();
    for (auto _ : state) {
        for (const auto& chartPoints : points) {
            QChartView view(new QChart());
            view.resize(ChartWidth, ChartHeight);
            view.chart()->setAnimationOptions(QChart::NoAnimation);
            for (const QList<QPointF>& trace : chartPoints) {
                auto* series = new QLineSeries();
                series->replace(trace);
                view.chart()->addSeries(series);
            }
            view.chart()->createDefaultAxes();
            QImage image(ChartWidth, ChartHeight, QImage::Format_RGB32);
            QPainter painter(&image);
            view.render(&painter);
            painter.end();
            benchmark::DoNotOptimize(image.constBits());
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(Records));
}

BENCHMARK(AnalyseAndDraw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(QtChartsAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

const int Row = AddBenchRatio(
    "a million scope records analysed and drawn / Qt Charts drawing the same points", "AnalyseAndDraw",
    "QtChartsAlone", "above 1: the charts hand Qt only the points each pixel column needs");

} // namespace
