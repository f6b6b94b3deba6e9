// The network monitor's poll cycle of 32 printers, at the first poll (an
// empty log) and at the hundredth (the log of 99 cycles before it), against
// a plain socket client making the same 32 exchanges with the same printer
// simulator: connect, one framed poll batch, the whole reply, close. Times
// are the CPU time of every thread of the process, both sides alike: what the
// user pays, the window system's and Qt's own threads included (the
// monitor's pause of 50 ms per exchange costs none; the simulator, another
// process, counts for neither). After timing, each side's replies are checked
// equal.
#include "admin/FormNetwork.h"
#include "admin/FrameNetworkPrinter.h"
#include "admin/NetworkMonitor.h"
#include "admin/PrinterCommands.h"
#include "bench/support/BenchRatios.h"
#include "link/Favourites.h"
#include "link/PrinterFraming.h"
#include "link/PrinterLink.h"
#include "platform/gui/forms/Application.h"
#include "platform/gui/stdctrls/Edit.h"
#include "platform/gui/windows/WindowObject.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/ShownText.h"
#include "tests/support/EventPump.h"
#include "tests/support/PrinterSim.h"
#include "tests/support/TempHome.h"
#include "widgets/controls/UniEdit.h"
#include "widgets/controls/UniTabControl.h"

#include <benchmark/benchmark.h>

#include <QWidget>
#include <QWindow>

#include <arpa/inet.h>
#include <memory>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace {

using testsupport::PrinterSim;
using testsupport::PrinterSimOptions;

constexpr int Printers = MaxPrinterTiles;

PrinterSim& Simulator()
{
    static PrinterSim sim(PrinterSimOptions::ForClass(1));
    return sim;
}

WideString PrinterName(int i)
{
    return u"P" + AnsiToWide(std::to_string(i));
}

// The monitor with 32 tiles, each watching a favourite on the simulator.
class TMonitorBench {
public:
    TMonitorBench()
    {
        Application->Initialize();
        InstallPrinterCommands(nullptr, nullptr, nullptr);
        for (int i = 0; i < Printers; ++i)
            FavouriteList.SetFavourite(TFavouriteList::None, PrinterName(i), "Zelt 64e", "127.0.0.1",
                                       std::to_string(Simulator().Port()), "5");
        Monitor = new TFormNetwork(nullptr);
        FormNetwork = Monitor;
        Monitor->Show();
        for (int i = 0; i < Printers; ++i)
            Monitor->AddPrinterTile(4 + (i % 8) * 132, 4 + (i / 8) * 143, PrinterName(i));
        // On the screen, as it is when the user presses Start.
        testsupport::PumpUntil([this] {
            const QWidget* window = WidgetOf(Monitor->Handle());
            return window && window->windowHandle() && window->windowHandle()->isExposed();
        });
    }
    ~TMonitorBench()
    {
        delete Monitor;
        FormNetwork = nullptr;
    }
    // One cycle, as Start runs it.
    void Cycle()
    {
        Monitor->ToolButtonConnectClick(Monitor);
        Monitor->ToolButtonDisconnectClick(Monitor);
    }
    // The log after `cycles` polls: each printer's reply line and the
    // monitor's own lines, as many as the cycles wrote.
    void LogAfter(int cycles, const AnsiString& reply)
    {
        for (int cycle = 0; cycle < cycles; ++cycle) {
            Monitor->AddLogLine(MonitorLogLine(Now(), u"Monitor Started"));
            for (int i = 0; i < Printers; ++i)
                Monitor->AddLogLine(PollReplyLogLine(Now(), PrinterName(i), reply));
            Monitor->AddLogLine(MonitorLogLine(Now(), u"Monitor Stopped"));
        }
        // Each of those cycles ended with its lines on the page.
        Monitor->ShowWaitingLogLines();
    }
    std::string Log() const
    {
        Monitor->ShowWaitingLogLines();
        return WideToAnsi(Monitor->_Memo1->GetLines()->Text());
    }

    testsupport::TempHome Home;
    TFormNetwork* Monitor = nullptr;
};

