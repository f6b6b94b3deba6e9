#pragma once
// A small SOCKS 4, 4A and 5 proxy on 127.0.0.1 for the tests, on a thread of
// its own. It serves one client at a time, writes down the bytes of each
// request, relays the session to the target it was asked for, and can be
// told to misbehave.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace nettest {

class SocksTestServer {
public:
    SocksTestServer();
    ~SocksTestServer();
    SocksTestServer(const SocksTestServer&) = delete;
    SocksTestServer& operator=(const SocksTestServer&) = delete;

    int Port = 0;

    // Behaviour, set before the client connects.
    std::string User; // SOCKS 5: demand user/password when not empty
    std::string Password;
    int Socks5Reply = 0; // the reply code (0 success)
    int Socks4Reply = 90;
    std::string BoundName;        // SOCKS 5: answer with this bound host name
    std::string AfterReply;       // bytes sent with the final reply, as if from the target
    bool Stall = false;           // never answer the greeting
    bool CloseDuringAuth = false; // hang up instead of answering the user/password

    // What the client sent: greeting, user/password request, connect request.
    std::string Greeting();
    std::string AuthRequest();
    std::string ConnectRequest();

private:
    void Run();
    void Serve(int client);
    void Record(std::string& field, const std::string& bytes);

    int Listener = -1;
    std::atomic<bool> Stopping{false};
    std::mutex Lock;
    std::string GreetingBytes, AuthBytes, ConnectBytes;
    std::thread Worker;
};

} // namespace nettest
