#pragma once
// The desktop's session bus as the program's start sees it. The bus library
// waits without a bound for a bus to answer the opening of a connection: a
// bus that takes connections and never answers (a daemon that hangs or is
// stopped) would hold every caller for ever, the secret store and the
// toolkit's own callers alike. So the start first speaks to the bus as a
// client does, up to the bus's reply to the first call, within a bound, and
// a bus that does not answer as a bus (silent, garbage, or silent after
// letting the client in) is left aside for the run: the program then goes
// on as it does where no bus runs.
#include <chrono>
#include <string>

enum class TSessionBusState {
    None,    // no bus is named, or none takes the connection: the bus library fails at once too
    Answers, // the bus answered: an answer line to the client's authentication, and once it let the
             // client in, a reply to its first call
    Silent,  // the bus took the connection but gave no answer within the bound, or bytes that are none
    Unknown  // a bus reached by a kind of address this look does not speak (launchers)
};

// The bus the environment names (DBUS_SESSION_BUS_ADDRESS, else the user's
// runtime folder's "bus"), spoken to as a client opens its connection, the
// answer awaited up to `bound`. Each address of the list is tried in turn,
// as the bus library tries them.
TSessionBusState ProbeSessionBus(std::chrono::milliseconds bound);

// The same for an address in the bus library's form ("unix:path=/run/user/1000/bus",
// "unix:abstract=/tmp/dbus-x,guid=...", "tcp:host=127.0.0.1,port=4000", several
// joined by ";"). As the bus library does, places nothing takes the
// connection at are passed over, and the first that takes it decides, all
// within the one bound.
TSessionBusState ProbeSessionBusAddress(const std::string& address, std::chrono::milliseconds bound);

// How long the start waits for the session bus to answer: a bus that is
// there answers at once.
inline constexpr std::chrono::milliseconds SessionBusAnswerBound{2000};

// The address the process is given in place of a silent bus's: the bus
// library refuses it at once, as it refuses a missing bus.
inline constexpr const char* SessionBusLeftAside = "disabled:";

// Looks at the session bus before anything in the process uses it; a silent
// one is left aside for the run (the process's DBUS_SESSION_BUS_ADDRESS then
// names SessionBusLeftAside) and a warning says so. Call it while the
// process has one thread. Returns what it found.
TSessionBusState LeaveSilentSessionBusAside(std::chrono::milliseconds bound = SessionBusAnswerBound);
