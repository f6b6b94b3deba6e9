#pragma once
// The simulator's event loop: TCP connections, the pseudo-terminal line and
// the discovery socket on one thread, with the control file, the request log
// and the state file beside them.
#include "tools/printer-sim/Framing.h"
#include "tools/printer-sim/Misbehaviour.h"
#include "tools/printer-sim/Options.h"
#include "tools/printer-sim/Printer.h"

#include <netinet/in.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace printersim {

class TServer {
public:
    // A connection whose replies not yet sent pass this is not read from
    // until they have gone out.
    static constexpr size_t UnsentLimit = 1 << 20;
    // A trickling reply goes out in pieces this far apart.
    static constexpr int64_t TrickleStepMs = 20;

    explicit TServer(TOptions options);
    ~TServer();
    TServer(const TServer&) = delete;
    TServer& operator=(const TServer&) = delete;

    // Opens what the options ask for and prints what it serves; false with
    // the reason in `error` when something cannot be opened.
    bool Start(std::string& error);

    // Serves until SIGTERM, SIGINT or SIGHUP; returns the exit code.
    int Run();

private:
    struct TLine;
    struct TPending {
        int LineId;
        int64_t DueMs; // while held: the delay still to come after the release
        std::string Bytes;
        bool Hangup;
        long TrickleBytesPerSecond;
        bool Held = false;
    };

    struct TLateDatagram {
        int64_t DueMs;
        std::string Bytes;
        sockaddr_in To;
    };

    bool OpenTcp(std::string& error);
    bool OpenPty(std::string& error);
    bool OpenDiscovery(std::string& error);
    void Accept();
    void ReadLine(TLine& line);
    // Carries out the requests a line has waiting while its unsent replies
    // stay below the limit.
    void CarryOut(TLine& line);
    size_t Unsent(const TLine& line) const;
    bool TakesInput(const TLine& line) const;
    void WriteLine(TLine& line);
    // Sends a reply: at once, or a trickle at the given rate (bytes a second).
    void SendReply(TLine& line, std::string bytes, bool hangup, long trickleBytesPerSecond);
    // Moves what a trickling line may send by now into its output.
    void Trickle(TLine& line, int64_t now);
    void CloseLine(TLine& line);
    void Handle(TLine& line, TRequest request);
    void Datagram();
    void ReadControl();
    void Control(const std::string& command);
    void Log(const char* kind, int sequence, const std::string& channel, const std::string& status,
             const std::string& first, const std::string& second);
    void WriteState();
    // The state's lines of the TCP connections that wait for nothing from
    // the simulator (see QuietLines); written again when they change.
    void NoteQuietLines();
    // TCP connections open now.
    int OpenConnections() const;
    TLine* FindLine(int id);
    int64_t Deadline() const;
    int64_t QuietDeadline(const TLine& line) const; // when a line's unfinished request ends; -1: not now
    void Timers();

    TOptions Options;
    TPrinter Printer;
    TMisbehaviour Misbehaviour;
    int ListenFd = -1, UdpFd = -1, SignalFd = -1, InotifyFd = -1;
    std::vector<std::unique_ptr<TLine>> Lines;
    std::vector<TPending> Pending;
    std::vector<TLateDatagram> LateDatagrams;
    int NextLineId = 1;
    int Requests = 0;
    int DiscoveryAnswers = 0; // discovery answers sent
    long ControlLines = 0;
    size_t ControlOffset = 0;
    std::string ControlPartial;
    bool CtsOff = false;
    long SlowMs = 0;
    int64_t AcceptPausedUntil = 0;
    // Pauses of accepting begun by a want of descriptors.
    int AcceptPauses = 0;
    std::string PtyPath;
    // "quiet.PORT=BYTES" lines, as the last turn of the loop left them.
    std::string QuietLines;
    FILE* LogFile = nullptr;
};

} // namespace printersim
