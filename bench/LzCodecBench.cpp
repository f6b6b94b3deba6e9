// The picture packer on 1-bit label pictures (1200 x 600 dots, a 100 x 50 mm
// label at 12 dots per mm): LZ_CompressFast against zlib level 1 on the same
// bytes and against the same search trying every earlier place (the size to
// keep within 5% of); LZ_Uncompress against zlib's inflate. "ratio" is
// packed / unpacked size. The last kind is a dithered photo of about 1 MB, a
// full-size picture as a user saves it.
//
// What bounds the fast packer: on busy pictures (dithered, noise) the chain
// walk, one hash lookup and up to 12 earlier places per position, each a
// load from the picture, as zlib's hash of every position bounds it; on text
// the walk through the many places where strokes and runs of white start
// alike, rows apart; on barcodes and blank labels one pass over the bytes to
// count them and find the runs.
#include "label/LzCodec.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <random>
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

enum Kind { kEmpty, kText, kBarcodes, kDithered, kNoise, kLargeDithered, kKinds };
const char* const KindNames[] = {"empty label",    "text",         "barcodes",
                                 "dithered photo", "random noise", "1 MB dithered photo"};

const Picture& PictureOf(int kind)
{
    static const Picture pictures[] = {EmptyLabel(),    TextLabel(),   BarcodeLabel(),
                                       DitheredPhoto(), RandomNoise(), LargeDitheredPhoto()};
    return pictures[kind];
}

void Describe(benchmark::State& state, size_t packed)
{
    const Picture& p = PictureOf(int(state.range(0)));
    state.SetLabel(KindNames[state.range(0)]);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p.size()));
    state.counters["ratio"] = double(packed) / double(p.size());
}

void BM_LzCompressFast(benchmark::State& state)
{
    const Picture& p = PictureOf(int(state.range(0)));
    std::vector<unsigned char> out(LZ_OutputBound(uint32_t(p.size())));
    std::vector<uint32_t> work(LZ_WorkWords(uint32_t(p.size())));
    uint32_t packed = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(packed =
                                     LZ_CompressFast(p.data(), out.data(), uint32_t(p.size()), work.data()));
    Describe(state, packed);
}
BENCHMARK(BM_LzCompressFast)->DenseRange(0, kKinds - 1);

// Baseline: the same search following every earlier place that could match,
// which gives the stream the packer wrote before its search was bounded.
void BM_LzCompressEveryPlaceBaseline(benchmark::State& state)
{
    const Picture& p = PictureOf(int(state.range(0)));
    std::vector<unsigned char> out(LZ_OutputBound(uint32_t(p.size())));
    std::vector<uint32_t> work(LZ_WorkWords(uint32_t(p.size())));
    uint32_t packed = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            packed = LZ_CompressFastSteps(p.data(), out.data(), uint32_t(p.size()), work.data(), 0));
    Describe(state, packed);
}
BENCHMARK(BM_LzCompressEveryPlaceBaseline)->DenseRange(0, kKinds - 1)->Iterations(1);

void BM_ZlibLevel1Baseline(benchmark::State& state)
{
    const Picture& p = PictureOf(int(state.range(0)));
    std::vector<unsigned char> out(compressBound(uLong(p.size())));
    uLongf packed = 0;
    for (auto _ : state) {
        packed = uLongf(out.size());
        benchmark::DoNotOptimize(compress2(out.data(), &packed, p.data(), uLong(p.size()), 1));
    }
    Describe(state, packed);
}
BENCHMARK(BM_ZlibLevel1Baseline)->DenseRange(0, kKinds - 1);

void BM_LzUncompress(benchmark::State& state)
{
    const Picture& p = PictureOf(int(state.range(0)));
    const std::vector<unsigned char> packed = LZ_PackFast(p);
    std::vector<unsigned char> out(p.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(
            LZ_Uncompress(packed.data(), out.data(), uint32_t(packed.size()), uint32_t(out.size())));
    Describe(state, packed.size());
}
BENCHMARK(BM_LzUncompress)->DenseRange(0, kKinds - 1);

void BM_ZlibUncompressBaseline(benchmark::State& state)
{
    const Picture& p = PictureOf(int(state.range(0)));
    std::vector<unsigned char> packed(compressBound(uLong(p.size())));
    uLongf packedSize = uLongf(packed.size());
    compress2(packed.data(), &packedSize, p.data(), uLong(p.size()), 1);
    std::vector<unsigned char> out(p.size());
    for (auto _ : state) {
        uLongf size = uLongf(out.size());
        benchmark::DoNotOptimize(uncompress(out.data(), &size, packed.data(), packedSize));
    }
    Describe(state, packedSize);
}
BENCHMARK(BM_ZlibUncompressBaseline)->DenseRange(0, kKinds - 1);

} // namespace
