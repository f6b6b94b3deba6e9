/*
 * Runs a scripted SMTP server on the loopback: the constructor opens a listening socket through
 * ListenOnLoopback and starts a worker thread whose lambda hands each client descriptor to Serve.
 * Serve reads CR LF lines and records each one under Lock in Received, and also in Body when it
 * falls between an accepted DATA and the final dot. It answers each line by the first rule whose
 * prefix matches, or by the defaults when none does. The Stopping flag, set by the destructor,
 * ends every poll loop within about 50 ms so the join can return, and the listener is closed only
 * after the worker is gone.
 */
#include "tests/net/ScriptedSmtpPeer.h"

#include "tests/net/LoopbackPeer.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nettest {

namespace {

// Loops until every byte is sent; MSG_NOSIGNAL turns a write to a closed client into an error
// return instead of SIGPIPE, and a zero or negative count gives false.
bool Write(int fd, const std::string& data)
{
    size_t sent = 0;
    while (sent < data.size()) {
        ssize_t count = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (count <= 0)
            return false;
        sent += size_t(count);
    }
    return true;
}

// Waits until the client can take more bytes, the client is gone (false) or
// the peer stops (false).
bool WaitWritable(int fd, const std::atomic<bool>& stopping)
{
    // 50 ms poll slices keep the loop checking Stopping while the client is not reading.
    while (!stopping) {
        pollfd watched{fd, POLLOUT, 0};
        if (::poll(&watched, 1, 50) > 0)
            return !(watched.revents & (POLLERR | POLLHUP));
    }
    return false;
}

} // namespace

ScriptedSmtpPeer::ScriptedSmtpPeer(std::vector<TRule> rules, std::string banner)
    : Rules(std::move(rules)), Banner(std::move(banner))
{
    Listener = ListenOnLoopback(Port);
    Worker = std::thread([this] { Run(); });
}

ScriptedSmtpPeer::~ScriptedSmtpPeer()
{
    // Stopping is set before the join, so the worker's loops end and the join returns.
    Stopping = true;
    Worker.join();
    ::close(Listener);
}

std::vector<std::string> ScriptedSmtpPeer::Lines()
{
    std::lock_guard<std::mutex> guard(Lock);
    return Received;
}

std::vector<std::string> ScriptedSmtpPeer::BodyLines()
{
    std::lock_guard<std::mutex> guard(Lock);
    return Body;
}

// The first matching rule wins, compared without regard to case; a rule with an empty prefix
// matches every line.
const ScriptedSmtpPeer::TRule* ScriptedSmtpPeer::Find(const std::string& line) const
{
    for (const TRule& rule : Rules)
        if (strncasecmp(line.c_str(), rule.Prefix.c_str(), rule.Prefix.size()) == 0)
            return &rule;
    return nullptr;
}

void ScriptedSmtpPeer::Run()
{
    ServeOneAtATime(Listener, Stopping, [this](int client) { Serve(client); });
}

void ScriptedSmtpPeer::Serve(int client)
{
    // The pseudo-command BANNER lets a rule hold back the greeting; it is matched through Find in
    // the same way as a client line.
    const TRule* bannerRule = Find("BANNER");
    if (bannerRule && bannerRule->Action == Silent) {
        // Say nothing at all until the test ends.
        while (!Stopping) {
            pollfd watched{client, POLLIN, 0};
            ::poll(&watched, 1, 50);
        }
        return;
    }
    Write(client, Banner);
    // pending keeps a partial line across reads until its CR LF arrives.
    std::string pending;
    bool inData = false;
    char buffer[4096];
    while (!Stopping) {
        pollfd watched{client, POLLIN, 0};
        if (::poll(&watched, 1, 50) <= 0)
            continue;
        ssize_t count = ::recv(client, buffer, sizeof buffer, 0);
        if (count <= 0)
            return;
        pending.append(buffer, size_t(count));
        size_t end;
        // For example, pending "HELO x\r\nMA" yields the line "HELO x" and keeps "MA" for the next
        // read.
        while ((end = pending.find("\r\n")) != std::string::npos) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 2);
            {
                std::lock_guard<std::mutex> guard(Lock);
                Received.push_back(line);
                // The terminating dot is recorded in Received but never in Body.
                if (inData && line != ".")
                    Body.push_back(line);
            }
            if (inData) {
                // A HangUp rule may close in the middle of the message.
                const TRule* cut = Find(line);
                if (cut && cut->Action == HangUp)
                    return;
                if (line != ".")
                    continue;
                inData = false;
            }
            const TRule* rule = Find(line);
            std::string reply;
            TAction action = SendReply;
            if (rule) {
                reply = rule->Reply;
                action = rule->Action;
                // Trickle spends its delay on each byte instead of once before the reply.
                if (rule->DelayMs && action != Trickle)
                    std::this_thread::sleep_for(std::chrono::milliseconds(rule->DelayMs));
            } else if (strncasecmp(line.c_str(), "DATA", 4) == 0) {
                reply = "354 go ahead\r\n";
            } else if (strncasecmp(line.c_str(), "QUIT", 4) == 0) {
                Write(client, "221 bye\r\n");
                return;
            } else {
                reply = "250 ok\r\n";
            }
            switch (action) {
            case SendReply:
                Write(client, reply);
                // Body mode starts only after a 354 reply to DATA; a rule that answers DATA with
                // an error keeps the peer in command mode.
                if (strncasecmp(line.c_str(), "DATA", 4) == 0 && reply.rfind("354", 0) == 0)
                    inData = true;
                break;
            case Silent:
                break;
            case HangUp:
                return;
            case Flood:
                Write(client, std::string(10000, 'x'));
                break;
            case EndlessLines:
                // Writes until the client stops taking bytes or the peer stops; Sent adds up the
                // bytes for SentBytes.
                for (long n = 0; WaitWritable(client, Stopping); ++n) {
                    const std::string more = "250-AUTH X" + std::to_string(n) + "\r\n";
                    if (!Write(client, more))
                        return;
                    Sent += long(more.size());
                }
                return;
            case Trickle:
                for (char byte : reply) {
                    // Waits DelayMs in 10 ms steps before each byte, checking Stopping between the
                    // steps.
                    for (int waited = 0; waited < rule->DelayMs && !Stopping; waited += 10)
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    if (Stopping || !Write(client, std::string(1, byte)))
                        return;
                    ++Sent;
                }
                break;
            }
        }
    }
}

} // namespace nettest
