// A small program that shows one label window inside a multiple-document
// frame, holding a text, every kind of shape and line, a picture and four
// barcodes, as the label editor will show a label. The end-to-end tests
// start it and photograph the window; "--save <file>" makes it photograph
// itself and end (for a look without an X server).
#include "label/FormDither.h"
#include "label/FormLabel.h"
#include "label/InternalFonts.h"
#include "label/LabelDrawing.h"
#include "label/LabelHost.h"
#include "platform/gui/forms/Application.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/gui/windows/WindowObject.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <cstring>

namespace {

// The View menu's grid is on, as a user designing a label has it.
struct ShowHost : TLabelHost {
    // Always reports the grid as on, so the window is drawn with its grid.
    bool GridOn() override { return true; }
};

// A photograph-like picture: a lit sphere on a shaded ground.
void FillPhoto(TBitmap* bitmap, int width, int height)
{
    // The ground runs from level 200 at the top down to 80 at the bottom. The sphere is centred at
    // 45% of the width and half the height, with a radius of 38% of the height.
    QImage photo(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double dx = (x - width * 0.45) / (height * 0.38), dy = (y - height * 0.5) / (height * 0.38);
            const double r2 = dx * dx + dy * dy;
            int level = int(200 - 120.0 * y / height);
            if (r2 < 1.0) {
                // Lambert-like shading from a light at the upper left. At the centre, light is
                // 0.62, so the level is 30 + 136 = 166; blue is raised by 20 for a cool tint.
                const double light = std::max(0.0, -0.5 * dx - 0.6 * dy + 0.62 * std::sqrt(1.0 - r2));
                level = int(30 + 220 * light);
            }
            level = std::clamp(level, 0, 255);
            photo.setPixel(x, y, qRgb(level, level, std::min(255, level + 20)));
        }
    }
    bitmap->SetImage(photo.convertToFormat(QImage::Format_BGR888));
}

ObjectProperties Shape(int type, float x, float y, float width, float height, float lineWidth = 0.4f)
{
    ObjectProperties r;
    r.ResetObject(false);
    r.SetType(type);
    r.SetX(x);
    r.SetY(y);
    r.SetWidth(width);
    r.SetHeight(height);
    r.SetLineWidth(lineWidth);
    return r;
}

ObjectProperties Text(float x, float y, const AnsiString& text, const AnsiString& font, int size)
{
    // The box of a text object defaults to 10 by 5; its size comes from the font and the size in
    // points.
    ObjectProperties r = Shape(otText, x, y, 10, 5);
    r.SetText(text);
    r.SetFont(font);
    r.SetSize(size);
    return r;
}

ObjectProperties Barcode(float x, float y, float width, float height, int barType, const AnsiString& text,
                         int barWidth = 2)
{
    ObjectProperties r = Shape(otBarcode, x, y, width, height);
    r.SetBarType(uint16_t(barType));
    r.SetText(text);
    r.SetBarWidth(barWidth);
    r.SetReadable(1);
    r.SetFont("INTERNAL5");
    r.SetSize(8);
    r.SetAlignment(1);
    return r;
}

void FillLabel(TFormLabel* label)
{
    label->Title = "Demo label";
    label->LabelWidth = 1000;
    label->LabelHeight = 700;
    label->AddObject(0, 0, Text(3, 3, "Best before 12.03.2026", "Liberation Sans", 12));
    ObjectProperties lot = Text(3, 10, "LOT A-1234", "INTERNAL1", 9);
    lot.SetFontStyle(ofsBold);
    label->AddObject(0, 0, lot);
    ObjectProperties inverse = Text(50, 3, "NET 500 g", "Liberation Sans", 10);
    inverse.SetInverse(1);
    label->AddObject(0, 0, inverse);
    ObjectProperties turned = Text(92, 4, "Turned", "DejaVu Sans", 8);
    turned.SetAngle(90);
    label->AddObject(0, 0, turned);

    // One shape for each object type from otCircle to otFilledRounded, spaced 11.5 apart according
    // to the type's value.
    for (int type = otCircle; type <= otFilledRounded; ++type)
        label->AddObject(0, 0, Shape(type, 3 + 11.5f * type, 18, 9, 7));
    ObjectProperties line = Shape(otLine, 3, 28, 68, 0.5f, 0.5f);
    label->AddObject(0, 0, line);
    ObjectProperties upright;
    upright.ResetObject(false);
    upright.SetType(otLine);
    upright.SetOrientation(1);
    upright.SetX(74);
    upright.SetY(18);
    upright.SetHeight(17);
    upright.SetLineWidth(0.3f);
    label->AddObject(0, 0, upright);

    TImage photo(nullptr);
    FillPhoto(photo.GetPicture()->GetBitmap(), 240, 170);
    TImage dithered(nullptr);
    // The label shows the dithered copy, not the grey picture.
    TFormDither::ApplyFloydSteinberg(&photo, &dithered);
    // The 240 by 170 pixel picture is scaled down by 12 into its box, which is 20 by about 14.2.
    ObjectProperties graphic = Shape(otGraphic, 78, 18, 240 / 12.0f, 170 / 12.0f);
    graphic.SourceImage = &dithered;
    label->AddObject(0, 0, graphic);

    label->AddObject(0, 0, Barcode(3, 36, 20, 14, 13, "590123412345"));
    label->AddObject(0, 0, Barcode(28, 36, 30, 14, 19, "VARNIMO-42"));
    label->AddObject(0, 0, Barcode(62, 36, 14, 14, 51, "https://example.com/varnimo", 5));
    label->AddObject(0, 0, Barcode(80, 36, 12, 12, 64, "LOT A-1234", 6));

    // The first text is the current object, the inverse text in the selection.
    label->CurrentImage = label->Objects[0].Image;
    label->Objects[2].Selected = 1;
}

} // namespace

int main(int argc, char* argv[])
{
    Application->Initialize(argc, argv);
    ShowHost host;
    SetLabelHost(&host);
    ApplyInternalFonts(1);

    // An MDI frame so that the label window appears inside it, as it does in the editor.
    auto* frame = new TForm(Application);
    frame->SetFormStyle(fsMDIForm);
    frame->SetCaption("Label window test");
    frame->SetBounds(20, 20, 960, 760);
    Application->MainForm = frame;
    frame->Show();

    TFormLabel* label = NewForm<TFormLabel>(Application);
    label->Show();
    // The label is filled after it is shown, then the caption and size are set from its content.
    FillLabel(label);
    label->UpdateCaption();
    ResizeLabel(label);

    const char* savePath = nullptr;
    // A "--save" that comes last, with no path after it, is ignored; when it is given twice, the
    // last one wins.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--save") == 0)
            savePath = argv[i + 1];
    if (savePath) {
        // After 300 ms of event handling the whole frame is grabbed and saved, and the application
        // then ends its run loop.
        QTimer::singleShot(300, [&] {
            WidgetOf(frame->Handle())->grab().save(QString::fromLocal8Bit(savePath));
            Application->Terminate();
        });
    }
    Application->Run();
    Application->Shutdown();
    return 0;
}
