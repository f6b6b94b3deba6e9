// The picture packer on 1-bit label pictures (1200 x 600 dots, a 100 x 50 mm
// label at 12 dots per mm): LZ_CompressFast against zlib level 1 on the same
// bytes, LZ_Uncompress against zlib's inflate. All run warm: our scratch and
// zlib's stream state are made once and reused (deflateReset, inflateReset),
// as the label writer reuses its scratch from picture to picture. Before
// timing, each packed stream is unpacked and compared with the picture, ours
// and zlib's alike, and ours is compared byte for byte with the stream of the
// same search through the picture's suffix array. "ratio" is packed /
// unpacked size.
//
// The last kinds are a dithered photo of about 1 MB, a full-size picture as
// a user saves it, the two inputs that cost a chained search the most (1 MB
// of alternating 0x00 and 0xFF, and 16 MB of one byte), and the largest
// picture a label holds, 9999 x 9999 dots (12.5 MB): of noise, of random 0x00
// and 0xFF bytes, of a period of 3 to 7 bytes with breaks, of every byte
// value in turn, and of sparse dots. From 2 MB on (LZ_LeanFrom) they are timed
// as the writer packs them, without a work area. The packer's rows also give
// what packing the picture through LZ_PackFast takes at most, from a thread
// without scratch yet, as the growth of the process's resident set at its
// peak (its own mapped blocks included): "peak_MB", and "peak_per_byte" per
// picture byte.
//
// What bounds the packer: it gives exactly the stream of the chained search
// of every earlier place with the same two bytes (nearest first, the longest
// match that does not overlap), so it cannot stop early as zlib does, nor
// leave the places inside a match out of its search as zlib level 1 does.
// Pictures whose matches are long and few are searched through the chains of
// the places with the same first four bytes (runs of one byte stand for
// their places, a stretch that repeats is weighed whole, walks in pictures
// up to 1 MB turn to the places alike in 8 and 16 bytes, and a fine stripe's
// places are matched through the earlier stripes indexed by their length
// and by the bytes after them); every place is chained, which is most of
// their time. A walk that passes 16 places without a longer match goes on
// over the places followed by the bytes where its match ends, and the places
// of a stretch that repeats every few bytes before the place looked up are
// weighed at once; without a work area, from a million places on, only the
// places whose first four bytes occur again are chained (noise chains
// almost none). Pictures of 512 KB or more are judged 64 KB at a time: from
// a stretch whose matches are at most every second byte and whose chains
// take more than 8 steps a look-up (photos, scans, not noise), the rest is
// searched through tables of the places alike in 5 to 8 bytes, made in one
// pass over the places sorted into parts by a hash: a few table steps a
// place, and for the few places with an earlier place alike in 8 bytes a
// walk over those. Past 16 steps per byte either turns to the suffix array
// (divsufsort), and so does a stretch of 64 KB that alone takes more with
// more of the picture ahead than behind, so that the worst case stays at
// O(n log n) and about 4.5 bytes a picture byte.
#include "bench/LzChainedBaseline.h"
#include "bench/support/BenchRatios.h"
#include "bench/support/ResidentPeak.h"
#include "label/LzCodec.h"
#include "tests/support/LzPictures.h"
#include "tests/support/LzPlainChain.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

int Width = 1200, Height = 600, RowBytes = (Width + 7) / 8;
using Picture = std::vector<unsigned char>; // rows of bits, 1 = printed dot

void SetDot(Picture& p, int x, int y)
{
    if (x >= 0 && x < Width && y >= 0 && y < Height)
        p[size_t(y) * RowBytes + size_t(x / 8)] |= (unsigned char)(0x80 >> (x % 8));
}

// Every dot at random: the worst case for any packer.
Picture RandomNoise()
{
    Picture p(size_t(RowBytes) * Height);
    std::mt19937 random(3);
    for (auto& b : p)
        b = (unsigned char)random();
    return p;
}

void FillRect(Picture& p, int x0, int y0, int w, int h)
{
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            SetDot(p, x, y);
}

Picture EmptyLabel()
{
    return Picture(size_t(RowBytes) * Height, 0);
}

