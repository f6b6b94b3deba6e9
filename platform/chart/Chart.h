#pragma once
// TChart: the chart package's chart, on Qt Charts (ChartView.h: loaded with
// the first chart's window). It holds series (line,
// area and point series, ChartSeries.h) and shows them against a bottom and a
// left value axis that fit the data, with a title of several lines above,
// a foot line below and a legend of the series' titles. The user zooms by
// dragging a rectangle down and to the right, and undoes the zoom by dragging
// up and to the left. The series keep every point; Qt Charts gets only what
// the plot's pixels can show (ChartDecimation.h), so a series of millions of
// points draws as fast as one of a few thousand.
#include "platform/gui/controls/WinControl.h"
#include "platform/rtl/StringList.h"

#include <QImage>

#include <vector>

class TChart;
class TChartSeries;
class TChartView;

// A title or foot: its lines.
class TChartTitle : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(TStrings* Text READ GetText)
    Q_PROPERTY(bool Visible READ GetVisible WRITE SetVisible)
public:
    explicit TChartTitle(TChart* Chart);
    ~TChartTitle() override;
    TStrings* GetText() const { return Text; }
    bool GetVisible() const { return Visible; }
    void SetVisible(bool Value);
    // The lines joined by line breaks; empty when hidden.
    QString Shown() const;

private:
    TChart* Chart;
    TStringList* Text;
    bool Visible = true;
};

class TChartAxisTitle : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(std::string Caption READ GetCaption WRITE SetCaption)
public:
    explicit TChartAxisTitle(TChart* Chart) : Chart(Chart) {}
    AnsiString GetCaption() const { return Caption; }
    void SetCaption(const AnsiString& Value);

private:
    TChart* Chart;
    AnsiString Caption;
};

class TChartAxis : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(TChartAxisTitle* Title READ GetTitle)
public:
    explicit TChartAxis(TChart* Chart) : Title(new TChartAxisTitle(Chart)) { Title->setParent(this); }
    TChartAxisTitle* GetTitle() const { return Title; }
    // The range shown now (zoomed or fitted to the data).
    double Minimum = 0, Maximum = 1;

private:
    TChartAxisTitle* Title;
};

class TChartLegend : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(bool Visible READ GetVisible WRITE SetVisible)
public:
    explicit TChartLegend(TChart* Chart) : Chart(Chart) {}
    bool GetVisible() const { return Visible; }
    void SetVisible(bool Value);

private:
    TChart* Chart;
    bool Visible = true;
};

class TChart : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(TChartTitle* Title READ GetTitle)
    Q_PROPERTY(TChartTitle* Foot READ GetFoot)
    Q_PROPERTY(TChartAxis* BottomAxis READ GetBottomAxis)
    Q_PROPERTY(TChartAxis* LeftAxis READ GetLeftAxis)
    Q_PROPERTY(TChartLegend* Legend READ GetLegend)
public:
    explicit TChart(TComponent* AOwner);
    ~TChart() override;

    TChartTitle* GetTitle() const { return Title; }
    TChartTitle* GetFoot() const { return Foot; }
    TChartAxis* GetBottomAxis() const { return BottomAxis; }
    TChartAxis* GetLeftAxis() const { return LeftAxis; }
    TChartLegend* GetLegend() const { return Legend; }

    // The series, in the order they were added (the legend's order).
    int SeriesCount() const { return int(SeriesList.size()); }
    TChartSeries* Series(int Index) const { return SeriesList[size_t(Index)]; }
    void AddSeries(TChartSeries* Series);
    void RemoveSeries(TChartSeries* Series);

    // Back to the axes that fit the data.
    void UndoZoom();
    // Shows the part of the data inside these axis ranges.
    void ZoomTo(double XMin, double XMax, double YMin, double YMax);
    bool Zoomed() const { return IsZoomed; }

    // Something of the chart changed: it is drawn again soon (at once by
    // Refresh, which the saving and grabbing calls run themselves).
    void Changed() override;
    void Refresh();

    // The chart as the user sees it, at its size.
    QImage Grab();
    // Saves the chart as a Windows bitmap (24 bits per pixel); false when the
    // file could not be written (an old file then stays as it was).
    bool SaveToBitmapFile(const AnsiString& FileName);
    // Where a value lands in the control's client area (for tests and
    // hit-testing).
    QPointF PointAt(double X, double Y);

    void GetChildren(TGetChildProc Proc, TComponent* Root) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;

private:
    // The view of the chart's window; null while it has none.
    TChartView* View() const;
    void BuildView();
    // The series on the view, which draws it from now on.
    void ShowSeries(TChartSeries* Series);
    // The series' title, as the legend shows it.
    void NameSeries(TChartSeries* Series);
    void FitAxes();
    void ShowTexts();
    void ApplyRanges();
    void ShowData();

    TChartTitle* Title;
    TChartTitle* Foot;
    TChartAxis* BottomAxis;
    TChartAxis* LeftAxis;
    TChartLegend* Legend;
    std::vector<TChartSeries*> SeriesList;
    bool IsZoomed = false;
    bool RefreshPending = false;
    bool Refreshing = false;

    friend class TChartSeries;
};
