// Redrawing a label of 100 objects (every object drawn anew, then the window
// painted), against drawing the same finished object pictures onto a
// window-sized picture with plain QPainter. Turning pictures to black and
// white is measured in MonochromeBench.
#include "bench/support/BenchLabelWindow.h"
#include "bench/support/BenchRatios.h"
#include "label/FormLabel.h"
#include "label/LabelDrawing.h"
#include "label/ObjectPainter.h"
#include "platform/gui/forms/Application.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/gui/windows/WindowObject.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <string>
#include <vector>

namespace {

// A label window of 100 objects: texts, shapes, lines and barcodes.
struct LabelOf100 : TBenchLabelWindow {
    // Fills the window with MaxLabelObjects objects laid out ten to a row, each kind chosen by i %
    // 10.
    LabelOf100()
    {
        for (int i = 0; i < MaxLabelObjects; ++i) {
            ObjectProperties r;
            r.ResetObject(false);
            const int kind = i % 10;
            // Kinds 0 to 5 are used as the type itself, 6 gives a line, 7 and 8 text, and 9 a
            // barcode. For example, i = 27 gives kind 7, a text object.
            const int type = kind < 6 ? kind : kind == 6 ? otLine : kind < 9 ? otText : otBarcode;
            r.SetType(type);
            // Columns are 14 apart and rows 9.5 apart, while widths are 11 or 12 and the height is
            // 7, so neighbours do not overlap. For example, i = 27 sits at X 98, Y 19.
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
        Finish();
    }
};

LabelOf100& Label100()
{
    // A function-local static: the 100-object window is built on first use and shared by both rows
    // and the check.
    static LabelOf100 label;
    return label;
}

// The finished pictures, white made transparent, at their places.
std::vector<std::pair<QPoint, QImage>> PicturesOf(TFormLabel* label)
{
    std::vector<std::pair<QPoint, QImage>> pictures;
    // One picture per object, in label->Objects order, each placed at its image control's top-left
    // corner.
    for (const ObjectProperties& object : label->Objects) {
        TImage* image = object.Image;
        pictures.emplace_back(
            QPoint(image->GetLeft(), image->GetTop()),
            ObjectPicture(label, image, QRect(0, 0, image->GetWidth(), image->GetHeight()), true, true));
    }
    return pictures;
}

// The window and the plain painter show the same objects: every dot of an
// object's picture that is not white shows in the window at its place, in
// its colour. Checked before timing.
bool ShowsTheSamePictures(benchmark::State& state)
{
    TFormLabel* label = Label100().Label;
    // Resized and repainted before the grab, so the grab shows every object as currently drawn.
    ResizeLabel(label);
    label->Repaint();
    // The window's client widget is grabbed and converted to RGB32, so its pixels compare with the
    // pictures' colours with alpha set aside.
    const QImage window =
        ClientWidgetOf(label->TWinControl::Handle())->grab().toImage().convertToFormat(QImage::Format_RGB32);
    long dots = 0, differ = 0;
    for (const auto& [place, picture] : PicturesOf(label)) {
        const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < argb.height(); ++y)
            for (int x = 0; x < argb.width(); ++x) {
                const QRgb dot = argb.pixel(x, y);
                // Dots that are partly transparent, white, or outside the grabbed window are
                // skipped. Only the remaining opaque coloured dots must match.
                if (qAlpha(dot) < 255 || (dot & 0xFFFFFF) == 0xFFFFFF ||
                    !window.rect().contains(place + QPoint(x, y)))
                    continue;
                ++dots;
                differ += (window.pixel(place + QPoint(x, y)) & 0xFFFFFF) != (dot & 0xFFFFFF);
            }
    }
    // Zero dots also fails, so a run in which nothing was compared cannot pass the check.
    if (dots == 0 || differ > 0) {
        state.SkipWithError(("the window and the plain painter differ on " + std::to_string(differ) + " of " +
                             std::to_string(dots) + " dots")
                                .c_str());
        return false;
    }
    return true;
}

void RedrawLabelOf100Objects(benchmark::State& state)
{
    if (!ShowsTheSamePictures(state))
        return;
    TFormLabel* label = Label100().Label;
    for (auto _ : state) {
        // ResizeLabel and Repaint run together each iteration, the same pair the check ran before
        // its grab.
        ResizeLabel(label);
        label->Repaint();
    }
}
BENCHMARK(RedrawLabelOf100Objects)->Unit(benchmark::kMillisecond);

void PlainQPainterOf100Images(benchmark::State& state)
{
    if (!ShowsTheSamePictures(state))
        return;
    TFormLabel* label = Label100().Label;
    // Pictures are made once, outside the loop; only their drawing is timed.
    const std::vector<std::pair<QPoint, QImage>> pictures = PicturesOf(label);
    const TRect client = label->GetClientRect();
    QImage window(client.Width(), client.Height(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&window);
        // A grey background and a white rounded rectangle at 62,62 the size of the label, then
        // each picture at its place.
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

const int Ratios =
    AddBenchRatio("label redraw of 100 objects / plain QPainter of their pictures", "RedrawLabelOf100Objects",
                  "PlainQPainterOf100Images", "a floor: the plain painter draws pictures already made");

} // namespace
