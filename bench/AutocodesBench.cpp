// Placeholder expansion runs for every text field and barcode each time the
// label is drawn: ExpandAutocodes per call against copying the same text.
#include "bench/support/BenchRatios.h"
#include "label/Autocodes.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const std::string Esc = "\x1B";

const char* const Names[] = {"plain text", "best before date", "date codes", "counter", "shift code"};

std::string TextOf(int kind)
{
    switch (kind) {
    case 0:
        return "Keep refrigerated below 5 C";
    case 1:
        return "@ADVANCE_DAYS@30" + Esc + "Best before @DAY_OF_MONTH_2@ @MONTH_NAME_3@ @YEAR@";
    case 2:
        return "@YEAR_CODE@ABCDEFGHJK" + Esc + "@MONTH_CODE@ABCDEFGHIJKL" + Esc +
               "@JULIAN_3@ @HOUR_24_2@:@MINUTES_2@";
    case 3:
        return "Lot @COUNTER@SOFTWARE" + Esc + "0000001" + Esc + "0099999" + Esc + "0000001" + Esc +
               "0000001" + Esc + "0000001" + Esc + "0" + Esc + "LOT" + Esc + "/A" + Esc + "10" + Esc;
    default:
        return "@SHIFT_CODE@06" + Esc + "00" + Esc + "EARLY   " + Esc + "14" + Esc + "00" + Esc + "LATE    " +
               Esc + "22" + Esc + "00" + Esc + "NIGHT   " + Esc;
    }
}

const AutocodeClock Clock{2014, 3, 5, 15, 7, 3};

// What each expands to at the clock's time: the plain text as it stands, the
// others as the printer prints them on 5 March 2014 at 15:07:03.
const char* const Expanded[] = {"Keep refrigerated below 5 C", "Best before 04 Apr 2014", "EC064 15:07",
                                "LOT00001/A", "LATE"};

ObjectProperties TextObject(int kind)
{
    ObjectProperties object;
    object.ResetObject(false);
    object.SetType(otText);
    object.SetFont("Arial");
    object.SetText(TextOf(kind));
    return object;
}

// Both rows check before timing that the expansion gives the text above and
// the copy the text itself.
bool ExpandsAsPrinted(benchmark::State& state)
{
    const int kind = int(state.range(0));
    ObjectProperties object = TextObject(kind);
    const std::string expanded = ExpandAutocodes(object, Clock), copy = TextOf(kind);
    if (expanded != Expanded[kind] || copy != TextOf(kind)) {
        state.SkipWithError(("the expansion gives \"" + expanded + "\"").c_str());
        return false;
    }
    return true;
}

void BM_ExpandAutocodes(benchmark::State& state)
{
    if (!ExpandsAsPrinted(state))
        return;
    ObjectProperties object = TextObject(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ExpandAutocodes(object, Clock));
    state.SetLabel(Names[state.range(0)]);
}
BENCHMARK(BM_ExpandAutocodes)->DenseRange(0, 4);

void BM_CopyTextBaseline(benchmark::State& state)
{
    if (!ExpandsAsPrinted(state))
        return;
    const std::string text = TextOf(int(state.range(0)));
    for (auto _ : state) {
        std::string copy = text;
        benchmark::DoNotOptimize(copy);
    }
    state.SetLabel(Names[state.range(0)]);
}
BENCHMARK(BM_CopyTextBaseline)->DenseRange(0, 4);

const int Ratios = [] {
    for (int kind = 0; kind < 5; ++kind)
        AddBenchRatio(std::string("placeholder expansion / a copy of the text, ") + Names[kind],
                      "BM_ExpandAutocodes/" + std::to_string(kind),
                      "BM_CopyTextBaseline/" + std::to_string(kind), "a floor: the least any expansion does");
    return 0;
}();

} // namespace
