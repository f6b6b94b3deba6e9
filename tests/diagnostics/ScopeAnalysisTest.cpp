// The scope trace: records as the printer sends them and the bound that
// keeps its end mark out, the scope file made of them, and the analysis with
// the worked values of speeds, distances, levels, cycle timings and the foot.
#include "diagnostics/ScopeAnalysis.h"
#include "diagnostics/ScopeFile.h"
#include "platform/rtl/Conversions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::string Record(unsigned time, unsigned signal, unsigned value)
{
    const char bytes[6] = {char(time >> 16), char(time >> 8),  char(time),
                           char(signal),     char(value >> 8), char(value)};
    return std::string(bytes, 6);
}

const TScopeHeader Header{"Line 3", "PH123", "C77", "12", "5"};
const AnsiString HeaderLines =
    "TITLE=Line 3\r\nPRINTHEAD=PH123\r\nCONTROLLER=C77\r\nENCODER1=12\r\nENCODER2=5\r\n";

TEST(ScopeFile, RecordsAsTheCaptureTakesThem)
{
    const struct {
        const char* Name;
        std::string Reply;
        AnsiString Lines; // after the header
    } cases[] = {
        {"stamps 00 01 00 and 00 01 64 are 0 and 100 apart",
         std::string("\x00\x01\x00\x01\x00\x01", 6) + std::string("\x00\x01\x64\x02\x00\x00", 6) + "END",
         "0,1,1\r\n100,2,0\r\n"},
        {"bytes of 255 are never negative", std::string("\xFF\xFF\xFF\x0C\xFF\xFF", 6) + "END",
         "0,12,65535\r\n"},
        // A reply of exactly 6 x N bytes leaves its last record out.
        {"six times N bytes give N - 1 records", Record(5, 9, 1) + Record(7, 9, 0) + Record(9, 9, 1),
         "0,9,1\r\n2,9,0\r\n"},
        {"a later stamp smaller than the first goes negative", Record(300, 8, 1) + Record(100, 8, 0) + "END",
         "0,8,1\r\n-200,8,0\r\n"},
        {"a reply shorter than 9 bytes has no records", std::string("\x00\x00\x01\x05\x00", 5) + "EN", ""},
        {"an empty reply", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScopeFileText(Header, c.Reply), HeaderLines + c.Lines) << c.Name;
    EXPECT_EQ(ScopeRecordCount(8), 0u);
    EXPECT_EQ(ScopeRecordCount(9), 1u);
    EXPECT_EQ(ScopeRecordCount(14), 1u);
    EXPECT_EQ(ScopeRecordCount(15), 2u);
}

// Analyses lines after a header with encoder 2 at 5 counts per mm.
TScopeAnalysis Analyse(const AnsiString& records, bool direction = true)
{
    TScopeOptions options;
    options.SpeedDirection = direction;
    return AnalyseScope("ENCODER1=12\r\nENCODER2=5\r\n" + records, options);
}

TEST(ScopeAnalysis, FoilSpeedsAndDistancesFromItsEdges)
{
    const struct {
        const char* Records;
        bool Direction;
        std::vector<double> Speeds; // after the start point
        std::vector<double> Distances;
    } cases[] = {
        {"100,1,1\r\n200,1,1\r\n", true, {40.0 / 12, 80.0 / 12}, {0.4, 0.8}},
        {"100,1,1\r\n200,1,1\r\n", false, {3, 6}, {0.4, 0.8}},
        {"100,1,0\r\n200,1,0\r\n", true, {-40.0 / 12, -80.0 / 12}, {-0.4, -0.8}},
        {"100,1,0\r\n200,1,0\r\n", false, {3, 6}, {-0.4, -0.8}},
        // Two edges in one tick: the second counts as a whole tick.
        {"100,1,1\r\n100,1,1\r\n", true, {40.0 / 12, 4040.0 / 12}, {0.4, 0.8}},
    };
    for (const auto& c : cases) {
        const TScopeAnalysis a = Analyse(c.Records, c.Direction);
        ASSERT_TRUE(a.Error.empty()) << a.Error;
        const TTracePoints& speed = a.Speed[TraceFoil];
        const TTracePoints& distance = a.Distance[TraceFoil];
        // The start point, the edges, the end point.
        ASSERT_EQ(speed.Size(), c.Speeds.size() + 2) << c.Records;
        for (size_t i = 0; i < c.Speeds.size(); ++i) {
            EXPECT_NEAR(speed.Y[i + 1], c.Speeds[i], 1e-9) << c.Records << " edge " << i;
            EXPECT_NEAR(distance.Y[i + 1], c.Distances[i], 1e-9) << c.Records << " edge " << i;
        }
        EXPECT_DOUBLE_EQ(speed.X[1], 10.0);
    }
    // Shown with two decimals, as the chart's marks read.
    const TScopeAnalysis a = Analyse("100,1,1\r\n200,1,1\r\n");
    EXPECT_EQ(std::round(a.Speed[TraceFoil].Y[1] * 100) / 100, 3.33);
    EXPECT_EQ(std::round(a.Speed[TraceFoil].Y[2] * 100) / 100, 6.67);
}

TEST(ScopeAnalysis, ACarriageEdgeInTheSameTickJoinsTheNextOne)
{
    // Encoder 1 at 10 counts per mm: one edge in 10 ticks is 100 mm/s.
    const TScopeAnalysis a =
        AnalyseScope("ENCODER1=10\r\nENCODER2=5\r\n10,2,1\r\n20,2,1\r\n20,2,1\r\n30,2,1\r\n", {true});
    ASSERT_TRUE(a.Error.empty());
    const TTracePoints& speed = a.Speed[TraceCarriage];
    // Start, the edges at 10 and 20, the one at 30 (the second at 20 draws
    // nothing), the end.
    ASSERT_EQ(speed.Size(), 5u);
    EXPECT_NEAR(speed.Y[1], 100.0 / 12, 1e-9);
    EXPECT_NEAR(speed.Y[2], 200.0 / 12, 1e-9);
    // The pending slot: 1000 for the edge in the same tick, plus 100 for the next.
    EXPECT_NEAR(speed.Y[3], (100 + 100 + 1100) / 12.0, 1e-9);
    EXPECT_NEAR(a.Distance[TraceCarriage].Y[3], 0.4, 1e-9);
}

TEST(ScopeAnalysis, LevelsCyclesAndTheFoot)
{
    const TScopeAnalysis a =
        AnalyseScope(HeaderLines + "0,8,1\r\n0,6,1\r\n50,5,1\r\n100,3,17\r\n300,5,0\r\n"
                                   "900,6,0\r\n1000,8,0\r\n1500,12,30000\r\n2000,3,999\r\n",
                     {});
    ASSERT_TRUE(a.Error.empty()) << a.Error;
    EXPECT_TRUE(a.HasHeader);
    EXPECT_EQ(a.Title, "Line 3");
    EXPECT_EQ(a.ControllerSerial, "C77");
    // Head down: start 250, high 300 at 10 ms, then 0 at the end (200 ms).
    const TTracePoints& head = a.Speed[TraceHeadDown];
    EXPECT_EQ(head.X, (std::vector<double>{0, 10, 200}));
    EXPECT_EQ(head.Y, (std::vector<double>{250, 300, 0}));
    EXPECT_EQ(a.Distance[TraceHeadDown].Y, (std::vector<double>{50, 60, 0}));
    EXPECT_EQ(a.Speed[TracePrinting].Y, (std::vector<double>{0, 500, 0, 0}));
    // A value above 20000 counts as 1.
    EXPECT_EQ(a.Speed[TraceError].Y, (std::vector<double>{1}));
    EXPECT_EQ(a.Timings,
              (std::vector<WideString>{u"Print\tCycle ms\tInhibit ms\tPPM", u"001\t100.00\t90.00\t600.00"}));
    EXPECT_EQ(a.CycleTimes.Y, (std::vector<double>{0, 100}));
    EXPECT_EQ(a.InhibitTimes.Y, (std::vector<double>{0, 90}));
    EXPECT_EQ(WideToAnsi(a.Foot),
              "Print Cycle = 100 ms. Prints Per Minute = 600. Inhibit = 90ms. Printing = 25 ms");
}

TEST(ScopeAnalysis, FootsOfCapturesWithoutCycles)
{
    // No signals 5, 6 and 8: the start values give the foot.
    EXPECT_EQ(WideToAnsi(AnalyseScope("5,1,1\r\n").Foot),
              "Print Cycle = 0.1 ms. Prints Per Minute = 600000. Inhibit = 0ms. Printing = 0.1 ms");
    EXPECT_TRUE(AnalyseScope("5,1,1\r\n").Timings.empty());
    // A capture that stops inside a cycle (its last edge a rising one after
    // the last falling one) keeps every figure at "-", though the timings
    // list the whole cycle before it.
    const TScopeAnalysis inside = AnalyseScope("10,8,1\r\n20,8,0\r\n30,8,1\r\n");
    EXPECT_EQ(WideToAnsi(inside.Foot),
              "Print Cycle = - ms. Prints Per Minute = -. Inhibit = -ms. Printing = - ms");
    EXPECT_EQ(inside.Timings,
              (std::vector<WideString>{u"Print\tCycle ms\tInhibit ms\tPPM", u"001\t1.00\t0.00\t60000.00"}));
    // Only the start of a cycle: nothing to state.
    EXPECT_EQ(WideToAnsi(AnalyseScope("30,8,1\r\n").Foot),
              "Print Cycle = - ms. Prints Per Minute = -. Inhibit = -ms. Printing = - ms");
}

TEST(ScopeAnalysis, HeadersDefaultsAndRefusals)
{
    // Without a header: from the first line, 12 and 5 counts per mm.
    TScopeAnalysis plain = AnalyseScope("100,1,1\r\n", {true});
    EXPECT_FALSE(plain.HasHeader);
    EXPECT_EQ(plain.Encoder1Dpm, 12);
    EXPECT_EQ(plain.Encoder2Dpm, 5);
    EXPECT_NEAR(plain.Speed[TraceFoil].Y[1], 40.0 / 12, 1e-9);
    // ENCODER1 alone: ENCODER2 is 5, and its line is passed over all the same.
    TScopeAnalysis one = AnalyseScope("ENCODER1=24.5\r\nNOTHING\r\n100,1,1\r\n");
    EXPECT_TRUE(one.Error.empty()) << one.Error;
    EXPECT_EQ(one.Encoder1Dpm, 24.5);
    EXPECT_EQ(one.Encoder2Dpm, 5);
    // An encoder of 0 or less would make every speed infinite.
    for (const char* bad :
         {"ENCODER1=0\r\n", "ENCODER1=12\r\nENCODER2=-3\r\n", "ENCODER1=\r\n", "ENCODER1=x\r\n"}) {
        const TScopeAnalysis refused = AnalyseScope(AnsiString(bad) + "100,1,1\r\n");
        EXPECT_FALSE(refused.Error.empty()) << bad;
        EXPECT_EQ(refused.Speed[TraceFoil].Size(), 1u) << "only the start point: " << bad;
    }
    // TITLE lines but no ENCODER1: the data start at line 0, the header is no record.
    TScopeAnalysis stopped = AnalyseScope("TITLE=a\r\nPRINTHEAD=b\r\nCONTROLLER=c\r\n100,1,1\r\n");
    EXPECT_EQ(stopped.Error, "line 1 is no record (time, signal and value): \"TITLE=a\".");
    // What was drawn before a broken line stays.
    TScopeAnalysis broken = AnalyseScope("100,1,1\r\n200,1\r\n300,1,1\r\n");
    EXPECT_EQ(broken.Error, "line 2 is no record (time, signal and value): \"200,1\".");
    EXPECT_EQ(broken.Speed[TraceFoil].Size(), 2u);
}

TEST(ScopeAnalysis, HiddenTracesAreLeftOutAndTheSignalsAlwaysKept)
{
    TScopeOptions options;
    options.Shown[TraceDoor] = false;
    options.Shown[TraceInhibit] = false; // not the user's to hide
    const TScopeAnalysis a = AnalyseScope("10,11,1\r\n20,6,1\r\n", options);
    EXPECT_EQ(a.Speed[TraceDoor].Size(), 0u);
    EXPECT_EQ(a.Distance[TraceDoor].Size(), 0u);
    EXPECT_EQ(a.Speed[TraceInhibit].Size(), 3u);
}

TEST(ScopeAnalysis, AMillionRecordsFromTheFile)
{
    AnsiString text = HeaderLines;
    for (int i = 0; i < 1000000; ++i)
        text += std::to_string(i * 3) + (i % 2 ? ",2,1\r\n" : ",1,1\r\n");
    const TScopeAnalysis a = AnalyseScope(text);
    ASSERT_TRUE(a.Error.empty()) << a.Error;
    EXPECT_EQ(a.Speed[TraceCarriage].Size(), 500000u + 2);
    EXPECT_EQ(a.Speed[TraceFoil].Size(), 500000u + 2);
}

} // namespace