// A blocking client of the simulator for one class 1 exchange.
std::string PlainExchange(const std::string& frame)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(Simulator().Port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket);
        throw std::runtime_error("cannot connect to the simulator");
    }
    for (size_t sent = 0; sent < frame.size();) {
        const ssize_t n = ::send(socket, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += size_t(n);
    }
    // "^", four header bytes, seven length digits, the body, two check bytes.
    std::string reply;
    size_t need = 12;
    while (reply.size() < need) {
        char buffer[4096];
        const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        reply.append(buffer, size_t(n));
        if (reply.size() >= 12 && need == 12)
            need = 12 + std::stoul(reply.substr(5, 7)) + 2;
    }
    ::close(socket);
    return reply.size() == need ? reply.substr(12, need - 14) : std::string();
}

std::vector<std::string> PlainCycle()
{
    static const std::string body = NetworkPollBatch;
    static const std::string frame = FrameHeader(1, body) + body + FrameTrailer(1, body);
    std::vector<std::string> replies;
    for (int i = 0; i < Printers; ++i)
        replies.push_back(PlainExchange(frame));
    return replies;
}

// After the timing: every printer's last reply line in the monitor's log is
// the plain client's reply, as the log shows a printer's text.
bool SameReplies(const TMonitorBench& bench, const std::vector<std::string>& plain)
{
    const std::string log = bench.Log();
    for (int i = 0; i < Printers; ++i) {
        if (plain[size_t(i)].empty())
            return false;
        // The page's lines end in CR LF.
        std::string shown;
        for (const char c : WideToAnsi(ShownText(plain[size_t(i)], TShownLines::Kept)))
            shown += c == '\n' ? std::string("\r\n") : std::string(1, c);
        if (log.find("[" + UTF8Encode(PrinterName(i)) + "] - (" + shown + ")") == std::string::npos)
            return false;
    }
    return true;
}

// Which page the user looks at while the monitor polls.
enum class TPageShown { Printers, Log };

void MonitorCycle(benchmark::State& state, int earlierCycles, TPageShown shown = TPageShown::Printers)
{
    TMonitorBench bench;
    if (shown == TPageShown::Log) {
        bench.Monitor->PageControlNetwork->SetActivePage(bench.Monitor->_TabSheet2);
        testsupport::PumpUntil([&] { return WidgetOf(bench.Monitor->_Memo1->Handle())->isVisible(); });
    }
    const std::vector<std::string> plain = PlainCycle();
    bench.LogAfter(earlierCycles, plain.empty() ? std::string() : plain[0]);
    for (auto _ : state)
        bench.Cycle();
    if (!SameReplies(bench, plain))
        state.SkipWithError("the monitor's replies differ from the plain client's");
}

void BM_MonitorCycleFirstPoll(benchmark::State& state)
{
    MonitorCycle(state, 0);
}
BENCHMARK(BM_MonitorCycleFirstPoll)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(3);

void BM_MonitorCycleHundredthPoll(benchmark::State& state)
{
    MonitorCycle(state, 99);
}
BENCHMARK(BM_MonitorCycleHundredthPoll)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(3);

// The user watches the log page fill: the lines go onto the page a few times a
// second as they come.
void BM_MonitorCycleHundredthPollLogShown(benchmark::State& state)
{
    MonitorCycle(state, 99, TPageShown::Log);
}
BENCHMARK(BM_MonitorCycleHundredthPollLogShown)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(3);

void BM_PlainClient32Exchanges(benchmark::State& state)
{
    std::vector<std::string> replies;
    for (auto _ : state)
        benchmark::DoNotOptimize(replies = PlainCycle());
    for (const std::string& reply : replies)
        if (reply.find("READ_PRINTER_TYPE=") == std::string::npos)
            state.SkipWithError("the plain client got no poll reply");
}
BENCHMARK(BM_PlainClient32Exchanges)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

const int Ratios = [] {
    AddBenchRatio("monitor cycle of 32 printers, first poll / plain socket client",
                  "BM_MonitorCycleFirstPoll", "BM_PlainClient32Exchanges", "at least 0.05 (within 20 times)");
    AddBenchRatio("monitor cycle of 32 printers, 100th poll / plain socket client",
                  "BM_MonitorCycleHundredthPoll", "BM_PlainClient32Exchanges",
                  "at least 0.05, and as the first poll's");
    AddBenchRatio("monitor cycle of 32 printers, 100th poll, log page shown / plain socket client",
                  "BM_MonitorCycleHundredthPollLogShown", "BM_PlainClient32Exchanges",
                  "at least 0.05 (within 20 times)");
    return 0;
}();

} // namespace
