#pragma once
// An SMTP peer that follows a script, for the cases a real server does not
// play: multi-line and garbled replies, slow or missing replies, endless
// lines, hanging up mid-request. It serves one client on 127.0.0.1 from a
// thread of its own and writes down every line the client sends.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

class ScriptedSmtpPeer {
public:
    // SendReply: the reply, at once or after DelayMs. Silent: nothing.
    // HangUp: closes. Flood: 10,000 bytes without a line end. EndlessLines:
    // continuation lines ("250-AUTH X<n>") until the client goes. Trickle:
    // the reply one byte every DelayMs.
    enum TAction { SendReply, Silent, HangUp, Flood, EndlessLines, Trickle };
    struct TRule {
        std::string Prefix; // the command it answers (case-insensitive)
        std::string Reply;  // may hold several CR LF lines
        TAction Action = SendReply;
        int DelayMs = 0;
    };

    // Rules are tried in order before the defaults (250 for most, 354 for
    // DATA, 221 and a hang-up for QUIT).
    explicit ScriptedSmtpPeer(std::vector<TRule> Rules, std::string Banner = "220 scripted ESMTP\r\n");
    ~ScriptedSmtpPeer();
    ScriptedSmtpPeer(const ScriptedSmtpPeer&) = delete;
    ScriptedSmtpPeer& operator=(const ScriptedSmtpPeer&) = delete;

    int Port = 0;
    std::vector<std::string> Lines();
    // The lines between DATA's 354 and the final ".".
    std::vector<std::string> BodyLines();
    // Bytes sent by EndlessLines and Trickle so far.
    long SentBytes() const { return Sent; }

private:
    void Run();
    void Serve(int client);
    const TRule* Find(const std::string& line) const;

    std::vector<TRule> Rules;
    std::string Banner;
    int Listener = -1;
    std::atomic<bool> Stopping{false};
    std::atomic<long> Sent{0};
    std::mutex Lock;
    std::vector<std::string> Received;
    std::vector<std::string> Body;
    std::thread Worker;
};

} // namespace nettest
