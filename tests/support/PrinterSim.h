#pragma once
// A simulated printer for tests: starts varnimo-printer-sim of a model class
// on a free TCP port and/or a pseudo-terminal (optionally with a discovery
// port), tells it to misbehave at run time, reads the requests it received
// and stops it. Every wait is bounded, so no test hangs on it.
#include "tests/support/WaitUntil.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

struct PrinterSimOptions {
    int ModelClass = 1;
    bool Tcp = true;        // listen on 127.0.0.1, a free port
    bool Pty = false;       // serve a pseudo-terminal line
    bool Discovery = false; // answer discovery datagrams
    int DiscoveryPort = 0;  // 0: a free port
    std::string DiscoveryAddress = "127.0.0.1";
    std::vector<std::string> Misbehave; // rules from the start (see tools/printer-sim/README.md)
    std::vector<std::string> Arguments; // further command-line arguments
    // The password and the users (NAME:PASSWORD:LEVEL), handed over in a
    // private file: passwords never go on a command line.
    std::string Password;
    std::vector<std::string> Users;
    std::chrono::milliseconds StartTimeout = PeerStartBound; // a guard against a hang, not a measure of speed

    // True when the further arguments give this option.
    bool Gives(const std::string& option) const
    {
        return std::find(Arguments.begin(), Arguments.end(), option) != Arguments.end();
    }

    // Builders, for tests that set only a few of the fields.
    static PrinterSimOptions ForClass(int modelClass)
    {
        PrinterSimOptions options;
        options.ModelClass = modelClass;
        return options;
    }
    PrinterSimOptions& WithPty(bool tcpToo = false)
    {
        Pty = true;
        Tcp = tcpToo;
        return *this;
    }
    PrinterSimOptions& WithDiscovery(int port = 0, std::string address = "127.0.0.1")
    {
        Discovery = true;
        DiscoveryPort = port;
        DiscoveryAddress = std::move(address);
        return *this;
    }
    PrinterSimOptions& WithRule(std::string rule)
    {
        Misbehave.push_back(std::move(rule));
        return *this;
    }
    PrinterSimOptions& WithPassword(std::string password)
    {
        Password = std::move(password);
        return *this;
    }
    PrinterSimOptions& WithUser(std::string user)
    {
        Users.push_back(std::move(user));
        return *this;
    }
    PrinterSimOptions& WithArguments(std::vector<std::string> arguments)
    {
        Arguments.insert(Arguments.end(), arguments.begin(), arguments.end());
        return *this;
    }
};

// One request as the simulator received it: every byte taken for it
// (`Raw`, frame and garbage included) and the unframed body.
struct SimRequest {
    int Sequence = 0;
    std::string Channel; // "tcp:N" or "pty"
    std::string Status;  // "ok", "bad-check-value", "bad-length", "bad-header", "bad-type", "incomplete"
    std::string Raw;
    std::string Body;
};

// One reply as the simulator framed it (after any misbehaviour).
struct SimReply {
    int Sequence = 0; // the request it answers
    std::string Channel;
    std::string Frame;
    std::string Body;
};

class PrinterSim {
public:
    explicit PrinterSim(PrinterSimOptions options = {});
    ~PrinterSim();
    PrinterSim(const PrinterSim&) = delete;
    PrinterSim& operator=(const PrinterSim&) = delete;

    int Port() const { return TcpPort; }               // 0 without TCP
    const std::string& PtyPath() const { return Pty; } // empty without a pseudo-terminal
    int DiscoveryPort() const { return UdpPort; }      // 0 without discovery
    int ModelClass() const { return Class; }
    int Pid() const { return ChildPid; }

    // Control lines; each returns once the simulator has taken it in.
    void Misbehave(const std::string& rule); // "[times=N] TARGET ACTION [ARGUMENT]"
    void ClearMisbehaviour();
    void SetCts(bool on);                                        // off: the simulator stops reading its line
    void SetSlow(int ms);                                        // 0: reading at full speed again
    void Set(const std::string& name, const std::string& value); // what READ_<name> answers
    void Unset(const std::string& name);
    // Sends the replies a `hold` rule keeps back.
    void Release();
    void Control(const std::string& line);

    // Whether the line's CTS is on, for a fake serial device that mirrors it.
    bool CtsOn() const;

    // Whether `socket`, a TCP connection of this process to the simulator,
    // waits for nothing: the simulator has read every byte sent on it and
    // has nothing left to send there (no reply due, late, held or on its
    // way). A wait for an answer there would last for ever.
    bool AnswersNothingOn(int socket) const;
    // The simulator of this process that listens on the TCP port; nullptr
    // when none does.
    static const PrinterSim* Serving(int port);

    // The requests and replies so far, in order.
    std::vector<SimRequest> Requests() const;
    std::vector<SimReply> Replies() const;
    // The first strings of the log's other records of a kind ("ACCEPT_PAUSE").
    std::vector<std::string> LogRecords(const std::string& kind) const;

    // The waits (WaitUntil.h) end in a failure that says what was waited
    // for when the bound against a hang passes first.
    // Waits until at least `count` requests were received.
    ::testing::AssertionResult WaitForRequests(size_t count,
                                               std::chrono::milliseconds timeout = HangBound) const;

    // Waits until at least `requests` requests were received and no TCP
    // connection is left open: the program has ended its exchanges (it
    // closes its connection last), so it takes the user's input again.
    ::testing::AssertionResult WaitForExchangesEnded(size_t requests,
                                                     std::chrono::milliseconds timeout = HangBound) const;

    // Waits until `count` replies are held back by a `hold` rule.
    ::testing::AssertionResult WaitForHeld(size_t count, std::chrono::milliseconds timeout = HangBound) const;

    // The simulator's state as key=value pairs (value.DENSITY, labels,
    // current_label, font.0.name, user.0, access_level, ...).
    std::map<std::string, std::string> State() const;
    std::string StateValue(const std::string& key) const;

    // Waits until the state shows `value` for `key`.
    ::testing::AssertionResult WaitForState(const std::string& key, const std::string& value,
                                            std::chrono::milliseconds timeout = HangBound) const;

    // Stops the simulator (SIGTERM, then SIGKILL after a time-out); returns
    // its exit status, or -1 when it had to be killed. Called by the destructor.
    int Stop();

    static std::string ExecutablePath();

private:
    long ControlLinesTaken() const;

    std::string Folder;
    int ChildPid = -1;
    int Class = 1;
    int TcpPort = 0;
    int UdpPort = 0;
    std::string Pty;
    long ControlLinesSent = 0;
};

} // namespace testsupport
