/*
 * Registers the chart class and its three series classes by class name through RegisterClasses.
 */
#include "platform/chart/RegisterChartClasses.h"

#include "platform/chart/Chart.h"
#include "platform/chart/ChartSeries.h"
#include "platform/rtl/ClassRegistry.h"

void RegisterChartClasses()
{
    RegisterClasses<TChart, TLineSeries, TAreaSeries, TPointSeries>();
}
