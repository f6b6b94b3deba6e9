// Turning a 2000 x 3000 photograph into black and white, each against Qt's
// own conversion of the same input in the same run. Warm: the input is made
// once; each conversion makes its output anew, as Qt's does.
// - To one bit per pixel: TBitmap::SetMonochrome of the 32-bit picture and
//   of the same pixels in 24 bits (what the print writer converts), each
//   pixel the nearer of black and white (the rule every 1-bit picture of the
//   label writer is made with), against QImage::convertToFormat to
//   Format_Mono with Qt::ThresholdDither. Before timing, ours is checked pixel
//   for pixel against a plain search of the two colours. Qt's rule (grey
//   below 128 is black) is another: the label shows on how many pixels the
//   two outputs differ, and how many black dots each has.
// - Error diffusion of the dither window (DiffusePicture, serpentine rows,
//   24-bit in and out) against Qt's Qt::DiffuseDither to Format_Mono, both
//   from the same 24-bit picture; the label shows both outputs' black dots
//   and how many pixels differ. Ours is bound by the chain from pixel to
//   pixel: each pixel waits for the error carried from the one before, and
//   serpentine rows leave no two rows to overlap; writing 24-bit output is
//   about an eighth of its time.
#include "bench/support/BenchRatios.h"
#include "label/Monochrome.h"
#include "platform/gui/graphics/Bitmap.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int PhotoWidth = 2000, PhotoHeight = 3000;

// A photograph-like picture: smooth shading, edges and fine grain.
const QImage& Photo()
{
    static const QImage photo = [] {
        QImage made(PhotoWidth, PhotoHeight, QImage::Format_RGB32);
        uint32_t seed = 12345;
        for (int y = 0; y < PhotoHeight; ++y) {
            auto* row = reinterpret_cast<QRgb*>(made.scanLine(y));
            for (int x = 0; x < PhotoWidth; ++x) {
                seed = seed * 1664525u + 1013904223u;
                const double shade = 0.5 + 0.35 * std::sin(x / 150.0) * std::cos(y / 220.0);
                const int grain = int(seed >> 27) - 16;
                const int v = std::clamp(int(shade * 255) + grain + ((x / 400 + y / 500) % 2) * 30, 0, 255);
                row[x] = qRgb(v, std::clamp(v + 10, 0, 255), std::clamp(v - 10, 0, 255));
            }
        }
        return made;
    }();
    return photo;
}

bool Black(const QImage& picture, int x, int y)
{
    if (picture.format() == QImage::Format_Mono)
        return picture.pixelIndex(x, y) == 0 ? qGray(picture.color(0)) < 128 : qGray(picture.color(1)) < 128;
    return qGray(picture.pixel(x, y)) < 128;
}

// "black dots: ours n, Qt m; differing pixels: k".
std::string Outputs(const QImage& ours, const QImage& qt)
{
    long oursBlack = 0, qtBlack = 0, differ = 0;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x) {
            const bool a = Black(ours, x, y), b = Black(qt, x, y);
            oursBlack += a;
            qtBlack += b;
            differ += a != b;
        }
    return "black dots: ours " + std::to_string(oursBlack) + ", Qt " + std::to_string(qtBlack) +
           "; differing pixels " + std::to_string(differ);
}

const QImage& Photo24()
{
    static const QImage photo = Photo().convertToFormat(QImage::Format_BGR888);
    return photo;
}

// The 32-bit photo, or the same pixels in 24 bits as the print writer has them.
const QImage& Source(bool packed)
{
    return packed ? Photo24() : Photo();
}

QImage OursToMono(bool packed)
{
    TBitmap bitmap;
    bitmap.SetImage(Source(packed));
    bitmap.SetMonochrome(true);
    return bitmap.Image();
}

QImage QtThreshold(bool packed)
{
    return Source(packed).convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither);
}

