#pragma once
// What a chart hands Qt Charts to draw: of a series of any length, no more
// points than the plot's pixel columns need to draw the same picture. For a
// line, each run of consecutive points inside one pixel column keeps its
// first, lowest, highest and last point, so every vertical extent and every
// join between columns is drawn as before; stairs (a level holds until the
// next point) get their corner points first. For marks, one point per pixel.
#include <QList>
#include <QPointF>

#include <cstddef>

struct TChartViewport {
    double XMin = 0, XMax = 1;
    double YMin = 0, YMax = 1;
    int Columns = 1; // the plot's width in pixels
    int Rows = 1;    // its height
};

QList<QPointF> DecimateLine(const double* x, const double* y, size_t count, const TChartViewport& viewport,
                            bool stairs);
// The upper edge of an area filled down to zero: per pixel column, the value
// farthest from zero held across the column, so that a dense train of pulses
// fills each column it touches as its pixels would. Stairs hold their level
// across columns without points. Far fewer and simpler edges than the line.
QList<QPointF> DecimateArea(const double* x, const double* y, size_t count, const TChartViewport& viewport,
                            bool stairs);
QList<QPointF> DecimateMarks(const double* x, const double* y, size_t count, const TChartViewport& viewport);
