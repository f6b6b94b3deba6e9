#include "platform/chart/ChartSeries.h"

#include "platform/chart/Chart.h"
#include "platform/chart/ChartDecimation.h"
#include "platform/gui/graphics/AnsiText.h"
#include "platform/gui/graphics/Color.h"

#include <QAreaSeries>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal MarkSize = 9;

} // namespace

TChartSeries::TChartSeries(TComponent* AOwner) : TComponent(AOwner) {}

TChartSeries::~TChartSeries()
{
    if (ParentChart)
        ParentChart->RemoveSeries(this);
}

void TChartSeries::SetTitle(const WideString& Value)
{
    Title = Value;
    if (Shown)
        Shown->setName(QString::fromStdU16String(Title));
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
    if (ParentChart)
        ParentChart->RemoveSeries(this);
    if (Chart)
        Chart->AddSeries(this);
}

void TChartSeries::SetParentComponent(TComponent* Value)
{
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
    XValues.shrink_to_fit();
    YValues.shrink_to_fit();
    Changed();
}

bool TChartSeries::Extent(double& XMin, double& XMax, double& YMin, double& YMax) const
{
    bool any = false;
    for (size_t i = 0; i < XValues.size(); ++i) {
        const double x = XValues[i], y = YValues[i];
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

QXYSeries* TChartSeries::XYSeries() const
{
    return qobject_cast<QXYSeries*>(Shown.data());
}

void TLineSeries::SetStairs(bool Value)
{
    Stairs = Value;
    Changed();
}

void TLineSeries::SetLineWidth(int Value)
{
    LineWidth = std::max(1, Value);
    Changed();
}

QAbstractSeries* TLineSeries::MakeQtSeries()
{
    auto* line = new QLineSeries();
    Shown = line;
    return line;
}

void TLineSeries::ShowPoints(const TChartViewport& Viewport)
{
    QXYSeries* line = XYSeries();
    if (!line)
        return;
    line->setName(QString::fromStdU16String(Title));
    QPen pen(ToQColor(SeriesColor));
    pen.setWidth(LineWidth);
    line->setPen(pen);
    line->replace(DecimateLine(XValues.data(), YValues.data(), XValues.size(), Viewport, Stairs));
}

QAbstractSeries* TAreaSeries::MakeQtSeries()
{
    Upper = new QLineSeries();
    Lower = new QLineSeries();
    auto* area = new QAreaSeries(Upper, Lower);
    Upper->setParent(area);
    Lower->setParent(area);
    Shown = area;
    return area;
}

void TAreaSeries::ShowPoints(const TChartViewport& Viewport)
{
    auto* area = qobject_cast<QAreaSeries*>(Shown.data());
    if (!area || !Upper)
        return;
    area->setName(QString::fromStdU16String(Title));
    const QColor colour = ToQColor(SeriesColor);
    QColor fill = colour;
    fill.setAlpha(110);
    area->setBrush(fill);
    area->setPen(QPen(colour, LineWidth));
    // Qt draws an area without points as a line at its left edge.
    area->setVisible(!XValues.empty());
    const QList<QPointF> upper =
        DecimateArea(XValues.data(), YValues.data(), XValues.size(), Viewport, Stairs);
    QList<QPointF> lower;
    if (!upper.isEmpty())
        lower = {QPointF(upper.front().x(), 0), QPointF(upper.back().x(), 0)};
    Upper->replace(upper);
    if (Lower)
        Lower->replace(lower);
}

void TPointSeries::SetMarksVisible(bool Value)
{
    MarksVisible = Value;
    Changed();
}

QAbstractSeries* TPointSeries::MakeQtSeries()
{
    auto* marks = new QScatterSeries();
    marks->setMarkerShape(QScatterSeries::MarkerShapeTriangle);
    marks->setMarkerSize(MarkSize);
    Shown = marks;
    return marks;
}

void TPointSeries::ShowPoints(const TChartViewport& Viewport)
{
    auto* marks = qobject_cast<QScatterSeries*>(Shown.data());
    if (!marks)
        return;
    marks->setName(QString::fromStdU16String(Title));
    marks->setColor(ToQColor(SeriesColor));
    marks->setBorderColor(ToQColor(SeriesColor));
    marks->setPointLabelsVisible(MarksVisible);
    marks->setPointLabelsFormat(QStringLiteral("@yPoint"));
    marks->setPointLabelsClipping(false);
    marks->replace(DecimateMarks(XValues.data(), YValues.data(), XValues.size(), Viewport));
}
