// 1 MB through the port component (rings, three threads, notifications)
// against plain write and read on the same pseudo-terminal pair.
#include "bench/support/BenchRatios.h"
#include "serial/SioComPort.h"

#include "platform/os/SerialPorts.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr size_t Megabyte = 1 << 20;

// Raw mode passes every byte through unchanged, with no echo and no line editing. Non-blocking
// makes a write into a full pseudo-terminal return at once instead of stalling the sender.
void Raw(int fd)
{
    termios t{};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Reads `count` bytes from the master side, on its own thread.
std::thread Drain(int fd, size_t count, size_t& got)
{
    // The thread writes `got` through a reference, so the caller must join it before reading the
    // count.
    return std::thread([fd, count, &got] {
        char buffer[65536];
        got = 0;
        while (got < count) {
            pollfd p{fd, POLLIN, 0};
            // A second with nothing to read, or a poll error, ends the drain early, so lost bytes
            // leave `got` short instead of hanging the run.
            if (poll(&p, 1, 1000) <= 0)
                break;
            ssize_t n = read(fd, buffer, sizeof buffer);
            if (n > 0)
                got += size_t(n);
        }
    });
}

void PlainWriteRead(benchmark::State& state)
{
    int master, slave;
    openpty(&master, &slave, nullptr, nullptr, nullptr);
    Raw(master);
    Raw(slave);
    const std::string data(Megabyte, 'p');
    for (auto _ : state) {
        size_t got = 0;
        std::thread reader = Drain(master, data.size(), got);
        size_t sent = 0;
        while (sent < data.size()) {
            // Writes go in blocks of at most 16 KB. When the non-blocking slave is full, write
            // fails and the loop waits up to 10 ms for room.
            ssize_t n = write(slave, data.data() + sent, std::min<size_t>(16384, data.size() - sent));
            if (n > 0) {
                sent += size_t(n);
            } else {
                pollfd p{slave, POLLOUT, 0};
                poll(&p, 1, 10);
            }
        }
        reader.join();
        if (got != data.size())
            state.SkipWithError("bytes lost");
    }
    close(master);
    close(slave);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Megabyte));
}
BENCHMARK(PlainWriteRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void PortComponent(benchmark::State& state)
{
    // Kept static, so the application object is made only once however often the benchmark
    // function runs; Qt allows one per process.
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    int master, slave;
    char path[256];
    // Only the slave's path is kept. The port opens that device itself through the COM9 mapping
    // set below.
    openpty(&master, &slave, path, nullptr, nullptr);
    Raw(master);
    close(slave);
    SetCommPortDevicePath("COM9", path);
    TSioComPort port(nullptr);
    port.SetComNumber(9);
    port.SetOutSize(60000);
    port.SetBaud(115200);
    port.SetOpen(true);
    const std::string data(Megabyte, 'c');
    for (auto _ : state) {
        size_t got = 0;
        std::thread reader = Drain(master, data.size(), got);
        size_t sent = 0;
        while (sent < data.size()) {
            // Only as much is queued as the out ring has free; when it is full, the loop sleeps
            // briefly for the port to empty it.
            size_t room = size_t(port.GetOutBuffFree());
            size_t n = std::min({room, data.size() - sent, size_t(16384)});
            if (n > 0) {
                // The narrowing cast holds because n is at most 16384.
                port.PutBlock(data.data() + sent, uint16_t(n));
                sent += n;
            } else {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
        reader.join();
        if (got != data.size())
            state.SkipWithError("bytes lost");
    }
    port.SetOpen(false);
    close(master);
    SetCommPortDevicePath("COM9", "");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Megabyte));
}
BENCHMARK(PortComponent)->Unit(benchmark::kMillisecond)->UseRealTime();

// The ratio puts the component's time over the plain pair's time.
const int Ratios =
    AddBenchRatio("1 MB through the port component / plain write and read", "PortComponent", "PlainWriteRead",
                  "a floor: the same pseudo-terminal pair without the component");

} // namespace
