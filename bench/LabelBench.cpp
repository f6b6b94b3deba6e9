// The label window's hot paths, each against a baseline in the same run:
// - error diffusion of a 2000 x 3000 photograph to black and white, against
//   Qt's own conversion with Qt::DiffuseDither (given the 32-bit picture Qt
//   converts fastest). Ours is bound by the chain from pixel to pixel: each
//   pixel's value waits for the error carried from the one before, an add
//   and a table load, and serpentine rows leave no two rows to overlap. The
//   rest (reading the colour bytes, the shares below, writing 24-bit
//   output, about an eighth of the time) runs beside that chain;
// - redrawing a label of 100 objects (every object drawn anew, then the
//   window painted), against drawing the same finished object pictures onto
//   a window-sized picture with plain QPainter.
#include "label/FormLabel.h"
#include "label/LabelDrawing.h"
#include "label/Monochrome.h"
#include "platform/gui/forms/Application.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/stdctrls/Image.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <vector>

namespace {

constexpr int PhotoWidth = 2000, PhotoHeight = 3000;

// A photograph-like picture: smooth shading, edges and fine grain.
QImage Photo()
{
    QImage photo(PhotoWidth, PhotoHeight, QImage::Format_RGB32);
    uint32_t seed = 12345;
    for (int y = 0; y < PhotoHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < PhotoWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const double shade = 0.5 + 0.35 * std::sin(x / 150.0) * std::cos(y / 220.0);
            const int grain = int(seed >> 27) - 16;
            const int base = int(shade * 255) + grain + ((x / 400 + y / 500) % 2) * 30;
            const int v = std::clamp(base, 0, 255);
            row[x] = qRgb(v, std::clamp(v + 10, 0, 255), std::clamp(v - 10, 0, 255));
        }
    }
    return photo;
}

const QImage& PhotoRgb32()
{
    static const QImage photo = Photo();
    return photo;
}

void DiffusionOurs(benchmark::State& state)
{
    QImage source = PhotoRgb32().convertToFormat(QImage::Format_BGR888);
    QImage destination(source.size(), QImage::Format_BGR888);
    const TBgrPicture from{source.width(), source.height(), source.bits(), source.bytesPerLine()};
    const TBgrPicture to{destination.width(), destination.height(), destination.bits(),
                         destination.bytesPerLine()};
    for (auto _ : state) {
        DiffusePicture(from, to);
        benchmark::DoNotOptimize(destination.bits());
    }
    state.SetItemsProcessed(state.iterations() * PhotoWidth * PhotoHeight);
}
BENCHMARK(DiffusionOurs)->Unit(benchmark::kMillisecond);

void DiffusionQt(benchmark::State& state)
{
    const QImage& source = PhotoRgb32();
    for (auto _ : state) {
        QImage mono = source.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::DiffuseDither);
        benchmark::DoNotOptimize(mono.bits());
    }
    state.SetItemsProcessed(state.iterations() * PhotoWidth * PhotoHeight);
}
BENCHMARK(DiffusionQt)->Unit(benchmark::kMillisecond);

// A label window of 100 objects: texts, shapes, lines and barcodes.
struct LabelOf100 {
    LabelOf100()
    {
        Application->Initialize();
        Frame = new TForm(Application);
        Frame->SetFormStyle(fsMDIForm);
        Frame->SetBounds(0, 0, 1000, 800);
        Application->MainForm = Frame;
        Frame->Show();
        Label = NewForm<TFormLabel>(Application);
        Label->Show();
        Label->LabelWidth = 1500;
        Label->LabelHeight = 1000;
        for (int i = 0; i < MaxLabelObjects; ++i) {
            ObjectProperties r;
            r.ResetObject(false);
            const int kind = i % 10;
            const int type = kind < 6 ? kind : kind == 6 ? otLine : kind < 9 ? otText : otBarcode;
            r.SetType(type);
            r.SetX(float(i % 10) * 14.0f);
            r.SetY(float(i / 10) * 9.5f);
            r.SetWidth(type == otBarcode ? 12.0f : 11.0f);
            r.SetHeight(7);
            r.SetLineWidth(type == otLine ? 0.3f : 0.4f);
            if (type == otText) {
                r.SetText("Lot " + std::to_string(i));
                r.SetFont("Liberation Sans");
                r.SetSize(8);
            }
            if (type == otBarcode) {
                r.SetBarType(19);
                r.SetText("V" + std::to_string(1000 + i));
                r.SetBarWidth(1);
                r.SetFont("INTERNAL5");
            }
            Label->AddObject(0, 0, r);
        }
        ResizeLabel(Label);
        Label->Repaint();
    }
    ~LabelOf100()
    {
        Application->MainForm = nullptr;
        delete Frame;
    }
    TForm* Frame;
    TFormLabel* Label;
};

LabelOf100& Label100()
{
    static LabelOf100 label;
    return label;
}

void RedrawLabelOf100Objects(benchmark::State& state)
{
    TFormLabel* label = Label100().Label;
    for (auto _ : state) {
        ResizeLabel(label);
        label->Repaint();
    }
}
BENCHMARK(RedrawLabelOf100Objects)->Unit(benchmark::kMillisecond);

void PlainQPainterOf100Images(benchmark::State& state)
{
    TFormLabel* label = Label100().Label;
    // The finished pictures, white made transparent, at their places.
    std::vector<std::pair<QPoint, QImage>> pictures;
    for (const ObjectProperties& object : label->Objects) {
        QImage image =
            object.Image->GetPicture()->GetBitmap()->ToImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if ((row[x] & 0xFFFFFF) == 0xFFFFFF)
                    row[x] = 0;
        }
        pictures.emplace_back(QPoint(object.Image->GetLeft(), object.Image->GetTop()),
                              image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    const TRect client = label->GetClientRect();
    QImage window(client.Width(), client.Height(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&window);
        painter.fillRect(window.rect(), QColor(0xC0, 0xC0, 0xC0));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRect(62, 62, label->LabelPixelWidth, label->LabelPixelHeight), 10, 10);
        for (const auto& [place, image] : pictures)
            painter.drawImage(place, image);
        painter.end();
        benchmark::DoNotOptimize(window.bits());
    }
}
BENCHMARK(PlainQPainterOf100Images)->Unit(benchmark::kMillisecond);

} // namespace