// Lines of glyph-like shapes: strokes and bowls from a small set of letters.
Picture TextLabel()
{
    Picture p = EmptyLabel();
    std::mt19937 random(1);
    for (int line = 0; line < 8; ++line) {
        const int top = 20 + line * 72, size = 48;
        for (int x = 20; x + size < Width - 20; x += size * 3 / 4) {
            switch (random() % 4) {
            case 0: // I
                FillRect(p, x + size / 3, top, 6, size);
                break;
            case 1: // L
                FillRect(p, x, top, 6, size);
                FillRect(p, x, top + size - 6, size / 2, 6);
                break;
            case 2: // O
                for (double a = 0; a < 6.283; a += 0.01)
                    FillRect(p, x + size / 4 + int(size / 4 * std::cos(a)),
                             top + size / 2 + int(size / 2 * std::sin(a)), 5, 5);
                break;
            default: // space
                break;
            }
        }
    }
    return p;
}

// Barcodes: bars of one to four modules, 3 dots each, the same in every row.
Picture BarcodeLabel()
{
    Picture p = EmptyLabel();
    std::mt19937 random(2);
    for (int band = 0; band < 2; ++band) {
        int x = 40;
        while (x < Width - 60) {
            const int bar = 3 * int(1 + random() % 4), gap = 3 * int(1 + random() % 4);
            FillRect(p, x, 30 + band * 290, bar, 240);
            x += bar + gap;
        }
    }
    return p;
}

// A photo-like grey image dithered by error diffusion.
Picture DitheredPhoto()
{
    Picture p = EmptyLabel();
    std::vector<float> grey(size_t(Width) * Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            grey[size_t(y) * Width + x] =
                float(0.5 + 0.25 * std::sin(x / 90.0) * std::cos(y / 70.0) + 0.2 * std::sin((x + y) / 33.0));
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const float old = grey[size_t(y) * Width + x], now = old < 0.5f ? 0.f : 1.f;
            if (now == 0.f)
                SetDot(p, x, y);
            const float e = old - now;
            auto spread = [&](int dx, int dy, float f) {
                if (x + dx >= 0 && x + dx < Width && y + dy < Height)
                    grey[size_t(y + dy) * Width + x + dx] += e * f;
            };
            spread(1, 0, 7 / 16.f);
            spread(-1, 1, 3 / 16.f);
            spread(0, 1, 5 / 16.f);
            spread(1, 1, 1 / 16.f);
        }
    return p;
}

// A photo of 2900 x 2900 dots, 1 MB.
Picture LargeDitheredPhoto()
{
    const int width = Width, height = Height;
    Width = 2900;
    Height = 2900;
    RowBytes = (Width + 7) / 8;
    Picture p = DitheredPhoto();
    Width = width;
    Height = height;
    RowBytes = (Width + 7) / 8;
    return p;
}

// 1 MB of alternating 0x00 and 0xFF: every earlier place with the same two
// bytes matches to the end.
Picture Alternating()
{
    Picture p(1 << 20);
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = i % 2 ? 0xFF : 0x00;
    return p;
}

// The largest picture a label holds: 9999 x 9999 dots, 12.5 MB.
constexpr size_t LargestPicture = size_t((9999 + 7) / 8) * 9999;

// Of noise.
Picture LargestNoise()
{
    Picture p(LargestPicture);
    std::mt19937 random(4);
    for (auto& b : p)
        b = (unsigned char)random();
    return p;
}

// Every byte 0x00 or 0xFF at random: each place is alike in its first bytes
// to a great many others, and the longest match is some twenty bytes.
Picture LargestZeroOrFF()
{
    Picture p(LargestPicture);
    std::mt19937 random(6);
    for (auto& b : p)
        b = random() % 2 ? 0xFF : 0x00;
    return p;
}

// A pattern of three to seven bytes over and over, one byte changed every
// 40 to 80, and now and then a new pattern: every place repeats, and the
// breaks end most matches.
Picture LargestPeriodicWithBreaks()
{
    Picture p;
    p.reserve(LargestPicture + 80);
    std::mt19937 random(7);
    std::vector<unsigned char> pattern;
    while (p.size() < LargestPicture) {
        if (pattern.empty() || random() % 8 == 0) {
            pattern.resize(3 + random() % 5);
            for (auto& b : pattern)
                b = (unsigned char)"\x00\xFF\x0F\xF0\x55\xAA"[random() % 6];
        }
        for (uint32_t i = 0, length = 40 + random() % 41; i < length; ++i)
            p.push_back(pattern[p.size() % pattern.size()]);
        p.back() = (unsigned char)random();
    }
    p.resize(LargestPicture);
    return p;
}

