/*
 * The service and diagnostic side of the simulated printer, kept next to the printer's own
 * settings. Command takes one request word with the cursor over the rest of the script, appends
 * any reply to `reply` and returns false when the word is not a service request. Each branch takes
 * its own arguments through the cursor. Values are looked up in three places: values fixed through
 * Set, then the stored table that starts from StoredDefaults, then the analogue readings that
 * drift with each READ_A_TO_D. A generated scope trace of fixed-size records stands in for the
 * printer's recorded print cycles, and State flattens the counters and values for the state file.
 */
#include "tools/printer-sim/Service.h"

#include "tools/printer-sim/Postview.h"
#include "tools/printer-sim/Printer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace printersim {

namespace {

// What the service side reads, with the value a new printer reports.
const std::array<std::pair<const char*, const char*>, 49> StoredDefaults = {{
    // Tests that report what they measured: 1/12 mm and encoder ticks.
    {"TEST_IN_SOLENOID", "150"},
    {"TEST_OUT_SOLENOID", "138"},
    {"TEST_FOIL_ENCODER", "480"},
    {"TEST_CARRIAGE_ENCODER", "-96"},
    // Inputs: the bits of the interrupts seen since the last request and of
    // the input levels now.
    {"INTERRUPT_ACTIVITY", "25"},
    {"INK_LOW", "0"},
    {"INPUT_LEVELS", "24"},
    // The printhead set-up.
    {"BAND", "2"},
    {"RAW_VALUE", "75"},
    {"TYPE", "ZH53-300"},
    // Board voltages in tenths of a volt.
    {"LOW_VOLTAGE", "104"},
    {"HIGH_VOLTAGE", "118"},
    // Service counters.
    {"PRINTS_DONE", "12480"},
    {"SERVICE_TIME", "312"},
    // Switches.
    {"AUTOPRINT", "0"},
    {"RUNNING", "1"},
    {"FAX_MODE", "0"},
    {"RIG_MODE", "0"},
    {"SCOPE_CARRIAGE", "0"},
    {"AIR_PURGE", "0"},
    {"TEST_TIME", "2"},
    {"TEST_PARAM_1", "240"},
    {"TEST_PARAM_2", "84"},
    {"TEST_PARAM_3", "72"},
    {"TEST_PARAM_4", "72"},
    {"GENERAL_ERROR", "0"},
    {"DOOR", "0"},
    // READ_MODEL counts models from 1.
    {"MODEL", "1"},
    // The last print-cycle profile and test format run.
    {"PRINT_CYCLE", ""},
    {"TEST_FORMAT", ""},
    // What the printer measured over its print cycle: phase times in tenths of
    // a millisecond, five digits; then the roll's consumption and rate.
    {"CYCLE_TIME", "01850"},
    {"PRINT_TIME", "00624"},
    {"INHIBIT_TIME", "01712"},
    {"CARRIAGE_TIME", "00708"},
    {"HEAD_DOWN_WAIT", "00120"},
    {"ACCELERATION", "00085"},
    {"PRINT_PHASE", "00454"},
    {"DECELERATION", "00085"},
    {"HALF_WAY_WAIT", "00050"},
    {"REVERSE_ACCELERATION", "00071"},
    {"TRAVEL_BACK", "00566"},
    {"REVERSE_DECELERATION", "00071"},
    {"CARRIAGE_HOME", "00708"},
    {"PRINTS_PER_ROLL", "17142"},
    {"ROLL_MINUTES", "530"},
    {"PRINTS_LEFT", "15980"},
    {"ROLL_LEFT_MINUTES", "494"},
    {"FOIL_PER_PRINT", "35"},
    {"PRINTS_PER_MINUTE", "32.4"},
}};

// The print-cycle read-out asks by escape form alone, one value each.
const std::array<std::pair<const char*, const char*>, 19> Timings = {{
    {"\x1bR48", "CYCLE_TIME"},          {"\x1bR49", "PRINT_TIME"},
    {"\x1bR50", "INHIBIT_TIME"},        {"\x1bR51", "CARRIAGE_TIME"},
    {"\x1bR9800", "HEAD_DOWN_WAIT"},    {"\x1bR9801", "ACCELERATION"},
    {"\x1bR9802", "PRINT_PHASE"},       {"\x1bR9803", "DECELERATION"},
    {"\x1bR9804", "HALF_WAY_WAIT"},     {"\x1bR9805", "REVERSE_ACCELERATION"},
    {"\x1bR9806", "TRAVEL_BACK"},       {"\x1bR9807", "REVERSE_DECELERATION"},
    {"\x1bR9808", "CARRIAGE_HOME"},     {"\x1bR9809", "PRINTS_PER_ROLL"},
    {"\x1bR4201", "ROLL_MINUTES"},      {"\x1bR4202", "PRINTS_LEFT"},
    {"\x1bR4203", "ROLL_LEFT_MINUTES"}, {"\x1bR4204", "FOIL_PER_PRINT"},
    {"\x1bR4205", "PRINTS_PER_MINUTE"},
}};

// The analogue values: where each rests and how far it wanders from reading
// to reading while nobody has fixed it.
struct TDrift {
    const char* Name;
    // Midpoint of the wave: readings run from Rest - Swing/2 up to Rest + Swing/2.
    double Rest;
    // Full peak-to-peak width; for example 35.2 and 1.8 give readings from 34.3 up to 36.1.
    double Swing;
};
// These names have no entry in Values, so Value, Set and State each check this table separately.
const std::array<TDrift, 4> Analogue = {{
    {"PRINTHEAD_TEMPERATURE", 35.2, 1.8},
    {"BOARD_TEMPERATURE", 31.5, 0.9},
    {"AIR_PRESSURE", 5.5, 0.3},
    {"HEAD_VOLTAGE", 24.3, 0.4},
}};

// Fields that READ_PRINTHEAD_SETUP answers, in this order; each has a stored default, so
// dereferencing Value for them cannot fail.
const std::array<const char*, 3> SetupFields = {"BAND", "RAW_VALUE", "TYPE"};

// Tests that only move something in the printer.
const std::array<const char*, 17> ActuatorTests = {"TEST_HEAD_SOLENOID",
                                                   "TEST_LEDS",
                                                   "TEST_GENERAL_ERROR_RELAY",
                                                   "TEST_HEAD_ENERGY",
                                                   "TEST_INHIBIT",
                                                   "TEST_FOIL_SOLENOID",
                                                   "TEST_PURGE_INK",
                                                   "TEST_FOIL_MOTOR_REVERSE",
                                                   "TEST_FOIL_MOTOR_FORWARD",
                                                   "TEST_FOIL_LOW",
                                                   "TEST_INK_OUT",
                                                   "TEST_MOTOR_HOME",
                                                   "TEST_MOTOR_ANTICLOCKWISE",
                                                   "TEST_MOTOR_CLOCKWISE",
                                                   "TEST_DAC_LOW_VOLTAGE",
                                                   "TEST_DAC_HIGH_VOLTAGE",
                                                   "TEST_DOOR_OPEN"};

// Tests that answer what they measured.
const std::array<const char*, 4> MeasuringTests = {"TEST_IN_SOLENOID", "TEST_OUT_SOLENOID",
                                                   "TEST_FOIL_ENCODER", "TEST_CARRIAGE_ENCODER"};

// Commands that set one switch: the word, the value, its range.
struct TSwitch {
    // The request word, as Command compares it.
    const char* Word;
    // The Values key it writes; for some entries it equals the word.
    const char* Name;
    // Inclusive range passed to ParseInt; a value outside it leaves the stored value as it was.
    long Min, Max;
};
// Command checks this table before any other, so a word listed here never reaches a later branch.
const std::array<TSwitch, 11> Switches = {{
    {"SET_AUTOPRINT", "AUTOPRINT", 0, 1},
    {"SET_RUNNING", "RUNNING", 0, 1},
    {"SET_FAX_MODE", "FAX_MODE", 0, 1},
    {"SET_RIG_MODE", "RIG_MODE", 0, 1},
    {"SET_TEST_TIME", "TEST_TIME", 0, 99},
    {"SCOPE_CARRIAGE", "SCOPE_CARRIAGE", 0, 1},
    {"AIR_PURGE", "AIR_PURGE", 0, 1},
    {"TEST_PARAM_1", "TEST_PARAM_1", 0, 65535},
    {"TEST_PARAM_2", "TEST_PARAM_2", 0, 65535},
    {"TEST_PARAM_3", "TEST_PARAM_3", 0, 65535},
    {"TEST_PARAM_4", "TEST_PARAM_4", 0, 65535},
}};

// TEST_FORMAT_1 up to TEST_FORMAT_16 are accepted.
constexpr int TestFormatCount = 16;
// A new printer holds the trace of a few print cycles; the control file sets
// others ("SCOPE_DATA" bytes, "SCOPE_CYCLES" n, "SCOPE_RECORDS" n).
constexpr long DefaultScopeCycles = 3;
// Six-byte records, so a full trace is 9,600,000 bytes.
constexpr long MaxScopeRecords = 1600000;              // what a class 1 frame's length can carry
// 1600000 / 320 = 5000 cycles; the generated cycle has 299 records, plus one every fourth cycle.
constexpr long MaxScopeCycles = MaxScopeRecords / 320; // about 300 records a cycle
// SET_MODEL takes positions 0..98, so MODEL reports at most 99.
constexpr long MaxModel = 99;
// Board voltages are in tenths of a volt, so 999 is the highest accepted.
constexpr long MaxBoardVoltage = 999;

// The escape forms of the requests that have no keyword form.
const std::string EnterDiagnostics = "\x1bR4199";
const std::string ExitDiagnostics = "\x1bR4100";
// Only records RED_LED as the last test; it changes no value.
const std::string RedLedTest = "\x1bR4113";

// Each entry is converted to string_view for the comparison, so contents are compared, not
// pointers.
template <class Table> bool Listed(const Table& table, std::string_view word)
{
    return std::find(table.begin(), table.end(), word) != table.end();
}

// The "KEY=VALUE" reply line, ended with CR LF.
std::string Line(std::string_view key, std::string_view value)
{
    return std::string(key) + "=" + std::string(value) + "\r\n";
}

// 1..16 for "TEST_FORMAT_n", else 0.
int TestFormatNumber(std::string_view word)
{
    // Only one or two digits may follow the prefix: "TEST_FORMAT_" and "TEST_FORMAT_123" give 0.
    constexpr std::string_view prefix = "TEST_FORMAT_";
    if (word.substr(0, prefix.size()) != prefix || word.size() == prefix.size() ||
        word.size() > prefix.size() + 2)
        return 0;
    int number = 0;
    for (char c : word.substr(prefix.size())) {
        if (c < '0' || c > '9')
            return 0;
        number = number * 10 + (c - '0');
    }
    // "TEST_FORMAT_07" gives 7; "TEST_FORMAT_17" and "TEST_FORMAT_00" give 0.
    return number >= 1 && number <= TestFormatCount ? number : 0;
}

} // namespace

