// The simulator keeps its memory and its time bounded against an unkind
// program: bytes that never start a frame, requests whose replies are never
// read, more connections than it has descriptors for.
#include "tests/printer-sim/LineClient.h"
#include "tests/support/PrinterSim.h"

#include "tools/printer-sim/Framing.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using namespace printersim;
using namespace simtest;
using namespace std::string_literals;
using testsupport::PrinterSim;
using testsupport::PrinterSimOptions;

namespace {

using Clock = std::chrono::steady_clock;

// The most memory the process has held at once, in KiB (VmHWM).
long PeakMemoryKb(int pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

int OpenDescriptors(int pid)
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

// A simulator built with AddressSanitizer (as in the sanitizer build of the
// tests) holds freed memory back for a while, which would count as memory in
// use: simulators started while this lives keep none back.
class TNoQuarantine {
public:
    TNoQuarantine()
    {
        const char* old = getenv("ASAN_OPTIONS");
        Had = old != nullptr;
        Old = Had ? old : "";
        setenv("ASAN_OPTIONS", ((Had ? Old + ":" : "") + "quarantine_size_mb=0").c_str(), 1);
    }
    ~TNoQuarantine()
    {
        if (Had)
            setenv("ASAN_OPTIONS", Old.c_str(), 1);
        else
            unsetenv("ASAN_OPTIONS");
    }
    TNoQuarantine(const TNoQuarantine&) = delete;
    TNoQuarantine& operator=(const TNoQuarantine&) = delete;

private:
    bool Had = false;
    std::string Old;
};

// Waits until the simulator has taken no request for `quiet`; the count.
long RequestsWhenQuiet(const PrinterSim& sim, std::chrono::milliseconds quiet = 500ms)
{
    long last = -1;
    auto stable = Clock::now();
    testsupport::WaitUntil(
        [&] {
            const long now = std::atol(sim.StateValue("requests").c_str());
            if (now != last) {
                last = now;
                stable = Clock::now();
            }
            return Clock::now() - stable >= quiet;
        },
        "the simulator's count of requests still for a while");
    return last;
}

TEST(RequestReader, KeepsOnlyAFewKilobytesWhileHuntingForAFrame)
{
    TRequestReader reader(1);
    const std::string junk(1 << 20, 'x');
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(reader.Feed(junk).empty());
    auto requests = reader.Feed(Class1Frame("READ_DENSITY"));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Status, TRequestStatus::Ok);
    EXPECT_EQ(requests[0].Body, "READ_DENSITY");
    // The last of the garbage is kept with the request, and no more.
    EXPECT_LE(requests[0].Raw.size(), 2 * TRequestReader::HuntKeep + Class1Frame("READ_DENSITY").size());
    EXPECT_EQ(requests[0].Raw.substr(requests[0].Raw.size() - 26), Class1Frame("READ_DENSITY"));
}

TEST(RequestReader, CutsAnUnframedFloodIntoBoundedRequests)
{
    TRequestReader reader(2);
    std::vector<TRequest> requests;
    const std::string flood(1 << 20, 'f');
    for (size_t sent = 0; sent < TRequestReader::MaxUnframed + (3 << 20); sent += flood.size())
        for (TRequest& request : reader.Feed(flood))
            requests.push_back(std::move(request));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Body.size(), TRequestReader::MaxUnframed);
    auto rest = reader.Flush();
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->Body.size(), (size_t(10) << 20) + (3 << 20) - TRequestReader::MaxUnframed);
}

TEST(SimulatorBounds, AFloodOfGarbageCostsNoMemory)
{
    TNoQuarantine noQuarantine;
    PrinterSim sim(PrinterSimOptions::ForClass(0));
    const long before = PeakMemoryKb(sim.Pid());
    LineClient line = LineClient::Tcp(sim.Port());
    const std::string junk(1 << 20, 'j');
    for (int i = 0; i < 128; ++i)
        line.Write(junk);
    // The printer still answers on the same connection once a frame comes.
    line.Write(Class0Frame("READ_DENSITY"));
    EXPECT_EQ(line.ReadReply(0), "~1000017READ_DENSITY=50\r\n");
    EXPECT_LT(PeakMemoryKb(sim.Pid()) - before, 16 * 1024) << "after 128 MiB of garbage";
}

// A program that sends request after request and reads none of the replies
// is no longer read from once the replies waiting for it pass a limit; when
// it reads them, the rest of its requests are answered in turn.
TEST(SimulatorBounds, StopsReadingAConnectionWhoseRepliesAreNotRead)
{
    const std::string big(100000, 'v');
    TNoQuarantine noQuarantine;
    PrinterSim sim(PrinterSimOptions::ForClass(0).WithArguments({"--set", "PRINTER_VERSION=" + big}));
    const long before = PeakMemoryKb(sim.Pid());
    LineClient line = LineClient::Tcp(sim.Port());
    // Little room on the program's side, so that the replies wait in the printer.
    int room = 65536;
    setsockopt(line.Fd(), SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
    const int count = 300;
    std::string requests;
    for (int i = 0; i < count; ++i)
        requests += Class0Frame("READ_PRINTER_VERSION");
    line.Write(requests);
    const long handled = RequestsWhenQuiet(sim);
    EXPECT_LT(handled, count / 2);
    EXPECT_LT(PeakMemoryKb(sim.Pid()) - before, 16 * 1024);

    const std::string reply = Class0Frame("READ_PRINTER_VERSION=" + big + "\r\n");
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(line.Read(reply.size()), reply) << "reply " << i;
    EXPECT_EQ(sim.StateValue("requests"), std::to_string(count));
}

// Out of descriptors, the simulator waits for one to come free instead of
// being woken for the waiting connections again and again.
TEST(SimulatorBounds, PausesAcceptingWhenOutOfDescriptors)
{
    PrinterSim sim(PrinterSimOptions::ForClass(2));
    const int pid = sim.Pid();
    rlimit limit{rlim_t(OpenDescriptors(pid) + 3), 0};
    rlimit old{};
    ASSERT_EQ(prlimit(pid, RLIMIT_NOFILE, nullptr, &old), 0);
    limit.rlim_max = old.rlim_max;
    ASSERT_EQ(prlimit(pid, RLIMIT_NOFILE, &limit, nullptr), 0);

    std::deque<LineClient> clients;
    for (int i = 0; i < 10; ++i)
        clients.push_back(LineClient::Tcp(sim.Port()));
    // An accept refused for want of a descriptor pauses accepting for 100 ms
    // of the simulator's clock: it is not tried again at once, again and
    // again, while the connections wait. However slow the machine, no pause
    // begins before the one before has ended.
    std::vector<std::string> pauses;
    ASSERT_TRUE(testsupport::WaitUntil([&] { return (pauses = sim.LogRecords("ACCEPT_PAUSE")).size() >= 3; },
                                       "three pauses of accepting"));
    for (size_t i = 1; i < pauses.size(); ++i)
        EXPECT_GE(std::atoll(pauses[i].c_str()) - std::atoll(pauses[i - 1].c_str()), 100) << "pause " << i;

    // Once connections go, the waiting ones are taken and answered.
    for (int i = 0; i < 5; ++i)
        clients.pop_front();
    for (LineClient& client : clients) {
        client.Write("READ_DENSITY\r\n");
        EXPECT_EQ(client.ReadReply(2), "READ_DENSITY=50\r\n");
        client.Close();
    }
}

} // namespace