// Every byte value in turn.
Picture LargestEveryByte()
{
    Picture p(LargestPicture);
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = (unsigned char)i;
    return p;
}

// Dots set at random, one in sixteen: a noisy scan.
Picture LargestSparseDots()
{
    Picture p(LargestPicture);
    std::mt19937 random(8);
    for (auto& b : p)
        for (int bit = 0; bit < 8; ++bit)
            if (random() % 16 == 0)
                b |= (unsigned char)(0x80 >> bit);
    return p;
}

enum Kind {
    kEmpty,
    kText,
    kBarcodes,
    kDithered,
    kNoise,
    kLargeDithered,
    kAlternating,
    kOneByte,
    kLargestNoise,
    kLargestZeroOrFF,
    kLargestPeriodic,
    kLargestEveryByte,
    kLargestSparseDots,
    kKinds
};
const char* const KindNames[] = {"empty label",
                                 "text",
                                 "barcodes",
                                 "dithered photo",
                                 "random noise",
                                 "1 MB dithered photo",
                                 "1 MB of 00 FF 00 FF",
                                 "16 MB of one byte",
                                 "12.5 MB of noise (9999 x 9999 dots)",
                                 "12.5 MB of random 00 and FF",
                                 "12.5 MB of a period of 3 to 7 with breaks",
                                 "12.5 MB of every byte value in turn",
                                 "12.5 MB of sparse dots (one in 16)"};

const Picture& PictureOf(int kind)
{
    // Made when first asked for: a filtered run makes only its own.
    static Picture (*const make[])() = {EmptyLabel,
                                        TextLabel,
                                        BarcodeLabel,
                                        DitheredPhoto,
                                        RandomNoise,
                                        LargeDitheredPhoto,
                                        Alternating,
                                        [] { return Picture(16 << 20, 0x5A); },
                                        LargestNoise,
                                        LargestZeroOrFF,
                                        LargestPeriodicWithBreaks,
                                        LargestEveryByte,
                                        LargestSparseDots};
    static Picture pictures[kKinds];
    static bool made[kKinds] = {};
    if (!made[kind]) {
        pictures[kind] = make[kind]();
        made[kind] = true;
    }
    return pictures[kind];
}

void Describe(benchmark::State& state, size_t packed)
{
    const Picture& p = PictureOf(int(state.range(0)));
    state.SetLabel(std::string(KindNames[state.range(0)]) + ", warm");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p.size()));
    state.counters["ratio"] = double(packed) / double(p.size());
}

// zlib's stream state made once, as our scratch is.
class TZlib {
public:
    TZlib()
    {
        deflateInit(&Pack, 1);
        inflateInit(&Unpack);
    }
    ~TZlib()
    {
        deflateEnd(&Pack);
        inflateEnd(&Unpack);
    }
    size_t Compress(const Picture& in, std::vector<unsigned char>& out)
    {
        deflateReset(&Pack);
        Pack.next_in = const_cast<unsigned char*>(in.data());
        Pack.avail_in = uInt(in.size());
        Pack.next_out = out.data();
        Pack.avail_out = uInt(out.size());
        return deflate(&Pack, Z_FINISH) == Z_STREAM_END ? Pack.total_out : 0;
    }
    size_t Uncompress(const unsigned char* in, size_t size, std::vector<unsigned char>& out)
    {
        inflateReset(&Unpack);
        Unpack.next_in = const_cast<unsigned char*>(in);
        Unpack.avail_in = uInt(size);
        Unpack.next_out = out.data();
        Unpack.avail_out = uInt(out.size());
        return inflate(&Unpack, Z_FINISH) == Z_STREAM_END ? Unpack.total_out : 0;
    }

private:
    z_stream Pack{}, Unpack{};
};

TZlib& Zlib()
{
    static TZlib zlib;
    return zlib;
}

std::vector<unsigned char> ZlibPacked(const Picture& p)
{
    std::vector<unsigned char> out(deflateBound(nullptr, uLong(p.size())));
    out.resize(Zlib().Compress(p, out));
    return out;
}