// The nearer of black and white for every pixel, the first (black) on a tie.
bool NearestRule(const QImage& mono)
{
    for (int y = 0; y < PhotoHeight; ++y)
        for (int x = 0; x < PhotoWidth; ++x) {
            const QRgb c = Photo().pixel(x, y);
            const int toBlack = qRed(c) * qRed(c) + qGreen(c) * qGreen(c) + qBlue(c) * qBlue(c);
            const int toWhite = (255 - qRed(c)) * (255 - qRed(c)) + (255 - qGreen(c)) * (255 - qGreen(c)) +
                                (255 - qBlue(c)) * (255 - qBlue(c));
            if (Black(mono, x, y) != !(toWhite < toBlack))
                return false;
        }
    return true;
}

// Ours is checked pixel for pixel against the rule; Qt's rule is another, so
// the label shows how far the two outputs differ.
void ToOneBitOurs(benchmark::State& state, bool packed)
{
    if (!NearestRule(OursToMono(packed))) {
        state.SkipWithError("a pixel is not the nearer of black and white");
        return;
    }
    for (auto _ : state) {
        const QImage mono = OursToMono(packed);
        benchmark::DoNotOptimize(mono.constBits());
    }
    state.SetItemsProcessed(state.iterations() * PhotoWidth * PhotoHeight);
    state.SetLabel("warm; " + Outputs(OursToMono(packed), QtThreshold(packed)));
}
BENCHMARK_CAPTURE(ToOneBitOurs, rgb32, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ToOneBitOurs, bgr24, true)->Unit(benchmark::kMillisecond);

void ToOneBitQtThreshold(benchmark::State& state, bool packed)
{
    for (auto _ : state) {
        const QImage mono = QtThreshold(packed);
        benchmark::DoNotOptimize(mono.constBits());
    }
    state.SetItemsProcessed(state.iterations() * PhotoWidth * PhotoHeight);
    state.SetLabel("warm");
}
BENCHMARK_CAPTURE(ToOneBitQtThreshold, rgb32, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ToOneBitQtThreshold, bgr24, true)->Unit(benchmark::kMillisecond);

QImage OursDiffused()
{
    QImage destination(Photo24().size(), QImage::Format_BGR888);
    const QImage& source = Photo24();
    DiffusePicture(
        {source.width(), source.height(), const_cast<uint8_t*>(source.constBits()), source.bytesPerLine()},
        {destination.width(), destination.height(), destination.bits(), destination.bytesPerLine()});
    return destination;
}

QImage QtDiffused()
{
    return Photo24().convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::DiffuseDither);
}

void DiffusionOurs(benchmark::State& state)
{
    for (auto _ : state) {
        const QImage diffused = OursDiffused();
        benchmark::DoNotOptimize(diffused.constBits());
    }
    state.SetItemsProcessed(state.iterations() * PhotoWidth * PhotoHeight);
    state.SetLabel("warm; " + Outputs(OursDiffused(), QtDiffused()));
}
BENCHMARK(DiffusionOurs)->Unit(benchmark::kMillisecond);

void DiffusionQt(benchmark::State& state)
{
    for (auto _ : state) {
        const QImage diffused = QtDiffused();
        benchmark::DoNotOptimize(diffused.constBits());
    }
    state.SetItemsProcessed(state.iterations() * PhotoWidth * PhotoHeight);
    state.SetLabel("warm");
}
BENCHMARK(DiffusionQt)->Unit(benchmark::kMillisecond);

const int Ratios = [] {
    AddBenchRatio("1-bit conversion of 32-bit pixels / Qt's threshold conversion", "ToOneBitOurs/rgb32",
                  "ToOneBitQtThreshold/rgb32", "at least 1x, pixel for pixel the nearer of black and white");
    AddBenchRatio("1-bit conversion of 24-bit pixels / Qt's threshold conversion", "ToOneBitOurs/bgr24",
                  "ToOneBitQtThreshold/bgr24", "as the 32-bit one: what the print writer converts");
    AddBenchRatio("error diffusion / Qt's DiffuseDither", "DiffusionOurs", "DiffusionQt");
    return 0;
}();

} // namespace