TService::TService()
{
    Defaults();
    // A new simulator starts with a three-cycle trace rather than an empty one.
    ScopeTrace = ScopeCycles(DefaultScopeCycles);
}

// Times are in tenths of a millisecond: the 1500-unit period is the 150 ms cycle. Each cycle's
// events are offset from `start`, and one door record comes first.
std::string TService::ScopeCycles(long cycles, long start)
{
    struct TEvent {
        long Time;
        int Signal;
        int Value;
    };
    // One print cycle of 150 ms: the print signal and trigger, the out
    // solenoid, head down and foil clutch, printing while the carriage moves
    // out and the foil runs, then the in solenoid and the carriage back.
    constexpr long Period = 1500;
    std::vector<TEvent> cycle = {
        {0, 9, 1},      {0, 10, 1},   {10, 8, 1},    {10, 6, 1},    {12, 3, 257}, {20, 9, 0},
        {30, 10, 0},    {30, 3, 17},  {40, 3, 256},  {45, 3, 2049}, {60, 5, 1},   {560, 5, 0},
        {565, 3, 2048}, {570, 3, 16}, {575, 3, 129}, {600, 3, 128}, {1150, 6, 0}, {1180, 8, 0},
    };
    // Ticks of signal 2 with value 1 every 4 units from 64 to 560: 125 records.
    for (long t = 64; t <= 560; t += 4)
        cycle.push_back({t, 2, 1});
    // Signal 1 every 16 units from 70 up to 550: 31 records.
    for (long t = 70; t <= 560; t += 16)
        cycle.push_back({t, 1, 1});
    // Signal 2 back to 0 every 4 units from 620 to 1116: 125 more, giving 18 + 125 + 31 + 125 =
    // 299 records a cycle.
    for (long t = 620; t <= 1116; t += 4)
        cycle.push_back({t, 2, 0});
    // The stable sort merges the appended ticks into time order, and events that share a time
    // (signals 9 and 10 at 0) keep their listed order.
    std::stable_sort(cycle.begin(), cycle.end(),
                     [](const TEvent& a, const TEvent& b) { return a.Time < b.Time; });

    std::string records;
    auto add = [&records](long time, int signal, int value) {
        // Record layout: a 24-bit big-endian time, the signal byte, then a 16-bit big-endian
        // value; the largest trace time, 5000 × 1500, fits in 24 bits.
        const char record[6] = {char((time >> 16) & 0xFF), char((time >> 8) & 0xFF),
                                char(time & 0xFF),         char(signal),
                                char((value >> 8) & 0xFF), char(value & 0xFF)};
        records.append(record, sizeof record);
    };
    // Reserves room for one extra record per cycle plus the door record, so the loop never
    // reallocates.
    records.reserve(size_t(cycles) * (cycle.size() + 1) * 6 + 6);
    add(start, 11, 0); // the door is shut
    for (long n = 0; n < cycles; ++n) {
        const long base = start + n * Period;
        for (const TEvent& event : cycle)
            add(base + event.Time, event.Signal, event.Value);
        // Cycles 1, 5, 9 and so on get one error record at 700. It is appended after that cycle's
        // sorted records.
        if (n % 4 == 1)
            add(base + 700, 12, 3); // now and then an error flag
    }
    return records;
}

