// Drawing 100 small bitmaps into a form-sized image: through TCanvas::Draw
// against the same QPainter::drawImage calls made directly. The ratio of the
// two is the cost of the canvas layer. Both are bounded by Qt's raster
// engine setting up each copy of a tile's 32 rows; the canvas adds a look at
// the painter's state per call and draws the bitmap's pixels in place.
#include "bench/support/BenchRatios.h"
#include "platform/gui/graphics/Bitmap.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>

#include <memory>
#include <vector>

namespace {

constexpr int FormWidth = 800, FormHeight = 600, Tile = 32, Count = 100;

std::vector<std::unique_ptr<TBitmap>> MakeBitmaps()
{
    std::vector<std::unique_ptr<TBitmap>> bitmaps;
    for (int i = 0; i < Count; ++i) {
        auto bmp = std::make_unique<TBitmap>();
        bmp->SetSize(Tile, Tile);
        bmp->Canvas->Brush->SetColor(TColor(RGB(i * 2, 255 - i, 90)));
        bmp->Canvas->FillRect(Rect(0, 0, Tile, Tile));
        bmp->Canvas->Ellipse(2, 2, Tile - 2, Tile - 2);
        bitmaps.push_back(std::move(bmp));
    }
    return bitmaps;
}

QPoint Place(int i)
{
    return QPoint((i % 20) * (Tile + 8), (i / 20) * (Tile + 8));
}

// The bitmaps drawn through the canvas onto a white form.
void DrawThroughCanvas(const std::vector<std::unique_ptr<TBitmap>>& bitmaps, TCanvas& canvas)
{
    for (int i = 0; i < Count; ++i)
        canvas.Draw(Place(i).x(), Place(i).y(), bitmaps[size_t(i)].get());
    canvas.ReleasePainter();
}

void DrawDirectly(const std::vector<QImage>& images, QImage& form)
{
    QPainter p(&form);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (int i = 0; i < Count; ++i)
        p.drawImage(QRect(Place(i), QSize(Tile, Tile)), images[size_t(i)], images[size_t(i)].rect());
    p.end();
}

std::vector<QImage> ImagesOf(const std::vector<std::unique_ptr<TBitmap>>& bitmaps)
{
    std::vector<QImage> images;
    for (const auto& bmp : bitmaps)
        images.push_back(bmp->Image());
    return images;
}

QImage WhiteForm()
{
    QImage form(FormWidth, FormHeight, QImage::Format_RGB32);
    form.fill(Qt::white);
    return form;
}

// Both ways draw the same form, pixel for pixel: checked before timing.
bool DrawAlike(benchmark::State& state)
{
    const auto bitmaps = MakeBitmaps();
    QImage ours = WhiteForm(), theirs = WhiteForm();
    TCanvas canvas;
    canvas.SetImage(&ours);
    DrawThroughCanvas(bitmaps, canvas);
    DrawDirectly(ImagesOf(bitmaps), theirs);
    if (ours != theirs)
        state.SkipWithError("the canvas and the painter draw different forms");
    return ours == theirs;
}

void CanvasDraw(benchmark::State& state)
{
    if (!DrawAlike(state))
        return;
    const auto bitmaps = MakeBitmaps();
    QImage form = WhiteForm();
    TCanvas canvas;
    canvas.SetImage(&form);
    for (auto _ : state) {
        DrawThroughCanvas(bitmaps, canvas);
        benchmark::DoNotOptimize(form.constBits());
    }
    state.SetItemsProcessed(state.iterations() * Count);
}

void QPainterDirect(benchmark::State& state)
{
    if (!DrawAlike(state))
        return;
    const std::vector<QImage> images = ImagesOf(MakeBitmaps());
    QImage form = WhiteForm();
    for (auto _ : state) {
        DrawDirectly(images, form);
        benchmark::DoNotOptimize(form.constBits());
    }
    state.SetItemsProcessed(state.iterations() * Count);
}

const int Ratios = AddBenchRatio("TCanvas::Draw of 100 bitmaps / the same QPainter calls", "CanvasDraw",
                                 "QPainterDirect", "a floor: the canvas layer calls the same painter");

} // namespace

BENCHMARK(QPainterDirect);
BENCHMARK(CanvasDraw);

// The application object (fonts, palette) lives for the whole run and goes
// before the process ends.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const int result = RunBenchmarksWithRatios();
    benchmark::Shutdown();
    return result;
}
