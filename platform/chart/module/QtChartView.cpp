// The chart view on Qt Charts: the module behind ChartView.h.
#include "platform/chart/ChartView.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QMouseEvent>
#include <QPen>
#include <QRubberBand>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// A drag shorter than this is a click, not a zoom.
constexpr int SmallestDrag = 4;
// Pixels between the foot line and the chart's bottom edge, and again above the text; PlaceFoot
// counts it twice in the bottom margin.
constexpr int FootGap = 4;
// The size given to setMarkerSize for the triangles of a Marks series.
constexpr qreal MarkSize = 9;
// The fill of an area, over its line's colour.
constexpr int AreaAlpha = 110;

// The object is both the Qt widget and the interface the program holds, so Widget returns this
// same object. The axes and foot text hang off the chart and the rubber band off the viewport, so
// they go when the widget goes.
class TQtChartView : public QChartView, public TChartView {
public:
    explicit TQtChartView(QWidget* parent) : QChartView(new QChart(), parent)
    {
        // Qt's own rubber-band zoom is off: the mouse handlers below draw their own band and
        // report values through OnZoom or OnUndoZoom instead of zooming the chart.
        setRubberBand(QChartView::NoRubberBand);
        setRenderHint(QPainter::Antialiasing, false);
        setFrameShape(QFrame::NoFrame);
        QChart* c = chart();
        c->setBackgroundRoundness(0);
        c->setAnimationOptions(QChart::NoAnimation);
        c->legend()->setAlignment(Qt::AlignRight);
        AxisX = new QValueAxis();
        AxisY = new QValueAxis();
        c->addAxis(AxisX, Qt::AlignBottom);
        c->addAxis(AxisY, Qt::AlignLeft);
        Foot = new QGraphicsSimpleTextItem(c);
        Band = new QRubberBand(QRubberBand::Rectangle, viewport());
        // The pointer is cast to TChartView* before it is stored, because with two bases that
        // address can differ from the widget's; whoever reads the property back must cast it to
        // TChartView*.
        setProperty(ChartViewProperty, QVariant::fromValue(quintptr(static_cast<TChartView*>(this))));
    }

    QWidget* Widget() override { return this; }

    QObject* AddSeries(TSeriesKind kind) override
    {
        QAbstractSeries* series = nullptr;
        switch (kind) {
        case Line:
            series = new QLineSeries();
            break;
        case Area: {
            auto* upper = new QLineSeries();
            auto* lower = new QLineSeries();
            // The upper and lower lines are made children of the area, so deleting the area in
            // RemoveSeries deletes them too.
            series = new QAreaSeries(upper, lower);
            upper->setParent(series);
            lower->setParent(series);
            break;
        }
        case Marks: {
            auto* marks = new QScatterSeries();
            marks->setMarkerShape(QScatterSeries::MarkerShapeTriangle);
            marks->setMarkerSize(MarkSize);
            series = marks;
            break;
        }
        }
        // The series has to be in the chart before attachAxis; every series shares the same two
        // axes.
        chart()->addSeries(series);
        series->attachAxis(AxisX);
        series->attachAxis(AxisY);
        return series;
    }

    void RemoveSeries(QObject* series) override
    {
        // Only real Qt series are handled; anything else, including null, is ignored.
        if (auto* shown = qobject_cast<QAbstractSeries*>(series)) {
            chart()->removeSeries(shown);
            // removeSeries hands ownership back to the caller, so the series is deleted here.
            delete shown;
        }
    }

    void NameSeries(QObject* series, const QString& name) override
    {
        if (auto* shown = qobject_cast<QAbstractSeries*>(series))
            shown->setName(name);
    }

    void ShowSeries(QObject* series, const TSeriesLook& look, const QList<QPointF>& points) override
    {
        // Area and scatter are tested first, because a QScatterSeries is also a QXYSeries and
        // would otherwise take the plain line branch.
        if (auto* area = qobject_cast<QAreaSeries*>(series)) {
            area->setName(look.Name);
            QColor fill = look.Colour;
            fill.setAlpha(AreaAlpha);
            area->setBrush(fill);
            area->setPen(QPen(look.Colour, look.LineWidth));
            // Qt draws an area without points as a line at its left edge.
            area->setVisible(!points.isEmpty());
            // The lower edge is a flat line at zero from the first point's x to the last point's
            // x; points at x 2 and 9 give (2,0) and (9,0).
            QList<QPointF> lower;
            if (!points.isEmpty())
                lower = {QPointF(points.front().x(), 0), QPointF(points.back().x(), 0)};
            if (area->upperSeries())
                area->upperSeries()->replace(points);
            if (area->lowerSeries())
                area->lowerSeries()->replace(lower);
        } else if (auto* marks = qobject_cast<QScatterSeries*>(series)) {
            marks->setName(look.Name);
            marks->setColor(look.Colour);
            marks->setBorderColor(look.Colour);
            marks->setPointLabelsVisible(look.MarkValues);
            // Each label shows the point's y value.
            marks->setPointLabelsFormat(QStringLiteral("@yPoint"));
            marks->setPointLabelsClipping(false);
            marks->replace(points);
        } else if (auto* line = qobject_cast<QXYSeries*>(series)) {
            line->setName(look.Name);
            QPen pen(look.Colour);
            pen.setWidth(look.LineWidth);
            line->setPen(pen);
            line->replace(points);
        }
    }

