/*
 * Holds a series' points in two vectors of equal length and passes every change on to the chart's
 * Changed. The chart's series list and the series' ParentChart are kept in step by AddSeries and
 * RemoveSeries, which SetParentChart and the destructor call. Extent feeds the chart's fit of the
 * axes, and each subclass picks the decimation its Points uses.
 */
#include "platform/chart/ChartSeries.h"

#include "platform/chart/Chart.h"
#include "platform/chart/ChartDecimation.h"
#include "platform/gui/graphics/AnsiText.h"
#include "platform/gui/graphics/Color.h"

#include <algorithm>
#include <cmath>

TChartSeries::TChartSeries(TComponent* AOwner) : TComponent(AOwner) {}

TChartSeries::~TChartSeries()
{
    // Leaves the chart, so its list does not keep a destroyed series.
    if (ParentChart)
        ParentChart->RemoveSeries(this);
}

void TChartSeries::SetTitle(const WideString& Value)
{
    Title = Value;
    // A title change only renames the series on the view.
    if (ParentChart)
        ParentChart->NameSeries(this);
}

void TChartSeries::SetSeriesColor(int Value)
{
    SeriesColor = Value;
    if (ParentChart)
        ParentChart->Changed();
}

void TChartSeries::SetParentChart(TChart* Chart)
{
    if (Chart == ParentChart)
        return;
    // Leaves the old chart first; AddSeries then sets ParentChart to the new one.
    if (ParentChart)
        ParentChart->RemoveSeries(this);
    if (Chart)
        Chart->AddSeries(this);
}

void TChartSeries::SetParentComponent(TComponent* Value)
{
    // A parent that is not a chart is ignored.
    if (auto* chart = dynamic_cast<TChart*>(Value))
        SetParentChart(chart);
}

TComponent* TChartSeries::GetParentComponent() const
{
    return ParentChart;
}

int TChartSeries::AddXY(double X, double Y, const AnsiString&, int)
{
    XValues.push_back(X);
    YValues.push_back(Y);
    Changed();
    return int(XValues.size() - 1);
}

void TChartSeries::SetPoints(std::vector<double> X, std::vector<double> Y)
{
    // Unequal lengths are cut to the shorter: 5 x values and 3 y values keep 3 points.
    const size_t count = std::min(X.size(), Y.size());
    X.resize(count);
    Y.resize(count);
    XValues = std::move(X);
    YValues = std::move(Y);
    Changed();
}

void TChartSeries::Clear()
{
    XValues.clear();
    YValues.clear();
    // Also frees the memory the vectors held.
    XValues.shrink_to_fit();
    YValues.shrink_to_fit();
    Changed();
}

bool TChartSeries::Extent(double& XMin, double& XMax, double& YMin, double& YMax) const
{
    bool any = false;
    for (size_t i = 0; i < XValues.size(); ++i) {
        const double x = XValues[i], y = YValues[i];
        // Non-finite points are skipped; a series of only such points counts as empty.
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        if (!any) {
            XMin = XMax = x;
            YMin = YMax = y;
            any = true;
            continue;
        }
        XMin = std::min(XMin, x);
        XMax = std::max(XMax, x);
        YMin = std::min(YMin, y);
        YMax = std::max(YMax, y);
    }
    // An area includes zero: values from 5 to 9 give 0 to 9.
    if (any && FillsToZero()) {
        YMin = std::min(YMin, 0.0);
        YMax = std::max(YMax, 0.0);
    }
    return any;
}

void TChartSeries::Changed()
{
    if (ParentChart)
        ParentChart->Changed();
}

TChartView::TSeriesLook TChartSeries::Look() const
{
    TChartView::TSeriesLook look;
    look.Name = QString::fromStdU16String(Title);
    look.Colour = ToQColor(SeriesColor);
    return look;
}

void TLineSeries::SetStairs(bool Value)
{
    Stairs = Value;
    Changed();
}

void TLineSeries::SetLineWidth(int Value)
{
    // Widths below 1, such as 0 or -3, become 1.
    LineWidth = std::max(1, Value);
    Changed();
}

TChartView::TSeriesLook TLineSeries::Look() const
{
    TChartView::TSeriesLook look = TChartSeries::Look();
    look.LineWidth = LineWidth;
    return look;
}

QList<QPointF> TLineSeries::Points(const TChartViewport& Viewport) const
{
    // The two vectors have equal length, as AddXY and SetPoints keep them.
    return DecimateLine(XValues.data(), YValues.data(), XValues.size(), Viewport, Stairs);
}

QList<QPointF> TAreaSeries::Points(const TChartViewport& Viewport) const
{
    return DecimateArea(XValues.data(), YValues.data(), XValues.size(), Viewport, Stairs);
}

void TPointSeries::SetMarksVisible(bool Value)
{
    MarksVisible = Value;
    Changed();
}

TChartView::TSeriesLook TPointSeries::Look() const
{
    TChartView::TSeriesLook look = TChartSeries::Look();
    look.MarkValues = MarksVisible;
    return look;
}

QList<QPointF> TPointSeries::Points(const TChartViewport& Viewport) const
{
    return DecimateMarks(XValues.data(), YValues.data(), XValues.size(), Viewport);
}
