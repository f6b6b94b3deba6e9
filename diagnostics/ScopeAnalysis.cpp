/*
 * Turns the text of a scope file into chart points. AnalyseScope splits the text into lines, and
 * TAnalyser reads the optional TITLE and ENCODER header and then one record per line. Each
 * record's signal number picks what it moves: level signals add a point at their low or high band,
 * encoder edges feed a twelve-slot speed window and a running count for distance, and signal 8
 * closes a print cycle into the timings table and timing chart. Counts, edge times and cycle marks
 * carry from record to record, and after the last record every trace drops to 0 and the foot is
 * written.
 */
#include "diagnostics/ScopeAnalysis.h"

#include "diagnostics/ScopeFile.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatConv.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

// Time stamps are in tenths of a millisecond.
constexpr double MsPerTick = 0.1;
// Each plotted speed is the mean over this many slots.
constexpr int SpeedWindow = 12;
// Values beyond this are garbage and count as 1.
constexpr int64_t LargestValue = 20000;
// Used for both encoders when the file has no ENCODER1 line, and for encoder 2 when ENCODER2 does
// not follow it.
constexpr double DefaultEncoder1Dpm = 12;
constexpr double DefaultEncoder2Dpm = 5;
// Prints per minute from a cycle in ticks.
constexpr double TicksPerMinute = 600000;

// Start, low, high on each chart: the traces are stacked one above the other.
constexpr TTraceLevels SpeedLevels[TraceCount] = {
    {250, 250, 300}, {180, 180, 230}, {40, 40, 90},    {110, 110, 160}, {0, 0, 500}, {530, 530, 580},
    {320, 320, 370}, {390, 440, 390}, {460, 460, 510}, {0, 0, 0},       {0, 0, 0},   {0, 0, 0},
};
constexpr TTraceLevels DistanceLevels[TraceCount] = {
    {50, 50, 60}, {35, 35, 45}, {5, 5, 15},    {20, 20, 30}, {0, 0, 60}, {110, 110, 120},
    {65, 65, 75}, {80, 90, 80}, {95, 105, 95}, {0, 0, 0},    {0, 0, 0},  {0, 0, 0},
};

// Signal 3 carries four outputs, each by two values (off, on).
struct TOutput {
    // A signal-3 value equal to neither number of any output draws nothing.
    int Off, On;
    TScopeTrace Trace;
};
constexpr TOutput Outputs[] = {
    {16, 17, TraceHeadDown},
    {128, 129, TraceInSolenoid},
    {256, 257, TraceOutSolenoid},
    {2048, 2049, TraceFoilClutch},
};

// The traces that the user may hide.
constexpr TScopeTrace Hideable[] = {TraceCarriage,    TraceFoil,       TraceHeadDown,
                                    TraceOutSolenoid, TraceInSolenoid, TracePrinting,
                                    TraceFoilClutch,  TraceTrigger,    TraceDoor};

