#pragma once
// Misbehaviour on request: rules that spoil the replies to some commands or
// to whole connections, read from the command line and the control file.
//
// A rule is one line: [times=N] TARGET ACTION [ARGUMENT]
//   TARGET   "*" (every request), a command word ("READ_PRINTER_VERSION"), a
//            word prefix ending in "*" ("READ_*"), "connection" (the next TCP
//            connections: every request on them) or "discovery" (datagrams)
//   ACTION   noreply | late MS | cut BYTES | badcrc | garbage TEXT |
//            badlength | error [TEXT] | parser-error [TEXT] | reply TEXT |
//            close (at once, no reply) | hangup (close once the reply is out) |
//            trickle BYTES_PER_SECOND (the reply goes out at that rate)
//            hold (answer once the control line "release" comes)
//   TEXT     the rest of the line, with \r \n \t \e \\ and \xNN escapes
// Without times=N a rule holds until the rules are cleared.
#include "tools/printer-sim/Framing.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace printersim {

enum class TAction {
    NoReply,
    Late,
    Cut,
    BadCheckValue,
    Garbage,
    BadLength,
    Error,
    ParserError,
    Reply,
    Close,
    Hangup,
    Trickle,
    Hold,
};

struct TRule {
    std::string Target;
    TAction Action = TAction::NoReply;
    std::string Text;
    long Number = 0;
    long Times = -1; // -1: for ever
};

// The rule of a line, or nothing and the reason in `error`.
std::optional<TRule> ParseRule(std::string_view line, std::string& error);

// \r, \n, \t, \e (ESC), \\ and \xNN in a text.
std::string DecodeEscapes(std::string_view text);

// The first word of a request body, which rules are matched against.
std::string_view RequestWord(std::string_view body);

// What the rules that hit one request do to its reply.
struct TReplyPlan {
    bool Send = true;
    bool Close = false;  // close without a reply
    bool Hangup = false; // close once the reply is out
    bool Held = false;   // answer once released
    long DelayMs = 0;
    long TrickleBytesPerSecond = 0;  // 0: the reply goes out as fast as the line takes it
    std::optional<std::string> Body; // replaces the printer's reply body
    TReplyShape Shape;
};

TReplyPlan PlanReply(const std::vector<TRule>& rules);

class TMisbehaviour {
public:
    void Add(TRule rule) { Rules.push_back(std::move(rule)); }
    void Clear() { Rules.clear(); }
    bool Empty() const { return Rules.empty(); }

    // The rules that hit a request with this first word, a new connection or
    // a discovery datagram; each use counts against its times.
    std::vector<TRule> TakeForRequest(std::string_view word);
    std::vector<TRule> TakeForConnection();
    std::vector<TRule> TakeForDiscovery();

private:
    std::vector<TRule> Take(bool (*hits)(const TRule&, std::string_view), std::string_view word);

    std::vector<TRule> Rules;
};

} // namespace printersim
