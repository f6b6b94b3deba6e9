#pragma once
// The printer link's clock against simulated printers, for the tests of the
// windows that talk through the program's link. While a simulator may still
// answer over TCP, the link waits for real and its clock stands still, so
// that a busy machine never makes an answer late; once the simulator the
// link waits on has read all the link sent and will send nothing more
// (PrinterSim::AnswersNothingOn), the rest of the wait is jumped over: a
// printer that does not answer costs no real time-out. A wait that stays
// unsettled for the tests' bound against a hang lets the clock run again, so
// that no test hangs. Every other wait (a serial line, another peer) keeps
// the real time's pace.
#include "link/LinkWait.h"
#include "link/PrinterLink.h"
#include "tests/support/PrinterSim.h"
#include "tests/support/WaitUntil.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace linktest {

class TSimulatorClock {
public:
    enum class TWait {
        Blocking, // the link blocks while it waits, as SystemPoll
        Program,  // the program's wait: the windows go on, Escape or Stop ends it
    };

    // Puts `link` on this clock. `jumps` false: the clock never jumps, for
    // a test whose user stops the wait for a silent printer.
    explicit TSimulatorClock(TPrinterLink& link, TWait wait = TWait::Blocking, bool jumps = true)
        : Link(link), Kind(wait), Jumps(jumps)
    {
        if (wait == TWait::Program)
            Wait = [&link](pollfd* fds, nfds_t count, int timeoutMs) {
                return EventLoopPoll(fds, count, timeoutMs, [&link] { link.CancelExchange(); });
            };
        Link.SetPoll([this](pollfd* fds, nfds_t count, int timeoutMs) { return Poll(fds, count, timeoutMs); },
                     [this] { return uint32_t(Milliseconds); });
    }
    // The link on the real clock again, with the same kind of wait.
    ~TSimulatorClock()
    {
        if (Kind == TWait::Program)
            Link.UseEventLoopWait();
        else
            Link.SetPoll(SystemPoll);
    }
    TSimulatorClock(const TSimulatorClock&) = delete;
    TSimulatorClock& operator=(const TSimulatorClock&) = delete;

    void SetJumps(bool jumps) { Jumps = jumps; }
    // The time the clock has jumped in all, in milliseconds.
    uint64_t Jumped() const { return JumpedMs; }

private:
    // How long one real wait lasts before the simulators are looked at again.
    static constexpr int Step = 10;

    int Poll(pollfd* fds, nfds_t count, int timeoutMs)
    {
        // A pause of the link between its steps takes no real time (the
        // program's wait gives the windows their turn).
        if (count == 0) {
            Wait(fds, 0, 0);
            Advance(std::max(timeoutMs, 0));
            return 0;
        }
        // The link's own look at the descriptors is the wait's; what is
        // ready already is taken without a turn of the windows, as the
        // program's wait takes it.
        if (timeoutMs <= 0)
            return Wait(fds, count, timeoutMs);
        const int ready = SystemPoll(fds, count, 0);
        if (ready != 0) {
            RealWait = {};
            return ready;
        }
        const auto start = std::chrono::steady_clock::now();
        auto elapsed = [&] { return std::chrono::steady_clock::now() - start; };
        const testsupport::PrinterSim* sim = AnsweringSimulator(fds, count);
        // Any other wait (a connect, room to send, a serial line, a peer
        // that is no simulator) goes at the real time's pace.
        if (!sim) {
            const int result = Wait(fds, count, timeoutMs);
            Advance(int(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed()).count()));
            return result;
        }
        if (Jumps && sim->AnswersNothingOn(fds[0].fd)) {
            Advance(timeoutMs);
            RealWait = {};
            return 0;
        }
        const int result = Wait(fds, count, std::min(timeoutMs, Step));
        RealWait += elapsed();
        if (result == 0 && RealWait > testsupport::Stretched(testsupport::HangBound))
            Advance(std::min(timeoutMs, Step));
        return result;
    }
    // The simulator the link waits on for an answer, over TCP; nullptr for
    // any other wait.
    static const testsupport::PrinterSim* AnsweringSimulator(pollfd* fds, nfds_t count)
    {
        if (count != 1 || (fds[0].events & POLLOUT) || !(fds[0].events & POLLIN))
            return nullptr;
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        if (getpeername(fds[0].fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 ||
            peer.sin_family != AF_INET)
            return nullptr;
        return testsupport::PrinterSim::Serving(ntohs(peer.sin_port));
    }
    void Advance(int milliseconds)
    {
        Milliseconds += uint64_t(milliseconds);
        JumpedMs += uint64_t(milliseconds);
    }

    TPrinterLink& Link;
    TWait Kind;
    bool Jumps;
    TPollFunction Wait = SystemPoll;
    // Starts far from 0, so that a time before the first wait is no negative tick count.
    uint64_t Milliseconds = 1000000;
    uint64_t JumpedMs = 0;
    std::chrono::steady_clock::duration RealWait{};
};

} // namespace linktest
