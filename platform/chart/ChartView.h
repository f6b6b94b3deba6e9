#pragma once
// What a chart's window draws with: a Qt Charts view with two value axes, a
// foot line under the plot, and zooming by dragging with the left button. It
// lives in a module of its own (libvarnimo_chart_view.so, ProgramModules.h),
// loaded when the first chart's window is made, so that the start neither
// loads nor binds the chart library and its OpenGL. Only Qt's own types and
// the program's plain values cross; the series are handed out as objects
// whose kind only the module knows.
#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>

class QObject;
class QWidget;

// The ranges of the two axes.
struct TChartRanges {
    double XMin = 0, XMax = 1;
    double YMin = 0, YMax = 1;
};

class TChartView {
public:
    virtual ~TChartView() = default;

    // The window's widget; it owns the view and everything the view shows.
    virtual QWidget* Widget() = 0;

    enum TSeriesKind {
        Line, // points joined by straight lines
        Area, // a line filled down to zero
        Marks // a triangle on each point, its value beside it when asked
    };
    // How a series looks.
    struct TSeriesLook {
        QString Name; // what the legend shows
        QColor Colour;
        int LineWidth = 1;
        bool MarkValues = false; // Marks: each point's value beside it
    };
    // A new series of this kind on both axes; the object stands for it until
    // it is removed (or the widget goes, taking it along).
    virtual QObject* AddSeries(TSeriesKind Kind) = 0;
    virtual void RemoveSeries(QObject* Series) = 0;
    virtual void NameSeries(QObject* Series, const QString& Name) = 0;
    // The look and the points to draw (an area's upper edge).
    virtual void ShowSeries(QObject* Series, const TSeriesLook& Look, const QList<QPointF>& Points) = 0;

    // The title (lines joined by line breaks), the axis titles, the legend
    // shown or not and the foot line.
    virtual void ShowTexts(const QString& Title, const QString& BottomTitle, const QString& LeftTitle,
                           bool LegendShown, const QString& Foot) = 0;
    // Shows these ranges, the numbers in the program's locale. With
    // `NiceTicks`, `Ticks` round tick values are chosen and the ranges grow
    // to them (given back in `Ranges`).
    virtual void ShowRanges(TChartRanges& Ranges, bool NiceTicks, int Ticks) = 0;
    // Lays the chart out for its texts and axis labels now, the foot line
    // under the plot.
    virtual void Settle() = 0;
    // The plot's area in the chart, in pixels.
    virtual QRectF PlotArea() const = 0;
    // Where a value lands in the widget.
    virtual QPointF PointAt(double X, double Y) const = 0;

    // The user dragged a rectangle down and to the right (the values it
    // spans), or up and to the left; the widget's size changed.
    std::function<void(double XMin, double XMax, double YMin, double YMax)> OnZoom;
    std::function<void()> OnUndoZoom;
    std::function<void()> OnResized;
};

// The module's one entry: a new view whose widget has this parent.
using TNewChartView = TChartView*(QWidget* Parent);
constexpr const char* NewChartViewSymbol = "VarnimoNewChartView";
// The widget's property that holds its view (a TChartView*, as quintptr).
constexpr const char* ChartViewProperty = "varnimoChartView";
constexpr const char* ChartModuleName = "libvarnimo_chart_view.so";
