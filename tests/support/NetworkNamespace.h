#pragma once
// A network of its own for one test: a fresh network namespace with the
// loopback interface up and one broadcast-capable interface, so that a test
// can send to 255.255.255.255 (as printer discovery does) without reaching
// the machine's real network, and bind the fixed ports the protocol uses.
//
//     std::string why = RunInNetworkNamespace([&] { /* sockets, PrinterSim... */ });
//     if (!why.empty())
//         GTEST_SKIP() << why;
#include "tests/support/ThisProgram.h"

#include <functional>
#include <string>

namespace testsupport {

// The address and broadcast of the interface inside the namespace.
inline constexpr const char* NamespaceAddress = "10.9.0.1";
inline constexpr const char* NamespaceBroadcast = "10.9.0.255";

// Runs `body` on a thread of its own that has entered a new network namespace
// holding "lo" and a veth pair ("vn0" with NamespaceAddress/24, its
// broadcast and the default route, "vn1" its peer), both up. Processes the
// body starts (the simulator) live in the namespace too; it goes when the
// body returns and they have ended. Returns an empty text when the body ran,
// otherwise why the namespace could not be made (not root, no permission, no
// "ip" tool), and the body does not run.
std::string RunInNetworkNamespace(const std::function<void()>& body);

// Sets up the namespace the calling process is already in (one that
// `unshare -n` started it in, so that windows on the main thread live in it
// too) with the same interfaces. Returns why it could not, or an empty text.
std::string ConfigureThisNetworkNamespace();

// This test program run again inside a new network namespace (`unshare -n`),
// with `variable` set in its environment and only the tests `filter` names,
// so that the tests it runs there, windows and all, see only that network.
struct TNamespaceRun : TChildRun {
    // Why it did not run (not root, no namespaces allowed); empty when it ran.
    std::string NotRun;
};
TNamespaceRun RunThisProgramInNetworkNamespace(const std::string& filter, const std::string& variable);
// The same in a mount namespace of its own (`unshare -m`, mounts private),
// where a test may mount small or read-only file systems.
TNamespaceRun RunThisProgramInMountNamespace(const std::string& filter, const std::string& variable);

} // namespace testsupport