// Fixed values and the scope trace are not touched; only the stored table returns to its defaults.
void TService::Defaults()
{
    Values.clear();
    for (const auto& [name, value] : StoredDefaults)
        Values[name] = value;
}

// Empty for a name that is not analogue.
std::string TService::Drifting(const std::string& name) const
{
    for (const TDrift& drift : Analogue)
        if (name == drift.Name) {
            // A slow triangle wave over the readings, so that a gauge moves.
            const long phase = Readings % 12;
            const double step = (phase < 6 ? phase : 12 - phase) / 6.0;
            char text[32];
            std::snprintf(text, sizeof text, "%.1f", drift.Rest - drift.Swing / 2 + drift.Swing * step);
            return text;
        }
    return {};
}

// A fixed value wins over both the stored value and the drift until Unset removes it.
std::optional<std::string> TService::Value(std::string_view name) const
{
    if (auto fixed = Fixed.find(name); fixed != Fixed.end())
        return fixed->second;
    if (auto value = Values.find(name); value != Values.end())
        return value->second;
    for (const TDrift& drift : Analogue)
        if (name == drift.Name)
            return Drifting(std::string(name));
    return std::nullopt;
}

// Returns false for a name it does not know or a count it cannot parse.
bool TService::Set(std::string_view name, std::string_view value)
{
    if (name == "SCOPE_DATA") {
        // Raw bytes, taken as given; nothing checks that they form whole six-byte records.
        ScopeTrace = std::string(value);
        return true;
    }
    if (name == "SCOPE_CYCLES" || name == "SCOPE_RECORDS") {
        long count = 0;
        // ParseInt returns an error text when it fails, so a set optional means reject.
        if (ParseInt(value, 0, name == "SCOPE_CYCLES" ? MaxScopeCycles : MaxScopeRecords, name, count))
            return false;
        if (name == "SCOPE_CYCLES") {
            ScopeTrace = ScopeCycles(count);
        } else {
            // Enough whole cycles (each has well over 200 records), then cut
            // to the number of records asked for.
            ScopeTrace = ScopeCycles(count / 200 + 1);
            ScopeTrace.resize(size_t(count) * 6);
        }
        return true;
    }
    // Stored names are written straight into Values, so Defaults and SET_DEFAULT_PRINTER undo them
    // and Unset does not.
    if (auto stored = Values.find(name); stored != Values.end()) {
        stored->second = std::string(value);
        return true;
    }
    // Only PIXELS_IN_LABEL and the analogue names may be fixed; any other unknown name is refused.
    const bool worked =
        name == "PIXELS_IN_LABEL" ||
        std::any_of(Analogue.begin(), Analogue.end(), [&](const TDrift& d) { return name == d.Name; });
    if (!worked)
        return false;
    Fixed[std::string(name)] = std::string(value);
    return true;
}

