#pragma once
// Makes the chart package's classes known by class name, so that layouts can
// create charts and their series. Safe to call more than once.
void RegisterChartClasses();
