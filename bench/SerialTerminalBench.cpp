// VT100 parsing and emulation over a recorded terminal session, against
// libvterm's parser and screen on the same bytes.
#include "serial/terminal/SioVT100Emulator.h"
#include "serial/terminal/SioVT100Parser.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

extern "C" {
#include <vterm.h>
}

namespace {

const std::string& Transcript()
{
    static const std::string bytes = [] {
        std::ifstream in(std::string(VARNIMO_SOURCE_DIR) + "/bench/fixtures/terminal-transcript.bin",
                         std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

void SioParser(benchmark::State& state)
{
    const std::string& bytes = Transcript();
    TSioVT100Parser parser;
    int64_t commands = 0;
    for (auto _ : state) {
        for (char c : bytes)
            commands += parser.ProcessChar(c) == pctComplete;
        benchmark::DoNotOptimize(commands);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(SioParser);

int OnText(const char*, size_t len, void* user)
{
    *static_cast<int64_t*>(user) += int64_t(len);
    return 1;
}
int OnControl(unsigned char, void* user)
{
    ++*static_cast<int64_t*>(user);
    return 1;
}
int OnEscape(const char*, size_t, void* user)
{
    ++*static_cast<int64_t*>(user);
    return 1;
}
int OnCsi(const char*, const long[], int, const char*, char, void* user)
{
    ++*static_cast<int64_t*>(user);
    return 1;
}

// The baseline: libvterm's parser layer alone, with callbacks that only count.
void LibvtermParser(benchmark::State& state)
{
    const std::string& bytes = Transcript();
    VTerm* vt = vterm_new(24, 80);
    vterm_set_utf8(vt, 0);
    VTermParserCallbacks callbacks{};
    callbacks.text = OnText;
    callbacks.control = OnControl;
    callbacks.escape = OnEscape;
    callbacks.csi = OnCsi;
    int64_t events = 0;
    vterm_parser_set_callbacks(vt, &callbacks, &events);
    for (auto _ : state) {
        vterm_input_write(vt, bytes.data(), bytes.size());
        benchmark::DoNotOptimize(events);
    }
    vterm_free(vt);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(LibvtermParser);

void SioEmulator(benchmark::State& state)
{
    const std::string& bytes = Transcript();
    TSioVT100Emulator emulator(nullptr);
    for (auto _ : state) {
        emulator.ProcessBlock(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), csPort);
        benchmark::DoNotOptimize(emulator.Buffer()->GetRow());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(SioEmulator);

// The baseline: libvterm's parser, state and screen (cells, attributes,
// colours, scroll-back callbacks) on the same bytes.
void LibvtermScreen(benchmark::State& state)
{
    const std::string& bytes = Transcript();
    VTerm* vt = vterm_new(24, 80);
    vterm_set_utf8(vt, 0);
    VTermScreen* screen = vterm_obtain_screen(vt);
    vterm_screen_reset(screen, 1);
    for (auto _ : state) {
        vterm_input_write(vt, bytes.data(), bytes.size());
        vterm_screen_flush_damage(screen);
        benchmark::ClobberMemory();
    }
    vterm_free(vt);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(LibvtermScreen);

} // namespace