// A whole decimal number, blanks around it allowed; nothing for other text.
std::optional<int64_t> Integer(std::string_view text)
{
    // Spaces and tabs are trimmed and a leading '+' is dropped, since from_chars takes only '-': "
    // +12 " gives 12, while "12a" and "" give nothing. The value is read as 32 bits, so a number
    // beyond that range gives nothing.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A number written with "." as decimal point.
std::optional<double> DotNumber(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    double value = 0;
    // from_chars for double ignores the locale and also reads exponents; "inf" and "nan" are
    // turned away by isfinite.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The text after a line's first "=" (the whole line without one).
std::string_view LineValue(std::string_view line)
{
    const size_t equals = line.find('=');
    // "ENCODER1=12.5" gives "12.5".
    return equals == std::string_view::npos ? line : line.substr(equals + 1);
}

// The speeds of the last twelve edges of an encoder, the newest last.
class TSpeedWindow {
public:
    void Shift()
    {
        for (int k = 0; k < SpeedWindow - 1; ++k)
            Slots[k] = Slots[k + 1];
    }
    double& Newest() { return Slots[SpeedWindow - 1]; }
    double Mean() const
    {
        double sum = 0;
        for (double speed : Slots)
            sum += speed;
        // Always divides by twelve, so until twelve edges are in, the zero slots pull the mean
        // down: a single edge of 120 mm/s gives 10.
        return sum * (1.0 / SpeedWindow);
    }

private:
    double Slots[SpeedWindow] = {};
};

bool Contains(std::string_view line, std::string_view word)
{
    return line.find(word) != std::string_view::npos;
}

AnsiString LineNumberText(size_t index)
{
    return "line " + std::to_string(index + 1);
}

class TAnalyser {
public:
    TAnalyser(TScopeAnalysis& result, const TScopeOptions& options) : Result(result), Options(options) {}

    void Run(const std::vector<std::string_view>& lines);

private:
    bool Header(const std::vector<std::string_view>& lines, size_t& first);
    bool Record(std::string_view line, size_t index);
    void Level(TScopeTrace trace, double x, bool high);
    void FoilEdge(int64_t t, int64_t v);
    void CarriageEdge(int64_t t, int64_t v);
    void Cycle(int64_t t, int64_t v);
    void PlotSpeed(TScopeTrace trace, double x, double speed);
    void Summary();

    TScopeAnalysis& Result;
    const TScopeOptions& Options;
    // Foil position in encoder counts since the last cycle end, two per edge; the carriage count
    // below moves one per edge.
    double FoilCount = 0;
    int64_t FoilTime = 0;
    TSpeedWindow FoilWindow;
    int64_t CarriageCount = 0;
    int64_t CarriageTime = 0;
    TSpeedWindow CarriageWindow;
    // Set when two carriage edges fell in one tick; the next edge then adds its speed to the same
    // slot instead of shifting the window.
    bool CarriagePending = false;
    int64_t CycleStart = 0, CycleEnd = 1;
    int64_t PrintingStart = 0, PrintingEnd = 1;
    int64_t InhibitStart = 0, InhibitEnd = 0;
    int PrintNumber = 0;
    int64_t LastTime = 0;
};

void TAnalyser::Run(const std::vector<std::string_view>& lines)
{
    // Every trace but the error marks starts at its Start level at time 0, and the timing charts
    // start at (0,0), even when the header then fails.
    for (int trace = 0; trace < TraceCount; ++trace) {
        if (trace == TraceError)
            continue;
        Result.Speed[size_t(trace)].Add(0, SpeedLevels[trace].Start);
        Result.Distance[size_t(trace)].Add(0, DistanceLevels[trace].Start);
    }
    Result.InhibitTimes.Add(0, 0);
    Result.CycleTimes.Add(0, 0);

    size_t first = 0;
    if (!Header(lines, first))
        return;
    for (size_t i = first; i < lines.size(); ++i)
        if (!Record(lines[i], i))
            return;
    // Reached only when every line was a record: each trace is closed with a point of 0 at the
    // last record's time, and then the foot is written.
    const double end = double(LastTime) * MsPerTick;
    for (int trace = 0; trace < TraceCount; ++trace) {
        if (trace == TraceError)
            continue;
        Result.Speed[size_t(trace)].Add(end, 0);
        Result.Distance[size_t(trace)].Add(end, 0);
    }
    Summary();
}

bool TAnalyser::Header(const std::vector<std::string_view>& lines, size_t& first)
{
    // Lines past the end read as empty, so a short file meets its missing lines as text without a
    // keyword rather than reading past the vector.
    auto line = [&](size_t i) { return i < lines.size() ? lines[i] : std::string_view(); };
    size_t at = 0;
    if (Contains(line(0), "TITLE")) {
        Result.HasHeader = true;
        Result.Title = AnsiString(LineValue(line(0)));
        // After a TITLE line, the next two lines are taken as the serial numbers whatever they
        // say.
        Result.PrintheadSerial = AnsiString(LineValue(line(1)));
        Result.ControllerSerial = AnsiString(LineValue(line(2)));
        at = 3;
    }
    // An encoder of 0 counts or less per millimetre would make every speed
    // and distance infinite: such a file is refused.
    auto encoder = [&](size_t index, double& dpm) {
        const std::optional<double> value = DotNumber(LineValue(line(index)));
        if (!value) {
            Result.Error = LineNumberText(index) + ": the encoder's counts per millimetre \"" +
                           AnsiString(LineValue(line(index))) + "\" are no number.";
            return false;
        }
        if (*value <= 0) {
            Result.Error = LineNumberText(index) +
                           ": the encoder's counts per millimetre must be above 0, not " +
                           AnsiString(LineValue(line(index))) + ".";
            return false;
        }
        dpm = *value;
        return true;
    };
    if (Contains(line(at), "ENCODER1")) {
        if (!encoder(at, Result.Encoder1Dpm))
            return false;
        ++at;
        // ENCODER2 is looked for only on the line right after ENCODER1.
        if (Contains(line(at), "ENCODER2")) {
            if (!encoder(at, Result.Encoder2Dpm))
                return false;
        } else {
            Result.Encoder2Dpm = DefaultEncoder2Dpm;
        }
        ++at;
    } else {
        at = 0;
        Result.Encoder1Dpm = DefaultEncoder1Dpm;
        Result.Encoder2Dpm = DefaultEncoder2Dpm;
    }
    first = at;
    return true;
}

bool TAnalyser::Record(std::string_view line, size_t index)
{
    // The line splits at its first two commas, and the value takes everything after the second:
    // "120,5,1" gives time 120, signal 5 and value 1, while "120,5,1,2" is no record.
    const size_t comma1 = line.find(',');
    const size_t comma2 = comma1 == std::string_view::npos ? comma1 : line.find(',', comma1 + 1);
    std::optional<int64_t> t, s, v;
    if (comma2 != std::string_view::npos) {
        t = Integer(line.substr(0, comma1));
        s = Integer(line.substr(comma1 + 1, comma2 - comma1 - 1));
        v = Integer(line.substr(comma2 + 1));
    }
    if (!t || !s || !v) {
        Result.Error = LineNumberText(index) + " is no record (time, signal and value): \"" +
                       AnsiString(line.substr(0, 80)) + "\".";
        return false;
    }
    int64_t value = *v;
    // A signal or value beyond ±20000 turns the value into 1; the signal itself is kept.
    if (std::llabs(value) > LargestValue || std::llabs(*s) > LargestValue)
        value = 1;
    const int64_t time = *t;
    // Every record, whatever its signal, moves the charts' end; a time of 1234 ticks is x = 123.4
    // ms.
    LastTime = time;
    const double x = double(time) * MsPerTick;
    // For the level signals, the value's lowest bit is the level: odd is high.
    const bool odd = (value & 1) != 0;
    switch (*s) {
    case 1:
        FoilEdge(time, value);
        break;
    case 2:
        CarriageEdge(time, value);
        break;
    case 3:
        for (const TOutput& output : Outputs)
            if (value == output.Off || value == output.On)
                Level(output.Trace, x, value == output.On);
        break;
    case 5:
        Level(TracePrinting, x, odd);
        (odd ? PrintingStart : PrintingEnd) = time;
        break;
    case 6:
        Level(TraceInhibit, x, odd);
        (odd ? InhibitStart : InhibitEnd) = time;
        break;
    case 8:
        Cycle(time, value);
        break;
    case 9:
        Level(TracePrint, x, odd);
        break;
    case 10:
        Level(TraceTrigger, x, odd);
        break;
    case 11:
        Level(TraceDoor, x, odd);
        break;
    case 12:
        Result.Speed[TraceError].Add(x, double(value));
        Result.Distance[TraceError].Add(x, double(value));
        break;
    // Signals 4, 7 and any other number draw nothing.
    default:
        break;
    }
    return true;
}

void TAnalyser::Level(TScopeTrace trace, double x, bool high)
{
    Result.Speed[trace].Add(x, high ? SpeedLevels[trace].High : SpeedLevels[trace].Low);
    Result.Distance[trace].Add(x, high ? DistanceLevels[trace].High : DistanceLevels[trace].Low);
}

void TAnalyser::PlotSpeed(TScopeTrace trace, double x, double speed)
{
    // Without the direction, whole mm/s without sign (kept as a double, so
    // that no value is too large for an integer).
    Result.Speed[trace].Add(x, Options.SpeedDirection ? speed : std::fabs(std::trunc(speed)));
}

void TAnalyser::FoilEdge(int64_t t, int64_t v)
{
    // One foil edge is 2 counts: 20000 / (counts per mm x ticks) is mm/s.
    FoilCount += v == 1 ? 2 : -2;
    FoilWindow.Shift();
    // With 5 counts per mm, perEdge is 4000, so edges 20 ticks apart give 200 mm/s.
    const double perEdge = 20000 / Result.Encoder2Dpm;
    double& newest = FoilWindow.Newest();
    if (t != FoilTime)
        newest = perEdge / double(t - FoilTime);
    else
        newest = t != 0 ? perEdge : 0;
    // A value of 0 makes the speed negative, so the window averages signed speeds.
    if (v == 0)
        newest = -newest;
    const double x = double(t) * MsPerTick;
    PlotSpeed(TraceFoil, x, FoilWindow.Mean());
    // Distance since the last cycle end: 10 counts at 5 per mm is 2 mm.
    Result.Distance[TraceFoil].Add(x, FoilCount / Result.Encoder2Dpm);
    FoilTime = t;
}

void TAnalyser::CarriageEdge(int64_t t, int64_t v)
{
    // One carriage edge is 1 count: 10000 / (counts per mm x ticks) is mm/s.
    CarriageCount += v == 1 ? 1 : -1;
    if (!CarriagePending)
        CarriageWindow.Shift();
    // With 12 counts per mm, perEdge is about 833.3, so edges 10 ticks apart give about 83.3 mm/s.
    const double perEdge = 10000 / Result.Encoder1Dpm;
    double& newest = CarriageWindow.Newest();
    if (t != CarriageTime) {
        const double speed = perEdge / double(t - CarriageTime);
        if (CarriagePending) {
            newest += speed;
            CarriagePending = false;
        } else {
            newest = speed;
        }
    } else if (t != 0) {
        // Two edges in one tick: the next edge's speed joins this one.
        CarriagePending = true;
        newest = perEdge;
        // Returns before the plot, the distance and CarriageTime are updated; the count has
        // already moved, and the next edge finishes this slot without a shift.
        return;
    } else {
        newest = 0;
    }
    if (v == 0)
        newest = -newest;
    const double x = double(t) * MsPerTick;
    PlotSpeed(TraceCarriage, x, CarriageWindow.Mean());
    Result.Distance[TraceCarriage].Add(x, double(CarriageCount) / Result.Encoder1Dpm);
    CarriageTime = t;
}

void TAnalyser::Cycle(int64_t t, int64_t v)
{
    // An odd value only marks the cycle's start; the even end does the rest.
    if (v & 1) {
        CycleStart = t;
        return;
    }
    // Distances restart from 0 with each cycle.
    FoilCount = 0;
    CarriageCount = 0;
    CycleEnd = t;
    // A cycle of no length gets no print number and no row.
    if (CycleEnd == CycleStart)
        return;
    ++PrintNumber;
    if (PrintNumber == 1)
        Result.Timings.push_back(MessageText(TextScopeTimingsHeading));
    const double cycle = double(CycleEnd - CycleStart) * MsPerTick;
    // The inhibit time uses the latest inhibit start and end seen, which may come from an earlier
    // cycle.
    const double inhibit = double(InhibitEnd - InhibitStart) * MsPerTick;
    // Each row holds the print number, the cycle in ms, the inhibit in ms and prints per minute: a
    // cycle of 1234 ticks gives "123.40" and "486.22", from 600000 / 1234.
    Result.Timings.push_back(AnsiToWide(FormatFloat("000", PrintNumber) + "\t" + FormatFloat("0.00", cycle) +
                                        "\t" + FormatFloat("0.00", inhibit) + "\t" +
                                        FormatFloat("0.00", TicksPerMinute / double(CycleEnd - CycleStart))));
    Result.CycleTimes.Add(PrintNumber, cycle);
    Result.InhibitTimes.Add(PrintNumber, inhibit);
}

void TAnalyser::Summary()
{
    // The figures of the last cycle; one that began after the last one
    // ended (the capture stopped inside it) leaves them all "-".
    AnsiString cycle = "-", perMinute = "-", inhibit = "-", printing = "-";
    const int64_t length = CycleEnd - CycleStart;
    if (length > 0) {
        // Prints per minute is truncated: 1234 ticks gives "486" beside a cycle of "123.4".
        perMinute = std::to_string(int64_t(TicksPerMinute / double(length)));
        cycle = FloatToStr(double(length) * MsPerTick);
        inhibit = FloatToStr(double(InhibitEnd - InhibitStart) * MsPerTick);
        printing = FloatToStr(double(PrintingEnd - PrintingStart) * MsPerTick);
    }
    Result.Foot = MessageText(TextScopeFoot, {cycle, perMinute, inhibit, printing});
}

} // namespace

TTraceLevels SpeedChartLevels(TScopeTrace trace)
{
    return SpeedLevels[trace];
}

TTraceLevels DistanceChartLevels(TScopeTrace trace)
{
    return DistanceLevels[trace];
}

TScopeAnalysis AnalyseScope(std::string_view text, const TScopeOptions& options)
{
    TScopeAnalysis result;
    TAnalyser(result, options).Run(ScopeLines(text));
    // Hidden traces are emptied only after the run, so their records still fed the speeds,
    // distances, timings and foot.
    for (TScopeTrace trace : Hideable)
        if (!options.Shown[trace]) {
            result.Speed[trace] = {};
            result.Distance[trace] = {};
        }
    return result;
}