// True when `packed` unpacks to the picture, through ours or through zlib.
bool RoundTrips(const Picture& p, const std::vector<unsigned char>& packed, bool zlib)
{
    std::vector<unsigned char> back(p.size() + 1);
    const int64_t size =
        zlib ? int64_t(Zlib().Uncompress(packed.data(), packed.size(), back))
             : LZ_Uncompress(packed.data(), back.data(), uint32_t(packed.size()), uint32_t(back.size()));
    return size == int64_t(p.size()) && std::equal(p.begin(), p.end(), back.begin());
}

// The stream of the same search through the picture's suffix array alone,
// another way to the same matches (the tests compare both with the plain
// chained search); past a megabyte, with the chains giving way to it early.
std::vector<unsigned char> SearchedThroughSuffixes(const Picture& p)
{
    std::vector<unsigned char> out(LZ_OutputBound(uint32_t(p.size())));
    std::vector<uint32_t> work(LZ_WorkWords(uint32_t(p.size())));
    out.resize(LZ_CompressFastSteps(p.data(), out.data(), uint32_t(p.size()), work.data(),
                                    p.size() <= (1u << 20) ? 0 : 1));
    return out;
}

void BM_LzCompressFast(benchmark::State& state)
{
    const Picture& p = PictureOf(int(state.range(0)));
    std::vector<unsigned char> out(LZ_OutputBound(uint32_t(p.size())));
    std::vector<uint32_t> work(LZ_WorkWords(uint32_t(p.size())));
    uint32_t packed = LZ_CompressFast(p.data(), out.data(), uint32_t(p.size()), work.data());
    const std::vector<unsigned char> stream(out.begin(), out.begin() + packed);
    if (stream != SearchedThroughSuffixes(p)) {
        state.SkipWithError("the stream is not that of the chained search");
        return;
    }
    if (!RoundTrips(p, stream, false)) {
        state.SkipWithError("the packed picture does not unpack to the picture");
        return;
    }
    // From LZ_LeanFrom bytes on the writer packs without a work area.
    uint32_t* const area = p.size() >= LZ_LeanFrom ? nullptr : work.data();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            packed = LZ_CompressFastSteps(p.data(), out.data(), uint32_t(p.size()), area, LZ_ChainSteps));
    Describe(state, packed);
    // What packing the picture as the label writer does takes, on a thread
    // of its own so that no scratch is left from before.
    bool same = true;
    const int64_t peak =
        ResidentPeakOf([&] { std::thread([&] { same = LZ_PackFast(p) == stream; }).join(); });
    if (!same) {
        state.SkipWithError("LZ_PackFast gives another stream");
        return;
    }
    state.counters["peak_MB"] = double(peak) / 1e6;
    state.counters["peak_per_byte"] = double(peak) / double(p.size());
}
BENCHMARK(BM_LzCompressFast)->DenseRange(0, kKinds - 1)->Unit(benchmark::kMicrosecond);