    void ShowTexts(const QString& title, const QString& bottomTitle, const QString& leftTitle,
                   bool legendShown, const QString& foot) override
    {
        chart()->setTitle(title);
        AxisX->setTitleText(bottomTitle);
        AxisY->setTitleText(leftTitle);
        chart()->legend()->setVisible(legendShown);
        Foot->setText(foot);
        // The foot text's size may have changed, so the bottom margin and its position are redone.
        PlaceFoot();
    }

    void ShowRanges(TChartRanges& ranges, bool niceTicks, int ticks) override
    {
        // The axes' numbers in the program's locale, as its other numbers.
        chart()->setLocalizeNumbers(true);
        // QLocale() is the default locale at the time of this call, so a later change of locale
        // shows only at the next call.
        chart()->setLocale(QLocale());
        AxisX->setRange(ranges.XMin, ranges.XMax);
        AxisY->setRange(ranges.YMin, ranges.YMax);
        // Without nice ticks the given ranges are shown as they are and Ranges is left untouched.
        if (!niceTicks)
            return;
        for (QValueAxis* axis : {AxisX, AxisY}) {
            axis->setTickCount(ticks);
            axis->applyNiceNumbers();
        }
        // applyNiceNumbers may widen the axes, so the widened ranges are read back to the caller.
        ranges = {AxisX->min(), AxisX->max(), AxisY->min(), AxisY->max()};
    }

    void Settle() override
    {
        // Forces the layout now instead of at the next event, so PlotArea and PointAt are right
        // straight after this call.
        chart()->layout()->activate();
        PlaceFoot();
    }

    QRectF PlotArea() const override { return chart()->plotArea(); }

    QPointF PointAt(double x, double y) const override
    {
        // Value to chart position, then to scene, then to widget coordinates.
        const QPointF scene = chart()->mapToScene(chart()->mapToPosition(QPointF(x, y)));
        return QPointF(mapFromScene(scene));
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        // The band starts empty at the press point and grows in mouseMoveEvent.
        Origin = event->position().toPoint();
        Dragging = true;
        Band->setGeometry(QRect(Origin, QSize()));
        Band->show();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (Dragging)
            Band->setGeometry(QRect(Origin, event->position().toPoint()).normalized());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (!Dragging || event->button() != Qt::LeftButton)
            return;
        Dragging = false;
        Band->hide();
        const QPoint end = event->position().toPoint();
        // Up and to the left on both axes means undo, however short the drag.
        if (end.x() < Origin.x() && end.y() < Origin.y()) {
            if (OnUndoZoom)
                OnUndoZoom();
            return;
        }
        // A zoom needs at least SmallestDrag pixels right and down; a drag from (10,10) to (30,12)
        // is only 2 down and counts as a click.
        if (end.x() - Origin.x() < SmallestDrag || end.y() - Origin.y() < SmallestDrag || !OnZoom)
            return;
        // Widget points go to scene, then chart, then values. Screen y grows downward while value
        // y grows upward, hence the min and max below.
        const QPointF a = chart()->mapToValue(chart()->mapFromScene(mapToScene(Origin)));
        const QPointF b = chart()->mapToValue(chart()->mapFromScene(mapToScene(end)));
        OnZoom(std::min(a.x(), b.x()), std::max(a.x(), b.x()), std::min(a.y(), b.y()),
               std::max(a.y(), b.y()));
    }
    // Double clicks do nothing and are not passed on to QChartView.
    void mouseDoubleClickEvent(QMouseEvent*) override {}
    void resizeEvent(QResizeEvent* event) override
    {
        // The base class resizes the chart first, so OnResized sees the new size.
        QChartView::resizeEvent(event);
        if (OnResized)
            OnResized();
    }

private:
    // The foot line centred under the plot, the chart's bottom margin made
    // room for it.
    void PlaceFoot()
    {
        QChart* c = chart();
        const QRectF text = Foot->boundingRect();
        QMargins margins = c->margins();
        // With no text the margin is FootGap alone; a text 14.2 pixels high gives 15 + 2 * 4 = 23.
        margins.setBottom(text.isEmpty() ? FootGap : int(std::ceil(text.height())) + 2 * FootGap);
        c->setMargins(margins);
        const QRectF whole = c->rect();
        // Centred across the chart, its bottom FootGap above the chart's bottom edge.
        Foot->setPos(whole.center().x() - text.width() / 2, whole.bottom() - text.height() - FootGap);
    }

    QValueAxis* AxisX;
    QValueAxis* AxisY;
    QGraphicsSimpleTextItem* Foot;
    QRubberBand* Band;
    QPoint Origin;
    // True from a left press until its release.
    bool Dragging = false;
};

} // namespace

// C linkage and default visibility let the loader find this entry under NewChartViewSymbol.
extern "C" __attribute__((visibility("default"))) TChartView* VarnimoNewChartView(QWidget* parent)
{
    return new TQtChartView(parent);
}

// Stops the build if the entry's signature no longer matches TNewChartView.
static_assert(std::is_same_v<decltype(VarnimoNewChartView), TNewChartView>, "the entry ChartView.h names");
