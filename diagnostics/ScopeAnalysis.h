#pragma once
// The analysis of a scope file: every signal of the printer as a trace
// against time in milliseconds, the foil and carriage speeds (mm/s) from the
// encoders' edges over a window of the last twelve edges, the foil and
// carriage distances (mm), and the timings of each print cycle. The window
// draws the result on its speed, distance and timing charts.
#include "platform/rtl/Types.h"

#include <array>
#include <string_view>
#include <vector>

// The traces of the speed and distance charts, in the order the window's
// series are listed.
enum TScopeTrace {
    TraceHeadDown,
    TraceInSolenoid,
    TraceOutSolenoid,
    TraceFoilClutch,
    TracePrinting,
    TraceInhibit,
    TracePrint,
    TraceTrigger,
    TraceDoor,
    TraceFoil,     // speed or distance of the foil
    TraceCarriage, // of the carriage
    TraceError,    // error flags, their values as marks
    TraceCount
};

struct TTracePoints {
    std::vector<double> X;
    std::vector<double> Y;
    void Add(double x, double y)
    {
        X.push_back(x);
        Y.push_back(y);
    }
    size_t Size() const { return X.size(); }
};

struct TScopeOptions {
    // Speeds with their sign; without, as whole numbers without sign.
    bool SpeedDirection = false;
    // Traces the user wants to see; the print signal, inhibit and error
    // traces are always kept.
    std::array<bool, TraceCount> Shown{true, true, true, true, true, true,
                                       true, true, true, true, true, true};
};

struct TScopeAnalysis {
    // The file's header lines, when it has them.
    bool HasHeader = false;
    AnsiString Title, PrintheadSerial, ControllerSerial;
    // Counts per millimetre of the carriage and foil encoders.
    double Encoder1Dpm = 12;
    double Encoder2Dpm = 5;
    std::array<TTracePoints, TraceCount> Speed;
    std::array<TTracePoints, TraceCount> Distance;
    // The timing chart: inhibit time and cycle time (ms) by print number.
    TTracePoints InhibitTimes;
    TTracePoints CycleTimes;
    // The timings table, one line per print after a heading line.
    std::vector<WideString> Timings;
    // The charts' foot: cycle time, prints per minute, inhibit and printing.
    WideString Foot;
    // Why the analysis stopped early (a line that is no record, an encoder
    // value that is no number or not above 0); empty when it ran through.
    // What was drawn up to there stays.
    AnsiString Error;
};

// The level of each trace before the first record, and the two levels a
// record's value switches between on the speed chart and on the distance chart.
struct TTraceLevels {
    double Start, Low, High;
};
TTraceLevels SpeedChartLevels(TScopeTrace trace);
TTraceLevels DistanceChartLevels(TScopeTrace trace);

TScopeAnalysis AnalyseScope(std::string_view text, const TScopeOptions& options = {});
