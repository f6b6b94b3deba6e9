#pragma once
// Helpers of the socket and mail tests: the Qt application the sockets'
// windows need, a bounded wait that runs the events, and peers started as
// Python programs.
#include "tests/support/BuildPaths.h"
#include "tests/support/EventPump.h"
#include "tests/support/PeerProcess.h"

#include <QString>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace nettest {

inline void EnsureApplication()
{
    testsupport::EnsureCoreApplication();
}
using testsupport::PumpReady;
using testsupport::PumpUntil;

using testsupport::PeerProcess;
using testsupport::RunPython;
using testsupport::SystemPython;

using testsupport::SourcePath;

} // namespace nettest