// Does nothing for a name that was never fixed.
void TService::Unset(std::string_view name)
{
    if (auto fixed = Fixed.find(name); fixed != Fixed.end())
        Fixed.erase(fixed);
}

void TService::Switch(std::string_view word, std::string_view name, long minimum, long maximum,
                      std::string_view text, std::string& reply)
{
    long number = 0;
    // On a parse error the error line is the whole effect; the old value stays.
    if (auto error = ParseInt(text, minimum, maximum, word, number)) {
        reply += *error + "\r\n";
        return;
    }
    // Stores the parsed number written out in decimal, not the request's text.
    Values[std::string(name)] = std::to_string(number);
}

void TService::SetBoardVoltages(TScriptCursor& cursor, std::string& reply)
{
    // Drops the rest of the command line; the voltages follow as key lines.
    cursor.RestOfLine();
    // -1 marks "not given", because 0 is a valid voltage. When a key repeats, the later line wins.
    long low = -1, high = -1;
    while (cursor.AtKeyLine()) {
        std::string_view key = cursor.Key();
        std::string_view value = cursor.RestOfLine();
        long* target = key == "LOW_VOLTAGE" ? &low : key == "HIGH_VOLTAGE" ? &high : nullptr;
        // Any other key ends the command with an error before anything is stored.
        if (!target) {
            reply += WrongName() + "\r\n";
            return;
        }
        if (auto error = ParseInt(value, 0, MaxBoardVoltage, key, *target)) {
            reply += *error + "\r\n";
            return;
        }
    }
    // Both voltages must appear; they are stored together only after every line has parsed.
    if (low < 0 || high < 0) {
        reply += MissingValue("SET_BOARD_VOLTAGES") + "\r\n";
        return;
    }
    Values["LOW_VOLTAGE"] = std::to_string(low);
    Values["HIGH_VOLTAGE"] = std::to_string(high);
}

