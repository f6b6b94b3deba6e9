// The printer link's throughput and latency, each against a baseline in the
// same run:
//  - a 300 KB label over TCP to the printer simulator, against a raw blocking
//    send and receive of the same frame;
//  - a short exchange (open, send, reply, close), against a bare TCP connect
//    and round trip of the same bytes;
//  - 100 KB over a pseudo-terminal one byte per write (as the link writes),
//    against one write of the whole buffer;
//  - a printer that reads the request and never answers: how long the link
//    takes to give up, against a bare wait of the same time-out for a reply
//    on a socket (both end with nothing).
// Every link exchange includes the link's fixed 50 ms pause between sending
// and reading, so its figures are dominated by it for short transfers.
#include "bench/support/BenchRatios.h"
#include "link/KeywordCrc.h"
#include "link/PrinterFraming.h"
#include "link/PrinterLink.h"
#include "link/PrinterSelection.h"
#include "platform/os/SerialDevice.h"
#include "platform/os/SerialPorts.h"
#include "tests/support/HostilePeer.h"
#include "tests/support/PrinterSim.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <atomic>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace {

using testsupport::PrinterSim;
using testsupport::PrinterSimOptions;

const std::string Version = "READ_PRINTER_VERSION";

// One class 1 simulator on TCP for the whole run.
PrinterSim& Simulator()
{
    static PrinterSim sim(PrinterSimOptions::ForClass(1));
    return sim;
}

std::string Label(size_t size)
{
    std::string label = "LABEL_TITLE Bench\r\nLABEL_DESCRIPTION ";
    label += std::string(size - label.size() - 2, 'd') + "\r\n";
    return label;
}

// A link to the simulator over TCP.
struct TcpLink {
    TcpLink()
    {
        PrinterModelClass = 1;
        CurrentFavourite = u"Bench";
        Settings.Using = 1;
        Settings.Address = "127.0.0.1";
        Settings.Port = std::to_string(Simulator().Port());
        Link.Controls = &Settings;
    }
    TLinkSettings Settings;
    TPrinterLink Link;
};