// zlib level 1 on picture p, its stream checked to unpack to p first; the
// packed size for `describe`.
template <typename Describe> void ZlibLevel1(benchmark::State& state, const Picture& p, Describe describe)
{
    std::vector<unsigned char> out(deflateBound(nullptr, uLong(p.size())));
    size_t packed = Zlib().Compress(p, out);
    if (!RoundTrips(p, std::vector<unsigned char>(out.begin(), out.begin() + long(packed)), true)) {
        state.SkipWithError("zlib's stream does not unpack to the picture");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(packed = Zlib().Compress(p, out));
    describe(state, packed);
}

void BM_ZlibLevel1Baseline(benchmark::State& state)
{
    ZlibLevel1(state, PictureOf(int(state.range(0))), Describe);
}
BENCHMARK(BM_ZlibLevel1Baseline)->DenseRange(0, kKinds - 1)->Unit(benchmark::kMicrosecond);

void BM_LzUncompress(benchmark::State& state)
{
    const Picture& p = PictureOf(int(state.range(0)));
    const std::vector<unsigned char> packed = LZ_PackFast(p);
    std::vector<unsigned char> out(p.size());
    if (!RoundTrips(p, packed, false)) {
        state.SkipWithError("the packed picture does not unpack to the picture");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(
            LZ_Uncompress(packed.data(), out.data(), uint32_t(packed.size()), uint32_t(out.size())));
    Describe(state, packed.size());
}
BENCHMARK(BM_LzUncompress)->DenseRange(0, kKinds - 1)->Unit(benchmark::kMicrosecond);

void BM_ZlibUncompressBaseline(benchmark::State& state)
{
    const Picture& p = PictureOf(int(state.range(0)));
    const std::vector<unsigned char> packed = ZlibPacked(p);
    std::vector<unsigned char> out(p.size());
    if (!RoundTrips(p, packed, true)) {
        state.SkipWithError("zlib's stream does not unpack to the picture");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(Zlib().Uncompress(packed.data(), packed.size(), out));
    Describe(state, packed.size());
}
BENCHMARK(BM_ZlibUncompressBaseline)->DenseRange(0, kKinds - 1)->Unit(benchmark::kMicrosecond);

// The kinds of picture whose packing grew faster than their size, at 1, 4
// and 16 MB, packed as the label writer packs them (from LZ_LeanFrom on
// without a work area) against zlib level 1. Before timing, each stream is
// unpacked and compared with the picture, and at 1 MB compared byte for
// byte with the plain chained search's. At 16 MB the packer's rows also give
// what packing takes at most as in BM_LzCompressFast.
enum GrowingKind { kSmoothPhoto, kGrowingNoise, kTallBarcode, kShiftedText, kGrowingKinds };
const char* const GrowingNames[] = {"smooth dithered photo", "noise", "barcode stretched tall",
                                    "lines of text, each moved"};
constexpr int GrowingMegabytes[] = {1, 4, 16};

const Picture& GrowingPicture(int kind, int megabytes)
{
    static std::map<std::pair<int, int>, Picture> made;
    Picture& picture = made[{kind, megabytes}];
    if (picture.empty()) {
        const size_t bytes = size_t(megabytes) << 20;
        picture = kind == kSmoothPhoto    ? testsupport::SmoothDitheredPhoto(bytes)
                  : kind == kGrowingNoise ? testsupport::NoisePicture(bytes)
                  : kind == kTallBarcode  ? testsupport::TallBarcode(bytes)
                                          : testsupport::ShiftedTextRows(bytes);
    }
    return picture;
}

void DescribeGrowing(benchmark::State& state, size_t packed)
{
    const Picture& p = GrowingPicture(int(state.range(0)), int(state.range(1)));
    state.SetLabel(std::string(GrowingNames[state.range(0)]) + ", " + std::to_string(state.range(1)) + " MB");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p.size()));
    state.counters["ratio"] = double(packed) / double(p.size());
}

void BM_LzPackGrowing(benchmark::State& state)
{
    const Picture& p = GrowingPicture(int(state.range(0)), int(state.range(1)));
    std::vector<unsigned char> packed = LZ_PackFast(p);
    if (!RoundTrips(p, packed, false)) {
        state.SkipWithError("the packed picture does not unpack to the picture");
        return;
    }
    if (state.range(1) == GrowingMegabytes[0] && packed != testsupport::PlainChainPack(p)) {
        state.SkipWithError("the stream is not that of the chained search");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(packed = LZ_PackFast(p));
    DescribeGrowing(state, packed.size());
    if (state.range(1) == GrowingMegabytes[2]) {
        const int64_t peak = ResidentPeakOf([&] { std::thread([&] { packed = LZ_PackFast(p); }).join(); });
        state.counters["peak_MB"] = double(peak) / 1e6;
        state.counters["peak_per_byte"] = double(peak) / double(p.size());
    }
}
BENCHMARK(BM_LzPackGrowing)
    ->ArgsProduct({benchmark::CreateDenseRange(0, kGrowingKinds - 1, 1), {1, 4, 16}})
    ->Unit(benchmark::kMillisecond);

void BM_ZlibLevel1Growing(benchmark::State& state)
{
    ZlibLevel1(state, GrowingPicture(int(state.range(0)), int(state.range(1))), DescribeGrowing);
}
BENCHMARK(BM_ZlibLevel1Growing)
    ->ArgsProduct({benchmark::CreateDenseRange(0, kGrowingKinds - 1, 1), {1, 4, 16}})
    ->Unit(benchmark::kMillisecond);

// Pictures that mix dense and blank or periodic stretches, and the kinds that
// cost a search the most per place: at label size (1200 x 600 dots) and at 1,
// 4 and 16 MB, packed as the label writer packs them, beside the chained
// search as it was before its work was split into searches (the baseline,
// kept unchanged in LzChainedBaseline.cpp: same stream) and zlib level 1.
// Before timing, the stream is unpacked and compared with the picture, and
// compared byte for byte with the baseline's and with the same search's
// through the picture's suffix array (the plain chained search compares
// every earlier place of a blank stretch to its end). Each packer's row
// gives what packing the picture takes at most ("peak_MB", "peak_per_byte").
enum MixedKind {
    kNoiseThenBlank,
    kBlankThenNoise,
    kSpecksPeriod2,
    kSpecksPeriod1000,
    kSpecksPeriod4096,
    kShiftedRows,
    kMixedNoise,
    kScanBlankHalf,
    kMixedKinds
};
const char* const MixedNames[] = {"noise in the top sixteenth, blank below",
                                  "blank top half, noise below",
                                  "period of 2 with 0.1 % specks",
                                  "period of 1000 with 0.1 % specks",
                                  "period of 4096 with 0.1 % specks",
                                  "rows of 150 bytes moved 7 every 40 rows, every 64th of noise",
                                  "noise",
                                  "scan of sparse dots with a blank half"};
// 0 stands for a label's picture, 1200 x 600 dots.
constexpr int MixedSizes[] = {0, 1, 4, 16};
constexpr size_t LabelPictureBytes = 150 * 600;

size_t MixedBytes(int size)
{
    return size == 0 ? LabelPictureBytes : size_t(size) << 20;
}

const Picture& MixedPicture(int kind, int size)
{
    static std::map<std::pair<int, int>, Picture> made;
    Picture& picture = made[{kind, size}];
    if (picture.empty()) {
        const size_t bytes = MixedBytes(size);
        switch (MixedKind(kind)) {
        case kNoiseThenBlank:
            picture = testsupport::NoiseThenBlank(bytes, bytes / 16);
            break;
        case kBlankThenNoise:
            picture = testsupport::BlankThenNoise(bytes, bytes / 2);
            break;
        case kSpecksPeriod2:
            picture = testsupport::PeriodicWithSpecks(bytes, 2);
            break;
        case kSpecksPeriod1000:
            picture = testsupport::PeriodicWithSpecks(bytes, 1000);
            break;
        case kSpecksPeriod4096:
            picture = testsupport::PeriodicWithSpecks(bytes, 4096);
            break;
        case kShiftedRows:
            picture = testsupport::ShiftedPatternRows(bytes);
            break;
        case kMixedNoise:
            picture = testsupport::NoisePicture(bytes, 9);
            break;
        default:
            picture = testsupport::ScanWithBlankHalf(bytes);
            break;
        }
    }
    return picture;
}

void DescribeMixed(benchmark::State& state, size_t packed)
{
    const Picture& p = MixedPicture(int(state.range(0)), int(state.range(1)));
    state.SetLabel(
        std::string(MixedNames[state.range(0)]) + ", " +
        (state.range(1) == 0 ? std::string("label size") : std::to_string(state.range(1)) + " MB"));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p.size()));
    state.counters["ratio"] = double(packed) / double(p.size());
}