void TService::PixelsInLabel(const TPrinter& printer, std::string& reply) const
{
    // A fixed count answers even with no label loaded.
    if (auto fixed = Fixed.find("PIXELS_IN_LABEL"); fixed != Fixed.end()) {
        reply += Line("READ_PIXELS_IN_LABEL", fixed->second);
        return;
    }
    const TLabel* label = printer.CurrentLabel();
    if (!label) {
        reply += "ERROR:NO LABEL LOADED\r\n";
        return;
    }
    // Renders the current label at the printer's configured resolution and code page, then counts
    // the dots with any non-zero ink byte.
    const TDots dots = RenderLabel(*label, printer.Config.DotsPerMm, 0, printer.Config.CodePage);
    const long black =
        long(std::count_if(dots.Ink.begin(), dots.Ink.end(), [](uint8_t dot) { return dot != 0; }));
    reply += Line("READ_PIXELS_IN_LABEL", std::to_string(black));
}

bool TService::Command(std::string_view word, TScriptCursor& cursor, TPrinter& printer, std::string& reply)
{
    for (const TSwitch& command : Switches)
        if (word == command.Word) {
            Switch(word, command.Name, command.Min, command.Max, cursor.RestOfLine(), reply);
            return true;
        }
    if (Listed(ActuatorTests, word)) {
        cursor.RestOfLine();
        LastTest = std::string(word);
        return true;
    }
    if (Listed(MeasuringTests, word)) {
        cursor.RestOfLine();
        LastTest = std::string(word);
        // For example "TEST_IN_SOLENOID=150"; these names are in the stored table, so the
        // dereference is sound.
        reply += Line(word, *Value(word));
        return true;
    }
    if (TestFormatNumber(word) > 0) {
        // The printer prints the format; a value after the word tunes it.
        std::string_view argument = cursor.RestOfLine();
        // "TEST_FORMAT_3" with argument "12" stores "TEST_FORMAT_3 12"; without an argument only
        // the word is stored.
        Values["TEST_FORMAT"] = std::string(word) + (argument.empty() ? "" : " " + std::string(argument));
        LastTest = std::string(word);
        ++TestPrints;
        return true;
    }
    if (word == "READ_A_TO_D") {
        cursor.RestOfLine();
        for (const TDrift& drift : Analogue)
            reply += Line(drift.Name, *Value(drift.Name));
        // Counted after the reply, so the next reading moves one step along the wave.
        ++Readings;
        return true;
    }
    if (word == "READ_PRINTHEAD_SETUP") {
        cursor.RestOfLine();
        for (const char* field : SetupFields)
            reply += Line(field, *Value(field));
        return true;
    }
    if (word == "READ_PIXELS_IN_LABEL") {
        cursor.RestOfLine();
        PixelsInLabel(printer, reply);
        return true;
    }
    if (word == "SET_BOARD_VOLTAGES") {
        SetBoardVoltages(cursor, reply);
        return true;
    }
    if (word == "SET_MODEL") {
        // The printer takes the position in a list counted from 0 and
        // reports its model counted from 1.
        long position = 0;
        // Position 0 is stored as MODEL 1, and 98 as 99.
        if (auto error = ParseInt(cursor.RestOfLine(), 0, MaxModel - 1, word, position))
            reply += *error + "\r\n";
        else
            Values["MODEL"] = std::to_string(position + 1);
        return true;
    }
    if (word == "DOOR_OPEN" || word == "DOOR_CLOSE") {
        cursor.RestOfLine();
        Values["DOOR"] = word == "DOOR_OPEN" ? "1" : "0";
        return true;
    }
    if (word == "RESET_SERVICE") {
        cursor.RestOfLine();
        Values["PRINTS_DONE"] = "0";
        Values["SERVICE_TIME"] = "0";
        return true;
    }
    if (word == "RESET_GENERAL_ERROR") {
        cursor.RestOfLine();
        Values["GENERAL_ERROR"] = "0";
        return true;
    }
    if (word == "CLEAR_ERROR_LIST") {
        cursor.RestOfLine();
        // Every printer value whose name begins with "ERROR_SLOT_" is marked empty as "-".
        for (auto& [name, value] : printer.Values)
            if (name.rfind("ERROR_SLOT_", 0) == 0)
                value = "-";
        return true;
    }
    if (word == "SET_DEFAULT_PRINTER") {
        // Settings go back to a new printer's; labels and fonts stay.
        cursor.RestOfLine();
        // Copies the settings a freshly built printer with the same configuration holds. Fixed
        // values, the scope trace and the service counters stay.
        printer.Values = TPrinter(printer.Config).Values;
        Defaults();
        ++FactoryResets;
        return true;
    }
    if (word == "DELETE_LABEL") {
        cursor.RestOfLine();
        // Current is an index into StoredLabels, and -1 means none is loaded.
        if (printer.Current < 0) {
            reply += "ERROR:NO LABEL LOADED\r\n";
            return true;
        }
        // After the erase, the index and the multi-label sequence would point at the wrong labels,
        // so they are cleared too.
        printer.StoredLabels.erase(printer.StoredLabels.begin() + printer.Current);
        printer.Current = -1;
        printer.MultiLabel.clear();
        printer.MultiPosition = 0;
        return true;
    }
    if (word == "READ_SCOPE_DATA") {
        cursor.RestOfLine();
        // The trace is raw binary with no CR LF; ScopeEnd marks where it stops.
        reply += ScopeTrace;
        reply += ScopeEnd;
        return true;
    }
    if (word == "CLEAR_SCOPE_DATA") {
        cursor.RestOfLine();
        ScopeTrace.clear();
        return true;
    }
    // The reply carries only the value, with no key: ESC R48 answers "01850\r\n".
    for (const auto& [escape, name] : Timings)
        if (word == escape) {
            cursor.RestOfLine();
            reply += *Value(name) + "\r\n";
            return true;
        }
    if (word == "PRINT_CYCLE") {
        // A print-cycle profile, also inside a label.
        Values["PRINT_CYCLE"] = std::string(cursor.RestOfLine());
        return true;
    }
    if (word == "WAKE_SHELL") {
        cursor.RestOfLine();
        return true;
    }
    if (word == EnterDiagnostics || word == ExitDiagnostics || word == RedLedTest) {
        cursor.RestOfLine();
        if (word == RedLedTest)
            LastTest = "RED_LED";
        else
            Diagnostics = word == EnterDiagnostics;
        return true;
    }
    // Returning false with the cursor untouched lets the caller try its other request handlers.
    return false;
}

std::vector<std::pair<std::string, std::string>> TService::State() const
{
    std::vector<std::pair<std::string, std::string>> state;
    state.emplace_back("service.diagnostics_mode", Diagnostics ? "1" : "0");
    state.emplace_back("service.last_test", LastTest);
    state.emplace_back("service.test_prints", std::to_string(TestPrints));
    state.emplace_back("service.factory_resets", std::to_string(FactoryResets));
    state.emplace_back("service.readings", std::to_string(Readings));
    // The trace length in bytes over the six-byte record size.
    state.emplace_back("service.scope_records", std::to_string(ScopeTrace.size() / 6));
    for (const auto& [name, value] : Values)
        state.emplace_back("value." + name, *Value(name));
    // The analogue values come last; they show the current drift or fixed value without advancing
    // the wave.
    for (const TDrift& drift : Analogue)
        state.emplace_back(std::string("value.") + drift.Name, *Value(drift.Name));
    return state;
}

} // namespace printersim
