/*
 * Cuts a series down to the points its plot's pixel columns can show. TColumns maps an x to its
 * pixel column, giving -1 for points left of the plot and Columns for points right of it. TRun
 * gathers consecutive points of one column and emits at most four of them, in input order. Each
 * function passes every input point once. With stairs, a corner point (x[i], y[i-1]) goes before
 * every point after the first.
 */
#include "platform/chart/ChartDecimation.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// The pixel column of x: -1 left of the plot, Columns right of it.
class TColumns {
public:
    explicit TColumns(const TChartViewport& viewport)
        : Min(viewport.XMin), Max(viewport.XMax), Count(std::max(1, viewport.Columns)),
          Scale(viewport.XMax > viewport.XMin ? Count / (viewport.XMax - viewport.XMin) : 0)
    {
    }
    int operator()(double x) const
    {
        const double column = (x - Min) * Scale;
        if (!(column >= 0)) // NaN too
            return -1;
        // The right edge itself belongs to the last column.
        return x > Max ? Count : std::min(int(column), Count - 1);
    }

private:
    double Min, Max;
    int Count;
    double Scale;
};

// One run of points in one column, by their place in the input.
class TRun {
public:
    explicit TRun(QList<QPointF>& out) : Out(out) {}

    void Take(int column, const QPointF& point)
    {
        // A run ends when the column changes, so a column revisited later starts a new run.
        if (column != Column || Points == 0) {
            Flush();
            Column = column;
            First = Low = High = Last = point;
            FirstAt = LowAt = HighAt = LastAt = Sequence;
        } else {
            // The strict tests keep the earliest of equal lows and highs.
            if (point.y() < Low.y()) {
                Low = point;
                LowAt = Sequence;
            }
            if (point.y() > High.y()) {
                High = point;
                HighAt = Sequence;
            }
            Last = point;
            LastAt = Sequence;
        }
        ++Points;
        ++Sequence;
    }

    void Flush()
    {
        if (Points == 0)
            return;
        struct TKept {
            size_t At;
            QPointF Point;
        };
        TKept kept[4] = {{FirstAt, First}, {LowAt, Low}, {HighAt, High}, {LastAt, Last}};
        // Sorted by input place, so the kept points are drawn in their order.
        std::sort(std::begin(kept), std::end(kept),
                  [](const TKept& a, const TKept& b) { return a.At < b.At; });
        // Equal places are adjacent after sorting, so a point kept in two roles, as in a run of
        // one point, is emitted once.
        size_t previous = size_t(-1);
        for (const TKept& k : kept)
            if (k.At != previous) {
                Out.append(k.Point);
                previous = k.At;
            }
        Points = 0;
    }

private:
    QList<QPointF>& Out;
    int Column = 0;
    size_t Points = 0;
    size_t Sequence = 0;
    QPointF First, Low, High, Last;
    size_t FirstAt = 0, LowAt = 0, HighAt = 0, LastAt = 0;
};

} // namespace

QList<QPointF> DecimateLine(const double* x, const double* y, size_t count, const TChartViewport& viewport,
                            bool stairs)
{
    QList<QPointF> out;
    if (count == 0)
        return out;
    const TColumns column(viewport);
    // Small series go as they are (with their stair corners).
    const size_t small = size_t(std::max(1, viewport.Columns)) * 4;
    TRun run(out);
    const bool decimate = count * (stairs ? 2 : 1) > small;
    if (!decimate)
        out.reserve(qsizetype(count * (stairs ? 2 : 1)));
    auto take = [&](double px, double py) {
        if (decimate)
            run.Take(column(px), QPointF(px, py));
        else
            out.append(QPointF(px, py));
    };
    for (size_t i = 0; i < count; ++i) {
        // With stairs, (0,1) then (2,3) gives (0,1), (2,1), (2,3).
        if (stairs && i > 0)
            take(x[i], y[i - 1]);
        take(x[i], y[i]);
    }
    // The last run is emitted here; without decimation it holds nothing.
    run.Flush();
    return out;
}

QList<QPointF> DecimateArea(const double* x, const double* y, size_t count, const TChartViewport& viewport,
                            bool stairs)
{
    const int columns = std::max(1, viewport.Columns);
    if (count * (stairs ? 2 : 1) <= size_t(columns) * 4)
        return DecimateLine(x, y, count, viewport, stairs);
    const TColumns column(viewport);
    // One column's width in x: 0 to 10 over 100 columns gives 0.1.
    const double width = (viewport.XMax - viewport.XMin) / columns;
    auto left = [&](int c) { return viewport.XMin + c * width; };
    QList<QPointF> out;
    // The column being gathered: its farthest value and the last one.
    int current = 0;
    bool open = false;
    double farthest = 0, last = 0;
    auto close = [&] {
        if (!open)
            return;
        if (current < 0 || current >= columns) {
            // Outside the plot: only the join towards it matters.
            out.append(QPointF(current < 0 ? viewport.XMin - width : viewport.XMax + width, last));
        } else {
            // A flat top across the whole column at its farthest value.
            out.append(QPointF(left(current), farthest));
            out.append(QPointF(left(current + 1), farthest));
        }
        open = false;
    };
    auto take = [&](double px, double py) {
        const int c = column(px);
        if (open && c == current) {
            // Farthest by size, as the area fills to zero: -5 beats 3.
            if (std::fabs(py) > std::fabs(farthest))
                farthest = py;
            last = py;
            return;
        }
        // The level of the column being closed, kept for a stair across a gap.
        const double held = last;
        const bool hadColumn = open;
        close();
        // A stair's level holds across the columns it passes without points.
        if (stairs && hadColumn && c > current + 1 && current >= -1 && c <= columns) {
            // A stair from column 3 to column 7 draws its level from left(4) to left(7), clipped
            // to 0 and columns.
            out.append(QPointF(left(std::max(current + 1, 0)), held));
            out.append(QPointF(left(std::min(c, columns)), held));
        }
        current = c;
        open = true;
        farthest = last = py;
    };
    for (size_t i = 0; i < count; ++i) {
        if (stairs && i > 0)
            take(x[i], y[i - 1]);
        take(x[i], y[i]);
    }
    close();
    return out;
}

QList<QPointF> DecimateMarks(const double* x, const double* y, size_t count, const TChartViewport& viewport)
{
    QList<QPointF> out;
    const TColumns column(viewport);
    const int rows = std::max(1, viewport.Rows);
    const double yScale = viewport.YMax > viewport.YMin ? rows / (viewport.YMax - viewport.YMin) : 0;
    std::unordered_set<int64_t> taken;
    for (size_t i = 0; i < count; ++i) {
        const int c = column(x[i]);
        if (c < 0 || c >= std::max(1, viewport.Columns))
            continue; // marks outside the plot are not drawn
        const double r = (y[i] - viewport.YMin) * yScale;
        // Rows are clamped to -1 to rows, so all marks above the plot in one column share a cell;
        // non-finite values go to -2.
        const int64_t row = std::isfinite(r) ? int64_t(std::clamp(r, -1.0, double(rows))) : -2;
        // Since row + 2 runs from 0 to rows + 2, below rows + 8, each column and row gives its own
        // key: with 200 rows, column 3 and row 10 give 3*208 + 12 = 636. The first point of each
        // cell is kept.
        if (taken.insert(int64_t(c) * (int64_t(rows) + 8) + row + 2).second)
            out.append(QPointF(x[i], y[i]));
    }
    return out;
}
