#include "label/ShapeToImage.h"

#include "label/LabelDrawing.h"
#include "label/MainWindowServices.h"
#include "label/ObjectImages.h"
#include "label/PrinterDotsPerMm.h"
#include "label/VariableText.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/stdctrls/Image.h"

#include <memory>

namespace {

// A picture of the drawing's own, so that drawing for the printer never
// touches the pictures the label shows.
std::unique_ptr<TImage> PrivatePicture(const TImage* from)
{
    auto picture = std::make_unique<TImage>(nullptr);
    picture->SetAutoSize(true);
    if (from) {
        picture->GetPicture()->GetBitmap()->Assign(from->GetPicture()->GetBitmap());
        SetImageSize(picture.get(), from->GetPicture()->GetBitmap()->GetWidth(),
                     from->GetPicture()->GetBitmap()->GetHeight());
    }
    return picture;
}

} // namespace

bool ShapeToImage(TFormLabel* label, TImage* image, int border, ObjectProperties record,
                  TVariableTextAnswers& answers, bool* drawn)
{
    TTraceScope trace("Shape To Image");
    if (drawn)
        *drawn = true;
    // A copy: its setters must mark no label.
    record.SetOwner(nullptr);
    const int slot = record.Image ? record.Image->GetTag() : -1;
    image->SetTag(slot);
    // The printer prints the picture dot for dot, so it is drawn at the
    // printer's own resolution: at a whole number near it (11 for 11.81) it
    // would print 7% small, with barcode modules of 1.86 dots whose bars
    // come out one to three dots wide. At its own resolution every module
    // is a whole number of dots.
    const float dotsPerMm = GetPrinterDotsPerMm();
    const double dots = dotsPerMm;
    const int line = MmPixels(record.GetLineWidth(), dots);
    const int width = MmPixels(record.GetWidth(), dots);
    const int height = MmPixels(record.GetHeight(), dots);
    const int type = record.GetType();
    TBitmap* bitmap = image->GetPicture()->GetBitmap();
    TCanvas* canvas = bitmap->Canvas;
    TRect inset;
    if (type != otText) {
        if (type != otGraphic && type != otBarcode) {
            canvas->Pen->SetWidth(line);
            inset = TRect(line / 2, line / 2, width - line / 2, height - line / 2);
            SetImageSize(image, width, height);
        }
        canvas->Pen->SetColor(clWhite);
        canvas->Brush->SetColor(clWhite);
        canvas->Rectangle(0, 0, bitmap->GetWidth(), bitmap->GetHeight());
        canvas->Pen->SetColor(clBlack);
    }
    std::unique_ptr<TImage> source;
    switch (type) {
    case otText:
    case otBarcode: {
        const bool barcode = type == otBarcode;
        AnsiString value;
        if (!answers.AskVariableText(slot, record.GetText(), barcode, value))
            return false;
        record.SetText(value);
        if (barcode) {
            source = PrivatePicture(nullptr);
            record.SourceImage = source.get();
            record.Modified = 1;
            const BarcodeResult result = DrawBarcodeToImage(label, image, record, border, dots);
            if (drawn)
                *drawn = result == BARCODE_OK;
        } else {
            DrawTextToImage(label, image, record, border, dots);
        }
        break;
    }
    case otGraphic:
        source = PrivatePicture(record.SourceImage);
        record.SourceImage = source.get();
        DrawGraphicToImage(label, image, record, border, dots);
        break;
    case otCircle:
    case otFilledCircle:
    case otRounded:
    case otFilledRounded: {
        const bool filled = type == otFilledCircle || type == otFilledRounded;
        if (filled)
            canvas->Brush->SetColor(clBlack);
        if (type == otCircle || type == otFilledCircle)
            canvas->Ellipse(inset);
        else
            canvas->RoundRect(inset.Left, inset.Top, inset.Right, inset.Bottom, width / 2, height / 2);
        canvas->Brush->SetColor(clWhite);
        break;
    }
    default:
        break;
    }
    canvas->ReleasePainter();
    return true;
}
