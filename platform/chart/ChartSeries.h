#pragma once
// The series of the chart package: a title (what the legend shows), a colour
// and the points (x, y). TLineSeries joins its points by straight lines, or
// by stairs where a level holds until the next point; TAreaSeries fills
// below its line; TPointSeries marks each point (a triangle) and can write
// its value beside it. A series is owned by its form and shown by the chart
// it is given (in a layout: the chart it is nested in).
#include "platform/chart/ChartView.h"
#include "platform/rtl/Component.h"

#include <QPointer>

#include <vector>

class TChart;
struct TChartViewport;

class TChartSeries : public TComponent {
    Q_OBJECT
    Q_PROPERTY(std::u16string Title READ GetTitle WRITE SetTitle)
    Q_PROPERTY(int SeriesColor READ GetSeriesColor WRITE SetSeriesColor)
public:
    explicit TChartSeries(TComponent* AOwner);
    ~TChartSeries() override;

    // Wide, unlike the chart package's: the legend shows a translated title
    // whole, whatever the code page.
    WideString GetTitle() const { return Title; }
    void SetTitle(const WideString& Value);
    int GetSeriesColor() const { return SeriesColor; }
    void SetSeriesColor(int Value);

    TChart* GetParentChart() const { return ParentChart; }
    void SetParentChart(TChart* Chart);
    void SetParentComponent(TComponent* Value) override;
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;

    // Adds a point; the label and colour of the chart package are taken and
    // not shown (every point has the series' colour). Returns its index.
    int AddXY(double X, double Y, const AnsiString& Label = {}, int Color = 0);
    // Takes many points at once.
    void SetPoints(std::vector<double> X, std::vector<double> Y);
    void Clear();
    int Count() const { return int(XValues.size()); }
    double XValue(int Index) const { return XValues[size_t(Index)]; }
    double YValue(int Index) const { return YValues[size_t(Index)]; }
    // The range of the points; false for an empty series.
    bool Extent(double& XMin, double& XMax, double& YMin, double& YMax) const;

    // The series as the chart's view shows it (made by the view); null
    // while no view shows it.
    QObject* QtSeries() const { return Shown; }
    void Detach() { Shown = nullptr; }
    // What the view is to draw: the kind, the look, and of the points what
    // the viewport can show.
    virtual TChartView::TSeriesKind Kind() const = 0;
    virtual TChartView::TSeriesLook Look() const;
    virtual QList<QPointF> Points(const TChartViewport& Viewport) const = 0;
    // Whether the area below the line counts in the chart's range.
    virtual bool FillsToZero() const { return false; }

protected:
    friend class TChart;
    void Changed();

    WideString Title;
    int SeriesColor = 0;
    TChart* ParentChart = nullptr;
    std::vector<double> XValues;
    std::vector<double> YValues;
    QPointer<QObject> Shown;
};

class TLineSeries : public TChartSeries {
    Q_OBJECT
    Q_PROPERTY(bool Stairs READ GetStairs WRITE SetStairs)
    Q_PROPERTY(int LineWidth READ GetLineWidth WRITE SetLineWidth)
public:
    explicit TLineSeries(TComponent* AOwner) : TChartSeries(AOwner) {}
    bool GetStairs() const { return Stairs; }
    void SetStairs(bool Value);
    int GetLineWidth() const { return LineWidth; }
    void SetLineWidth(int Value);

    TChartView::TSeriesKind Kind() const override { return TChartView::Line; }
    TChartView::TSeriesLook Look() const override;
    QList<QPointF> Points(const TChartViewport& Viewport) const override;

protected:
    bool Stairs = false;
    int LineWidth = 1;
};

class TAreaSeries : public TLineSeries {
    Q_OBJECT
public:
    explicit TAreaSeries(TComponent* AOwner) : TLineSeries(AOwner) {}
    TChartView::TSeriesKind Kind() const override { return TChartView::Area; }
    // The upper edge; the area reaches down to zero.
    QList<QPointF> Points(const TChartViewport& Viewport) const override;
    bool FillsToZero() const override { return true; }
};

// Marks only, no line between them; a kind of line series, as in the chart
// package (its title is translated like theirs).
class TPointSeries : public TLineSeries {
    Q_OBJECT
    Q_PROPERTY(bool MarksVisible READ GetMarksVisible WRITE SetMarksVisible)
public:
    explicit TPointSeries(TComponent* AOwner) : TLineSeries(AOwner) {}
    bool GetMarksVisible() const { return MarksVisible; }
    void SetMarksVisible(bool Value);

    TChartView::TSeriesKind Kind() const override { return TChartView::Marks; }
    TChartView::TSeriesLook Look() const override;
    QList<QPointF> Points(const TChartViewport& Viewport) const override;

private:
    bool MarksVisible = false;
};