// A blocking TCP client of the simulator that sends one class 1 frame and
// reads the whole reply frame.
class RawClient {
public:
    explicit RawClient(int port = Simulator().Port())
    {
        Socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(Socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("cannot connect to the printer");
    }
    ~RawClient() { ::close(Socket); }

    void SendAll(const std::string& bytes)
    {
        for (size_t sent = 0; sent < bytes.size();) {
            ssize_t n = ::send(Socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                throw std::runtime_error("send failed");
            sent += size_t(n);
        }
    }

    // Whether nothing came within `ms`.
    bool NothingWithin(int ms)
    {
        pollfd reply{Socket, POLLIN, 0};
        return ::poll(&reply, 1, ms) == 0;
    }

    // "^", four header bytes, seven length digits, the body, two check bytes.
    std::string ReadReply()
    {
        std::string frame;
        size_t need = 12;
        while (frame.size() < need) {
            char buffer[4096];
            ssize_t n = ::recv(Socket, buffer, sizeof buffer, 0);
            if (n <= 0)
                throw std::runtime_error("receive failed");
            frame.append(buffer, size_t(n));
            if (frame.size() >= 12 && need == 12)
                need = 12 + std::stoul(frame.substr(5, 7)) + 2;
        }
        return frame;
    }

private:
    int Socket = -1;
};

std::string Frame(const std::string& body)
{
    return FrameHeader(1, body) + body + FrameTrailer(1, body);
}

void BM_LinkLabel300KOverTcp(benchmark::State& state)
{
    TcpLink link;
    const std::string label = Label(300 * 1024);
    for (auto _ : state) {
        AnsiString reply;
        if (!link.Link.SendIgnoreErrorReply(label, reply))
            state.SkipWithError("the link exchange failed");
        benchmark::DoNotOptimize(reply);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(label.size()));
}
BENCHMARK(BM_LinkLabel300KOverTcp)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawLabel300KOverTcp(benchmark::State& state)
{
    const std::string frame = Frame(Label(300 * 1024));
    for (auto _ : state) {
        RawClient client;
        client.SendAll(frame);
        benchmark::DoNotOptimize(client.ReadReply());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(frame.size()));
}
BENCHMARK(BM_RawLabel300KOverTcp)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LinkShortExchangeOverTcp(benchmark::State& state)
{
    TcpLink link;
    for (auto _ : state) {
        AnsiString reply;
        if (!link.Link.SendAndLookForReply(Version, reply))
            state.SkipWithError("the link exchange failed");
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(BM_LinkShortExchangeOverTcp)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareConnectAndRoundTrip(benchmark::State& state)
{
    const std::string frame = Frame(Version);
    for (auto _ : state) {
        RawClient client;
        client.SendAll(frame);
        benchmark::DoNotOptimize(client.ReadReply());
    }
}
BENCHMARK(BM_BareConnectAndRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

// A pseudo-terminal whose master side is read as fast as bytes come.
class DrainedPty {
public:
    DrainedPty()
    {
        Master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ::grantpt(Master);
        ::unlockpt(Master);
        Path = ::ptsname(Master);
        Reader = std::thread([this] {
            char buffer[65536];
            while (!Stop) {
                pollfd p{Master, POLLIN, 0};
                if (::poll(&p, 1, 20) > 0 && ::read(Master, buffer, sizeof buffer) > 0)
                    continue;
            }
        });
    }
    ~DrainedPty()
    {
        Stop = true;
        Reader.join();
        ::close(Master);
    }
    std::string Path;

private:
    int Master = -1;
    std::atomic<bool> Stop{false};
    std::thread Reader;
};

void BM_Link100KOverPtyByteByByte(benchmark::State& state)
{
    DrainedPty pty;
    SetCommPortDevicePath("COM1", pty.Path);
    PrinterModelClass = 2;
    CurrentFavourite = u"Bench";
    TLinkSettings settings;
    TPrinterLink link;
    link.Controls = &settings;
    const std::string body(100 * 1024, 'p');
    for (auto _ : state) {
        AnsiString reply;
        link.SendNoReply(body, reply);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(body.size()));
    SetCommPortDevicePath("COM1", "");
}
BENCHMARK(BM_Link100KOverPtyByteByByte)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OneWriteOf100KOverPty(benchmark::State& state)
{
    DrainedPty pty;
    const std::string body(100 * 1024, 'p');
    for (auto _ : state) {
        DWORD error = 0;
        std::unique_ptr<TSerialDevice> device = OpenTermiosDevice(pty.Path, error);
        if (!device) {
            state.SkipWithError("cannot open the pseudo-terminal");
            break;
        }
        for (size_t written = 0; written < body.size();) {
            long n = device->Write(body.data() + written, body.size() - written, error);
            if (n < 0)
                break;
            if (n == 0) {
                pollfd room{device->Descriptor(), POLLOUT, 0};
                ::poll(&room, 1, 1000);
            }
            written += size_t(n);
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(body.size()));
}
BENCHMARK(BM_OneWriteOf100KOverPty)->Unit(benchmark::kMillisecond)->UseRealTime();

// The silent printer: reads the request, then holds its line without a word.
constexpr int SilentTimeout = 300;

testsupport::HostilePeer& SilentPrinter()
{
    static testsupport::HostilePeer peer(testsupport::HostilePeer::Tcp,
                                         testsupport::PeerScript().ReceiveUntil(Version),
                                         std::chrono::hours(1));
    return peer;
}

void BM_LinkGivesUpOnASilentPrinter(benchmark::State& state)
{
    TcpLink link;
    link.Settings.Port = std::to_string(SilentPrinter().Port());
    link.Link.NetworkTimeout = SilentTimeout;
    for (auto _ : state) {
        AnsiString reply;
        if (link.Link.SendAndLookForReply(Version, reply) || !reply.empty())
            state.SkipWithError("the silent printer answered");
    }
}
BENCHMARK(BM_LinkGivesUpOnASilentPrinter)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareWaitOfTheSameTimeOut(benchmark::State& state)
{
    const std::string frame = Frame(Version);
    for (auto _ : state) {
        RawClient client(SilentPrinter().Port());
        client.SendAll(frame);
        if (!client.NothingWithin(SilentTimeout))
            state.SkipWithError("the silent printer answered");
    }
}
BENCHMARK(BM_BareWaitOfTheSameTimeOut)->Unit(benchmark::kMillisecond)->UseRealTime();

const int Ratios = [] {
    AddBenchRatio("300 KB label over TCP through the link / raw send and receive", "BM_LinkLabel300KOverTcp",
                  "BM_RawLabel300KOverTcp", "a floor; the link pauses 50 ms between sending and reading");
    AddBenchRatio("short exchange through the link / bare connect and round trip",
                  "BM_LinkShortExchangeOverTcp", "BM_BareConnectAndRoundTrip",
                  "a floor; bound by the link's fixed 50 ms pause");
    AddBenchRatio("100 KB over a pseudo-terminal byte by byte / one write", "BM_Link100KOverPtyByteByByte",
                  "BM_OneWriteOf100KOverPty",
                  "a floor: the link writes a byte at a time as the printers need");
    AddBenchRatio("a silent printer: the link gives up / a bare wait of the same time-out",
                  "BM_LinkGivesUpOnASilentPrinter", "BM_BareWaitOfTheSameTimeOut",
                  "near 1: the link ends at its time-out, plus its 50 ms pause and the connection");
    return 0;
}();

} // namespace
