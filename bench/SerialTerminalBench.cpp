// VT100 parsing and emulation against libvterm on the same bytes.
//
// Emulation: 10 MB of mixed output on an 80 x 24 screen (colour listings,
// build logs with long wrapping lines, progress lines redrawn with CR and
// erase, full-screen redraws, an editor scrolling inside a region with
// inserted and deleted lines and characters, tabs and cursor moves), against
// libvterm's vterm_input_write with its screen layer (cells, attributes,
// colours, damage). Before anything is timed, both take the whole stream from
// a fresh start and their end states must agree cell by cell (character,
// bold, underline, blink, reverse, both colours) and in the cursor position,
// after every 64 KB and at the end.
// Both run warm: one emulator each, fed the stream again on every iteration.
//
// Parsing: the parser layers alone on a recorded shell session, ours (text in
// runs, as the emulator drives it) against libvterm's with callbacks that
// only count; both must report the same number of controls and sequences.
// This is the floor under either emulator, with nothing drawn.
#include "bench/support/BenchRatios.h"
#include "serial/terminal/SioVT100Emulator.h"
#include "serial/terminal/SioVT100Parser.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" {
#include <vterm.h>
}

namespace {

constexpr int Rows = 24;
constexpr int Cols = 80;

const std::string& Transcript()
{
    static const std::string bytes = [] {
        std::ifstream in(std::string(VARNIMO_SOURCE_DIR) + "/bench/fixtures/terminal-transcript.bin",
                         std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

// A small generator of its own, so the stream is the same on every machine.
class Random {
public:
    uint32_t Next()
    {
        FState ^= FState << 13;
        FState ^= FState >> 7;
        FState ^= FState << 17;
        return uint32_t(FState >> 32);
    }
    int Below(int n) { return int(Next() % uint32_t(n)); }
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }

private:
    uint64_t FState = 0x9E3779B97F4A7C15ull;
};

std::string Csi(int a, char final)
{
    return "\x1b[" + std::to_string(a) + final;
}

std::string Cup(int row, int col)
{
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
}

std::string Word(Random& r, int length)
{
    std::string w;
    for (int i = 0; i < length; ++i)
        w += char('a' + r.Below(26));
    return w;
}

// Printable text of a given length: words, digits and punctuation.
std::string Text(Random& r, int length)
{
    static const char extra[] = " ./-_:=,()[]0123456789";
    std::string t;
    while (int(t.size()) < length)
        t += r.Below(5) == 0 ? std::string(1, extra[r.Below(sizeof extra - 1)])
                             : Word(r, r.Between(1, 9)) + " ";
    t.resize(size_t(length));
    return t;
}

std::string Colour(Random& r)
{
    static const char* const renditions[] = {"01;34", "01;32", "01;36", "1;31",     "33",
                                             "4",     "7",     "5;35",  "1;4;37;44"};
    return std::string("\x1b[") + renditions[r.Below(sizeof renditions / sizeof *renditions)] + "m";
}

// A long listing in colour, every coloured name reset at its end.
void Listing(Random& r, std::string& out)
{
    for (int i = r.Between(10, 60); i > 0; --i) {
        out += r.Below(3) ? "-rw-r--r--" : "drwxr-xr-x";
        out += "  " + std::to_string(r.Between(1, 9)) + " user group " +
               std::to_string(r.Between(10, 999999)) + " Dec " + std::to_string(r.Between(1, 28)) +
               " 12:" + std::to_string(r.Between(10, 59)) + " ";
        if (r.Below(2))
            out += Colour(r) + Word(r, r.Between(3, 20)) + "\x1b[0m";
        else
            out += Word(r, r.Between(3, 20)) + "." + Word(r, 3);
        out += "\r\n";
    }
}

// A build log: progress lines, warnings in colour, long lines that wrap.
void BuildLog(Random& r, std::string& out)
{
    for (int i = r.Between(10, 60); i > 0; --i) {
        switch (r.Below(4)) {
        case 0:
            out += "[" + std::to_string(r.Between(1, 100)) + "%] Building CXX object " +
                   Text(r, r.Between(20, 50));
            break;
        case 1:
            out +=
                Text(r, r.Between(10, 30)) + ": \x1b[1m\x1b[35mwarning:\x1b[0m " + Text(r, r.Between(10, 30));
            break;
        default:
            out += Text(r, r.Between(60, 230)); // wraps once or twice
            break;
        }
        out += "\r\n";
    }
}

// A progress line redrawn in place.
void Progress(Random& r, std::string& out)
{
    const int width = 50;
    for (int done = 0; done <= width; done += r.Between(1, 5)) {
        out += "\r" + Text(r, 12) + " [" + std::string(size_t(done), '#') +
               std::string(size_t(width - done), ' ') + "] " + std::to_string(done * 2) + "%\x1b[K";
    }
    out += "\r\n";
}

// A full-screen redraw as a process monitor does it.
void Monitor(Random& r, std::string& out)
{
    out += "\x1b[H\x1b[2J";
    for (int frame = r.Between(2, 6); frame > 0; --frame) {
        out += Cup(1, 1) + "\x1b[7m" + Text(r, 79) + "\x1b[0m";
        for (int row = 2; row <= Rows; ++row) {
            out += Cup(row, 1);
            if (r.Below(4) == 0)
                out += "\x1b[1m" + Text(r, 6) + "\x1b[22m ";
            out += Text(r, r.Between(20, 70)) + "\x1b[K";
        }
        out += Cup(r.Between(1, Rows), r.Between(1, Cols)) + "\x1b[J";
    }
    out += Cup(Rows, 1) + "\r\n";
}

// An editor: a scrolling region over rows 2 to 23, lines scrolled in at
// either end, inserted and deleted, characters inserted, deleted and erased
// inside a line, tabs and relative cursor moves; the cursor stays inside the
// region while it is set.
void Editor(Random& r, std::string& out)
{
    const int top = 2, bottom = Rows - 1;
    out += "\x1b[" + std::to_string(top) + ";" + std::to_string(bottom) + "r" + Cup(top, 1);
    for (int i = r.Between(20, 80); i > 0; --i) {
        int row = r.Between(top, bottom), col = r.Between(1, 60);
        switch (r.Below(8)) {
        case 0:
            out += Cup(bottom, 1) + "\n" + Text(r, r.Between(10, 79));
            break;
        case 1:
            out += Cup(top, 1) + "\x1bM" + Text(r, r.Between(10, 79));
            break;
        case 2:
            out += Cup(row, 1) + Csi(r.Between(1, 4), 'L') + Text(r, r.Between(10, 79));
            break;
        case 3:
            out += Cup(row, 1) + Csi(r.Between(1, 4), 'M');
            break;
        case 4:
            out += Cup(row, col) + Csi(r.Between(1, 8), '@') + Text(r, r.Between(1, 8));
            break;
        case 5:
            out += Cup(row, col) + Csi(r.Between(1, 8), 'P') + Csi(r.Between(1, 80 - 60), 'X');
            break;
        case 6:
            out += Cup(row, 1) + Text(r, 5) + "\t" + Text(r, 5) + "\t" + Text(r, 5) + "\x1b[2K\b\b";
            break;
        default:
            out += Cup(r.Between(top + 5, bottom - 5), 40) + Csi(r.Between(1, 5), 'A') +
                   Csi(r.Between(1, 30), 'C') + Csi(r.Between(1, 5), 'B') + Csi(r.Between(1, 30), 'D') +
                   Colour(r) + Text(r, 3) + "\x1b[0m" + "\x1b[1K";
            break;
        }
    }
    out += "\x1b[r" + Cup(Rows, 1) + "\r\n";
}

// 10 MB of the above, in random order.
const std::string& MixedOutput()
{
    static const std::string bytes = [] {
        Random r;
        std::string out;
        const size_t size = 10u << 20;
        while (out.size() < size) {
            switch (r.Below(5)) {
            case 0:
                Listing(r, out);
                break;
            case 1:
                BuildLog(r, out);
                break;
            case 2:
                Progress(r, out);
                break;
            case 3:
                Monitor(r, out);
                break;
            default:
                Editor(r, out);
                break;
            }
        }
        return out;
    }();
    return bytes;
}

// Both take the stream in blocks as a terminal reads them from its port
// (libvterm needs that: it sizes a stack array by the length of one write).
constexpr size_t Block = 4096;

void Feed(TSioVT100Emulator& e, const std::string& bytes)
{
    for (size_t at = 0; at < bytes.size(); at += Block)
        e.ProcessBlock(reinterpret_cast<const uint8_t*>(bytes.data()) + at,
                       std::min(Block, bytes.size() - at), csPort);
}

void Feed(VTerm* vt, const std::string& bytes)
{
    for (size_t at = 0; at < bytes.size(); at += Block)
        vterm_input_write(vt, bytes.data() + at, std::min(Block, bytes.size() - at));
}

VTerm* NewVTerm()
{
    VTerm* vt = vterm_new(Rows, Cols);
    vterm_set_utf8(vt, 0);
    vterm_screen_reset(vterm_obtain_screen(vt), 1);
    return vt;
}

// A libvterm colour as ours (the defaults as our defaults, the eight
// indexed colours as our table).
TSioColor OurColour(const VTermColor& c, bool foreground)
{
    static const TSioColor table[8] = {0x000000, 0x000080, 0x008000, 0x008080,
                                       0x800000, 0x800080, 0x808000, 0xC0C0C0};
    if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c))
        return foreground ? SioSilver : SioBlack;
    if (VTERM_COLOR_IS_INDEXED(&c) && c.indexed.idx < 8)
        return table[c.indexed.idx];
    return 0xFFFFFFFF;
}

// Empty when the two screens and cursors agree, else where they first differ.
std::string Difference(TSioVT100Emulator& ours, VTerm* vt)
{
    TSioTerminalBuffer& b = *ours.Buffer();
    VTermScreen* screen = vterm_obtain_screen(vt);
    VTermPos cursor;
    vterm_state_get_cursorpos(vterm_obtain_state(vt), &cursor);
    if (b.GetRow() != cursor.row + 1 || b.GetCol() != cursor.col + 1)
        return "cursor " + std::to_string(b.GetRow()) + "," + std::to_string(b.GetCol()) + " against " +
               std::to_string(cursor.row + 1) + "," + std::to_string(cursor.col + 1);
    for (int row = 1; row <= Rows; ++row)
        for (int col = 1; col <= Cols; ++col) {
            VTermScreenCell cell;
            vterm_screen_get_cell(screen, VTermPos{row - 1, col - 1}, &cell);
            const char theirs = cell.chars[0] ? char(cell.chars[0]) : ' ';
            const TSioTerminalCharAttrs attrs = b.GetCellAttrs(row, col);
            const TSioTerminalCharAttrs theirAttrs =
                TSioTerminalCharAttrs((cell.attrs.bold ? CharAttr(tcaBold) : 0) |
                                      (cell.attrs.underline ? CharAttr(tcaUnderline) : 0) |
                                      (cell.attrs.blink ? CharAttr(tcaBlink) : 0) |
                                      (cell.attrs.reverse ? CharAttr(tcaReverse) : 0));
            if (b.GetCellChar(row, col) != theirs || attrs != theirAttrs ||
                b.GetCellForeColor(row, col) != OurColour(cell.fg, true) ||
                b.GetCellBackColor(row, col) != OurColour(cell.bg, false))
                return "cell " + std::to_string(row) + "," + std::to_string(col) + ": '" +
                       std::string(1, b.GetCellChar(row, col)) + "' " + std::to_string(attrs) + " against '" +
                       std::string(1, theirs) + "' " + std::to_string(theirAttrs);
        }
    return {};
}

// Checked once, before either emulator is timed: the screens are compared
// after every 64 KB as well as at the end, so that each part of the stream
// is checked, not only its last screen.
const std::string& EndStateDifference()
{
    static const std::string difference = [] {
        const std::string& bytes = MixedOutput();
        TSioVT100Emulator ours(nullptr);
        VTerm* vt = NewVTerm();
        std::string d;
        const size_t step = 16 * Block;
        for (size_t at = 0; at < bytes.size() && d.empty(); at += step) {
            const std::string part = bytes.substr(at, step);
            Feed(ours, part);
            Feed(vt, part);
            d = Difference(ours, vt);
            if (!d.empty())
                d = "after " + std::to_string(at + part.size()) + " bytes, " + d;
        }
        vterm_free(vt);
        return d;
    }();
    return difference;
}

void SioEmulator(benchmark::State& state)
{
    if (!EndStateDifference().empty()) {
        state.SkipWithError(("end states differ: " + EndStateDifference()).c_str());
        return;
    }
    const std::string& bytes = MixedOutput();
    TSioVT100Emulator emulator(nullptr);
    for (auto _ : state) {
        Feed(emulator, bytes);
        benchmark::DoNotOptimize(emulator.Buffer()->GetRow());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(SioEmulator)->Unit(benchmark::kMillisecond);

void LibvtermScreen(benchmark::State& state)
{
    if (!EndStateDifference().empty()) {
        state.SkipWithError(("end states differ: " + EndStateDifference()).c_str());
        return;
    }
    const std::string& bytes = MixedOutput();
    VTerm* vt = NewVTerm();
    VTermScreen* screen = vterm_obtain_screen(vt);
    for (auto _ : state) {
        Feed(vt, bytes);
        vterm_screen_flush_damage(screen);
        benchmark::ClobberMemory();
    }
    vterm_free(vt);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(LibvtermScreen)->Unit(benchmark::kMillisecond);

// Our parser as the emulator drives it: plain text in runs, every other
// byte on its own.
int64_t SioCommands(TSioVT100Parser& parser, const std::string& bytes)
{
    const uint8_t* at = reinterpret_cast<const uint8_t*>(bytes.data());
    const uint8_t* end = at + bytes.size();
    int64_t commands = 0;
    while (at < end) {
        if (size_t run = parser.TakeText(at, size_t(end - at)))
            at += run;
        else
            commands += parser.ProcessChar(char(*at++)) == pctComplete;
    }
    return commands;
}

void SioParser(benchmark::State& state)
{
    const std::string& bytes = Transcript();
    TSioVT100Parser parser;
    int64_t commands = 0;
    for (auto _ : state) {
        commands = SioCommands(parser, bytes);
        benchmark::DoNotOptimize(commands);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(SioParser);

struct Counts {
    int64_t Text = 0;
    int64_t Sequences = 0;
};
int OnText(const char*, size_t len, void* user)
{
    static_cast<Counts*>(user)->Text += int64_t(len);
    return 1;
}
int OnControl(unsigned char, void* user)
{
    ++static_cast<Counts*>(user)->Sequences;
    return 1;
}
int OnEscape(const char*, size_t, void* user)
{
    ++static_cast<Counts*>(user)->Sequences;
    return 1;
}
int OnCsi(const char*, const long[], int, const char*, char, void* user)
{
    ++static_cast<Counts*>(user)->Sequences;
    return 1;
}

// libvterm's parser layer alone, with callbacks that only count.
void LibvtermParser(benchmark::State& state)
{
    const std::string& bytes = Transcript();
    VTerm* vt = vterm_new(Rows, Cols);
    vterm_set_utf8(vt, 0);
    VTermParserCallbacks callbacks{};
    callbacks.text = OnText;
    callbacks.control = OnControl;
    callbacks.escape = OnEscape;
    callbacks.csi = OnCsi;
    Counts counts;
    vterm_parser_set_callbacks(vt, &callbacks, &counts);
    vterm_input_write(vt, bytes.data(), bytes.size());
    TSioVT100Parser parser;
    if (counts.Sequences != SioCommands(parser, bytes)) {
        state.SkipWithError("the parsers report different numbers of controls and sequences");
        vterm_free(vt);
        return;
    }
    for (auto _ : state) {
        vterm_input_write(vt, bytes.data(), bytes.size());
        benchmark::DoNotOptimize(counts);
    }
    vterm_free(vt);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(LibvtermParser);

const int Ratios = [] {
    AddBenchRatio("VT100 emulation, 10 MB of mixed output on 80 x 24 / libvterm", "SioEmulator",
                  "LibvtermScreen");
    AddBenchRatio("VT100 parsing, recorded session / libvterm", "SioParser", "LibvtermParser");
    return 0;
}();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const int result = RunBenchmarksWithRatios();
    benchmark::Shutdown();
    return result;
}