// Times `pack` on the picture of the row, checked first; then what packing
// it once takes at most, from a thread without scratch yet.
template <typename Pack> void PackMixed(benchmark::State& state, Pack pack)
{
    const Picture& p = MixedPicture(int(state.range(0)), int(state.range(1)));
    std::vector<unsigned char> packed = pack(p);
    if (!RoundTrips(p, packed, false)) {
        state.SkipWithError("the packed picture does not unpack to the picture");
        return;
    }
    if (packed != SearchedThroughSuffixes(p)) {
        state.SkipWithError("the stream is not that of the chained search");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(packed = pack(p));
    DescribeMixed(state, packed.size());
    const int64_t peak = ResidentPeakOf([&] { std::thread([&] { packed = pack(p); }).join(); });
    state.counters["peak_MB"] = double(peak) / 1e6;
    state.counters["peak_per_byte"] = double(peak) / double(p.size());
}

void BM_LzPackMixed(benchmark::State& state)
{
    const Picture& p = MixedPicture(int(state.range(0)), int(state.range(1)));
    if (LZ_PackFast(p) != lzbaseline::ChainedPackFast(p)) {
        state.SkipWithError("the stream is not that of the chained search before");
        return;
    }
    PackMixed(state, [](const Picture& picture) { return LZ_PackFast(picture); });
}
BENCHMARK(BM_LzPackMixed)
    ->ArgsProduct({benchmark::CreateDenseRange(0, kMixedKinds - 1, 1), {0, 1, 4, 16}})
    ->Unit(benchmark::kMillisecond);

void BM_ChainedBeforeMixed(benchmark::State& state)
{
    PackMixed(state, [](const Picture& picture) { return lzbaseline::ChainedPackFast(picture); });
}
BENCHMARK(BM_ChainedBeforeMixed)
    ->ArgsProduct({benchmark::CreateDenseRange(0, kMixedKinds - 1, 1), {0, 1, 4, 16}})
    ->Unit(benchmark::kMillisecond);

void BM_ZlibLevel1Mixed(benchmark::State& state)
{
    ZlibLevel1(state, MixedPicture(int(state.range(0)), int(state.range(1))), DescribeMixed);
}
BENCHMARK(BM_ZlibLevel1Mixed)
    ->ArgsProduct({benchmark::CreateDenseRange(0, kMixedKinds - 1, 1), {0, 1, 4, 16}})
    ->Unit(benchmark::kMillisecond);

const int Ratios = [] {
    for (int kind = 0; kind < kKinds; ++kind) {
        const std::string k = std::to_string(kind), name = KindNames[kind];
        AddBenchRatio(
            "LZ_CompressFast / zlib level 1, " + name, "BM_LzCompressFast/" + k, "BM_ZlibLevel1Baseline/" + k,
            kind >= kLargestNoise ? "within a few seconds" : "at least 0.2x on every kind up to 1 MB");
        AddBenchRatio("LZ_Uncompress / zlib inflate, " + name, "BM_LzUncompress/" + k,
                      "BM_ZlibUncompressBaseline/" + k, "at least 1x");
    }
    for (int kind = 0; kind < kGrowingKinds; ++kind) {
        const std::string k = std::to_string(kind), name = GrowingNames[kind];
        for (int megabytes : GrowingMegabytes) {
            const std::string m = std::to_string(megabytes);
            AddBenchRatio("LZ_PackFast / zlib level 1, " + name + ", " + m + " MB",
                          "BM_LzPackGrowing/" + k + "/" + m, "BM_ZlibLevel1Growing/" + k + "/" + m,
                          "at least 0.2x");
        }
        for (int step = 1; step < 3; ++step) {
            const std::string larger = std::to_string(GrowingMegabytes[step]),
                              smaller = std::to_string(GrowingMegabytes[step - 1]);
            const std::string span = ", " + larger + " MB over " + smaller + " MB";
            AddBenchGrowth("LZ_PackFast, " + name + span, "BM_LzPackGrowing/" + k + "/" + larger,
                           "BM_LzPackGrowing/" + k + "/" + smaller, "at most 4.5x");
            AddBenchGrowth("zlib level 1, " + name + span, "BM_ZlibLevel1Growing/" + k + "/" + larger,
                           "BM_ZlibLevel1Growing/" + k + "/" + smaller);
        }
    }
    for (int kind = 0; kind < kMixedKinds; ++kind) {
        const std::string k = std::to_string(kind), name = MixedNames[kind];
        for (int size : MixedSizes) {
            const std::string m = std::to_string(size),
                              at = size == 0 ? std::string("label size") : m + " MB";
            AddBenchRatio("LZ_PackFast / chained search before, " + name + ", " + at,
                          "BM_LzPackMixed/" + k + "/" + m, "BM_ChainedBeforeMixed/" + k + "/" + m,
                          "at least 0.91x");
            AddBenchRatio("LZ_PackFast / zlib level 1, " + name + ", " + at, "BM_LzPackMixed/" + k + "/" + m,
                          "BM_ZlibLevel1Mixed/" + k + "/" + m, "at least 0.2x");
        }
        AddBenchGrowth("LZ_PackFast, " + name + ", 16 MB over 4 MB", "BM_LzPackMixed/" + k + "/16",
                       "BM_LzPackMixed/" + k + "/4", "at most 4.5x");
        AddBenchGrowth("chained search before, " + name + ", 16 MB over 4 MB",
                       "BM_ChainedBeforeMixed/" + k + "/16", "BM_ChainedBeforeMixed/" + k + "/4");
    }
    return 0;
}();

} // namespace
