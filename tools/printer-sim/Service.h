#pragma once
// The service side of a simulated printer, what a service engineer's
// diagnostics window talks to: actuator and encoder tests, test formats,
// inputs and interrupt activity, analogue read-outs (temperatures, pressure,
// head voltage), the printhead set-up, board voltages, service counters,
// switches such as auto print and running, the printer model, the doors,
// diagnostics mode, the scope trace of its signals and the print-cycle
// timings.
#include "tools/printer-sim/Script.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace printersim {

class TPrinter;

class TService {
public:
    TService();

    // Carries out `word` (its line and the key lines below it taken from the
    // cursor) when it is a service command, adding what the printer answers
    // to `reply`; false, with nothing taken, for any other word.
    bool Command(std::string_view word, TScriptCursor& cursor, TPrinter& printer, std::string& reply);

    // What READ_<name> (or the test command <name>) answers; nothing for a
    // name the service side does not know.
    std::optional<std::string> Value(std::string_view name) const;
    // Control from outside the protocol: fixes what a value reads (the
    // analogue values then stop drifting) until Unset. False for a name the
    // service side does not know.
    bool Set(std::string_view name, std::string_view value);
    void Unset(std::string_view name);

    // Entered with ESC "R4199", left with ESC "R4100".
    bool DiagnosticsMode() const { return Diagnostics; }

    // The scope trace: 6-byte records (a 24-bit time stamp in tenths of a
    // millisecond, the signal, a 16-bit value, all high byte first) of
    // `cycles` print cycles as the printer records them, starting at `start`.
    static std::string ScopeCycles(long cycles, long start = 1000);
    // READ_SCOPE_DATA answers the records and this end mark.
    static constexpr const char* ScopeEnd = "END\r\n";

    // key=value pairs for the simulator's state file.
    std::vector<std::pair<std::string, std::string>> State() const;

private:
    void Defaults();
    std::string Drifting(const std::string& name) const;
    void Switch(std::string_view word, std::string_view name, long minimum, long maximum,
                std::string_view text, std::string& reply);
    void SetBoardVoltages(TScriptCursor& cursor, std::string& reply);
    void PixelsInLabel(const TPrinter& printer, std::string& reply) const;

    std::map<std::string, std::string, std::less<>> Values;
    std::map<std::string, std::string, std::less<>> Fixed;
    long Readings = 0; // analogue readings taken: the values drift with them
    bool Diagnostics = false;
    std::string LastTest;
    long TestPrints = 0;
    long FactoryResets = 0;
    std::string ScopeTrace;
};

} // namespace printersim
