#include "label/LabelDrawing.h"

#include "label/FormLabel.h"
#include "label/LabelHost.h"
#include "label/MainWindowServices.h"
#include "label/ObjectImages.h"
#include "label/ObjectPainter.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/controls/ScrollingWinControl.h"
#include "platform/gui/forms/Application.h"
#include "platform/gui/forms/Screen.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/gui/stdctrls/Panel.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/FloatConv.h"

#include <QImage>

#include <algorithm>
#include <string>

namespace {

// Room drawn beyond the window on each side.
constexpr int OffScreenMargin = 10;
// Rows of plain ruler colour before the shading starts, and its step per row.
constexpr int RulerPlainRows = 9;
constexpr int RulerShadeStep = 3;
// Ticks rise from the ruler's edge: numbered every 10 mm, longer every 5.
constexpr int TickNumbered = 12;
constexpr int TickFive = 9;
constexpr int TickOne = 5;
constexpr int RulerFontHeight = -9;
constexpr const char* RulerFontName = "Tahoma";

int Pixels(double value)
{
    return int(value);
}

TCanvas* ImageCanvas(TImage* image)
{
    return image->GetPicture()->GetBitmap()->Canvas;
}

// A colour darkened by `amount` in each channel, stopping at 0.
TColor Darker(TColor colour, int amount)
{
    const int rgb = ColorToRGB(colour);
    const int red = std::max(0, (rgb & 0xFF) - amount);
    const int green = std::max(0, ((rgb >> 8) & 0xFF) - amount);
    const int blue = std::max(0, ((rgb >> 16) & 0xFF) - amount);
    return TColor(red | (green << 8) | (blue << 16));
}

bool IsShapeOrLine(int type)
{
    return type >= otCircle && type <= otLine && type != otText && type != otUnused;
}

// Prepares a ruler image of `along` x `across` pixels and returns its canvas.
TCanvas* StartRuler(TImage* image, int width, int height)
{
    SetImageSize(image, width, height);
    TCanvas* canvas = ImageCanvas(image);
    canvas->Font->SetName(RulerFontName);
    canvas->Font->SetHeight(RulerFontHeight);
    canvas->Pen->SetMode(pmCopy);
    canvas->Pen->SetWidth(1);
    canvas->Pen->SetStyle(psSolid);
    return canvas;
}

// The ticks of a ruler: from -5 mm to lengthMm, the first at `offset`, one
// every `zoom` pixels, rising from the ruler's edge; Tick(position, length,
// number or nullptr) draws one.
template <class TickFunction> void RulerTicks(int offset, int zoom, int lengthMm, TickFunction Tick)
{
    int position = offset;
    for (int mm = -LabelOriginMm; mm <= lengthMm; ++mm, position += zoom) {
        if (mm % 10 == 0 && mm > -LabelOriginMm) {
            const std::string number = std::to_string(mm);
            Tick(position, TickNumbered, &number);
        } else if (mm % 5 == 0) {
            Tick(position, TickFive, nullptr);
        } else {
            Tick(position, TickOne, nullptr);
        }
    }
}

// A line with the pen as it is, leaving the pen mode alone.
void Line(TCanvas* canvas, int x1, int y1, int x2, int y2)
{
    canvas->MoveTo(x1, y1);
    canvas->LineTo(x2, y2);
}

void StartNotXorPen(TCanvas* canvas, TColor colour)
{
    canvas->Pen->SetColor(colour);
    canvas->Pen->SetWidth(1);
    canvas->Pen->SetStyle(psSolid);
    canvas->Pen->SetMode(pmNotXor);
}

} // namespace

int LabelPixels(int tenthsOfMm, int zoom)
{
    return tenthsOfMm * zoom / 10;
}

int GridStep(int zoom, int gridSizeIndex)
{
    static constexpr int Steps[] = {1, 2, 5};
    const int index = std::clamp(gridSizeIndex, 0, 2);
    const int step = Steps[index] * zoom;
    return step > 3 ? step : 0;
}

int MmPixels(double mm, double zoom)
{
    constexpr double FileResolutionMm = 0.001;
    return Pixels((mm + FileResolutionMm) * zoom);
}

int ObjectImageLeft(float xMm, int zoom, int labelAreaLeft)
{
    return MmPixels(double(xMm) + LabelOriginMm, zoom) - ObjectImageMargin + labelAreaLeft;
}

int ObjectImageTop(float yMm, int zoom, int labelAreaTop)
{
    return MmPixels(double(yMm) + LabelOriginMm, zoom) - ObjectImageMargin + labelAreaTop;
}

void DrawLabelBackground(TFormLabel* label, QImage& image)
{
    TCanvas canvas;
    canvas.SetImage(&image);
    canvas.Pen->SetStyle(psSolid);
    canvas.Pen->SetColor(WorkAreaColour);
    canvas.Brush->SetColor(WorkAreaColour);
    canvas.Rectangle(0, 0, image.width(), image.height());

    TLabelHost* host = LabelHost();
    const int areaLeft = label->LabelAreaLeft();
    const int areaTop = label->LabelAreaTop();
    const int left = areaLeft + LabelOriginMm * label->Zoom;
    const int top = areaTop + LabelOriginMm * label->Zoom;
    canvas.Brush->SetColor(clWhite);
    canvas.Pen->SetColor(host->BlackAroundLabel() ? clBlack : clWhite);
    canvas.RoundRect(left, top, left + label->LabelPixelWidth, top + label->LabelPixelHeight,
                     label->LabelPixelWidth >> 5, label->LabelPixelHeight >> 5);
    canvas.ReleasePainter();

    if (!host->GridOn())
        return;
    const int step = GridStep(label->Zoom, host->GridSizeIndex());
    if (step == 0)
        return;
    // One black dot at every step, rows of pixels written directly.
    const QRgb black = qRgb(0, 0, 0);
    for (int y = areaTop; y < image.height(); y += step) {
        if (y < 0)
            continue;
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = areaLeft; x < image.width(); x += step)
            if (x >= 0)
                row[x] = black;
    }
}

void DrawLabelOnForm(TFormLabel* label)
{
    TTraceScope trace("Draw label on form");
    // The pointer marks stay: the window draws them again over what it
    // painted (a paint may cover only part of the window, and marks taken
    // away over the whole of it would stay behind outside that part).
    const TRect client = label->GetClientRect();
    QImage offScreen(client.Width() + OffScreenMargin, client.Height() + OffScreenMargin,
                     QImage::Format_RGB32);
    DrawLabelBackground(label, offScreen);
    TCanvas* canvas = label->GetCanvas();
    canvas->StretchBltImage(TRect(0, 0, offScreen.width(), offScreen.height()), offScreen,
                            TRect(0, 0, offScreen.width(), offScreen.height()), SRCCOPY);
    DrawRulers(label);
}

void DrawRulers(TFormLabel* label)
{
    DrawRulerHorizontal(label, label->_ImageHorizontalRuler, label->_ImageVerticalRuler->GetWidth() + 1,
                        label->Zoom, label->LabelWidth / 10 + 15);
    DrawRulerVertical(label, label->_ImageVerticalRuler, 0, label->Zoom, label->LabelHeight / 10 + 10);
}

void ResizeLabel(TFormLabel* label)
{
    TTraceScope trace("Resize label");
    label->LabelPixelWidth = LabelPixels(label->LabelWidth, label->Zoom);
    label->LabelPixelHeight = LabelPixels(label->LabelHeight, label->Zoom);
    for (ObjectProperties& object : label->Objects)
        if (object.Image)
            DrawObject(label, object.Image, 0);
    // The rulers are drawn here too, not only when the window paints: a
    // window whose rulers and the windows in front cover all the rest of it
    // is not painted, and would show rulers never drawn and no scroll bars.
    // The pointer marks go on them again, as after a paint.
    DrawRulers(label);
    if (label->LastPointerX != -1 || label->LastPointerY != -1)
        DrawPointerMarks(label, label->LastPointerX, label->LastPointerY, PointerMarkColour);
    label->Invalidate();
}

int SetPenWidth(TFormLabel* label, TImage* image)
{
    const ObjectProperties* object = label->ObjectOf(image);
    int width = 0;
    if (object) {
        const int type = object->GetType();
        if (type == otCircle || type == otRectangle || type == otRounded || type == otLine)
            width = std::max(1, MmPixels(object->GetLineWidth(), label->Zoom));
    }
    ImageCanvas(image)->Pen->SetWidth(width);
    return width;
}

void DrawObject(TFormLabel* label, TImage* image, int showInfo)
{
    TTraceScope trace("Draw object");
    ObjectProperties* found = label->ObjectOf(image);
    if (!found)
        return;
    ObjectProperties& object = *found;
    const int type = object.GetType();
    if (type < otCircle || type > otBarcode) {
        Trace("BAD SHAPE", true);
        return;
    }
    if (type == otUnused)
        return;

    // Shapes and lines hold no angle: a quarter turn exchanges their sides.
    if (IsShapeOrLine(type) && object.GetAngle() != 0) {
        if (object.GetAngle() == 90 || object.GetAngle() == 270) {
            const float width = object.GetWidth(), height = object.GetHeight();
            object.SetOrientation(object.GetOrientation() == 0 ? 1 : 0);
            object.SetWidth(height);
            object.SetHeight(width);
            if (type == otLine) {
                if (object.GetOrientation() == 1)
                    object.SetWidth(object.GetLineWidth());
                else
                    object.SetHeight(object.GetLineWidth());
            }
        }
        object.SetAngle(0);
    }

    SetPenWidth(label, image);
    const int zoom = label->Zoom;
    image->SetBounds(ObjectImageLeft(object.GetX(), zoom, label->LabelAreaLeft()),
                     ObjectImageTop(object.GetY(), zoom, label->LabelAreaTop()), image->GetWidth(),
                     image->GetHeight());

    if (PaintsItself(type)) {
        // Drawn when the window paints, the visible part only: the image
        // control takes the object's size and keeps no picture.
        if (type == otGraphic)
            TurnGraphicPicture(object);
        image->GetPicture()->GetBitmap()->SetSize(0, 0);
        image->SetBounds(image->GetLeft(), image->GetTop(),
                         MmPixels(object.GetRotatedWidth(), zoom) + 2 * ObjectImageMargin,
                         MmPixels(object.GetRotatedHeight(), zoom) + 2 * ObjectImageMargin);
        image->Invalidate();
        object.Modified = 0;
    } else if (type == otText) {
        DrawTextToImage(label, image, object, ObjectImageMargin, zoom);
    } else if (type == otBarcode) {
        DrawBarcodeToImage(label, image, object, ObjectImageMargin, zoom);
    }

    if (showInfo == 1) {
        LabelHost()->ShowObjectInfo(object.GetType(), object.GetAngle(), object.GetSize(),
                                    object.GetLineWidth(), object.GetY(), object.GetX(), object.GetHeight(),
                                    object.GetWidth());
        LabelHost()->ShowLabelNote(TextBeyondLabelNote(*label, object));
    }
    DrawSelectionMarks(label, image);
}

TMessageMaker TextBeyondLabelNote(const TFormLabel& label, const ObjectProperties& object)
{
    if (object.GetType() != otText)
        return {};
    const double labelWidth = label.LabelWidth / 10.0, labelHeight = label.LabelHeight / 10.0;
    const double left = object.GetX(), top = object.GetY();
    const double right = left + object.GetRotatedWidth(), bottom = top + object.GetRotatedHeight();
    const double beyond = std::max({-left, -top, right - labelWidth, bottom - labelHeight});
    // Less than a hundredth of a millimetre is the rounding of the sizes.
    if (beyond < 0.01)
        return {};
    const double shown = std::max(beyond, 0.1);
    return [shown] { return MessageText(TextBeyondLabel, {AnsiToWide(FormatFloat("0.0", shown))}); };
}

void DrawSelectionMarks(TFormLabel* label, TImage* image)
{
    // The marks are painted with the object whenever the window paints.
    if (label->ObjectOf(image))
        image->Invalidate();
}

void DrawFrame(TFormLabel* /*label*/, int x1, int y1, TCanvas* canvas, TColor colour, TPenStyle style, int y2,
               int x2)
{
    canvas->Pen->SetColor(colour);
    canvas->Pen->SetStyle(style);
    canvas->Pen->SetMode(pmNotXor);
    canvas->Polyline({TPoint(x1, y1), TPoint(x1, y2), TPoint(x2, y2), TPoint(x2, y1), TPoint(x1, y1)});
    canvas->Pen->SetMode(pmCopy);
}

void DrawPointerMarks(TFormLabel* label, int x, int y, TColor colour)
{
    TCanvas* window = label->GetCanvas();
    TCanvas* horizontal = ImageCanvas(label->_ImageHorizontalRuler);
    TCanvas* vertical = ImageCanvas(label->_ImageVerticalRuler);
    StartNotXorPen(window, colour);
    StartNotXorPen(horizontal, colour);
    StartNotXorPen(vertical, colour);
    const TRect client = label->GetClientRect();
    const bool crosshairs = LabelHost()->CrosshairsOn();
    // Marks only over the label area, never over the other ruler.
    const int leftEdge = std::max(label->LabelAreaLeft(),
                                  label->_PanelRulerLeft->GetLeft() + label->_PanelRulerLeft->GetWidth());
    const int topEdge =
        std::max(label->LabelAreaTop(), label->_PanelRulerTop->GetTop() + label->_PanelRulerTop->GetHeight());
    if (x >= leftEdge) {
        // The ruler follows the label: its x is the window's less its left.
        const int rulerX = x - label->_PanelRulerTop->GetLeft() - label->_ImageHorizontalRuler->GetLeft();
        const int bottom = label->_ImageHorizontalRuler->GetHeight();
        Line(horizontal, rulerX, bottom - PointerMarkLength, rulerX, bottom);
        if (crosshairs)
            Line(window, x, label->LabelAreaTop(), x, client.Bottom);
    }
    if (y >= topEdge) {
        const int rulerY = y - label->_PanelRulerLeft->GetTop() - label->_ImageVerticalRuler->GetTop();
        const int right = label->_ImageVerticalRuler->GetWidth();
        Line(vertical, right - PointerMarkLength, rulerY, right, rulerY);
        if (crosshairs)
            Line(window, label->LabelAreaLeft(), y, client.Right, y);
    }
    for (TCanvas* canvas : {window, horizontal, vertical}) {
        canvas->Pen->SetMode(pmCopy);
        canvas->ReleasePainter();
    }
    label->_ImageHorizontalRuler->Invalidate();
    label->_ImageVerticalRuler->Invalidate();
}

void TrackPointer(TFormLabel* label, int x, int y, TColor colour, int& lastY, int& lastX)
{
    // Marks on the screen are taken away whether or not the application is
    // still active; none are drawn once the window is closing.
    if (label->IsClosing)
        return;
    // Drawing the marks at the last position again takes them away; only
    // the axis that moved is touched.
    const int oldX = x != lastX ? lastX : -1;
    const int oldY = y != lastY ? lastY : -1;
    if (oldX >= label->LabelAreaLeft() || oldY >= label->LabelAreaTop())
        DrawPointerMarks(label, oldX, oldY, colour);
    lastX = x;
    lastY = y;
}

void DrawRulerHorizontal(TFormLabel* label, TImage* image, int offset, int zoom, int lengthMm)
{
    TTraceScope trace("Draw ruler lines horizontal");
    TLabelHost* host = LabelHost();
    const int length = std::max(lengthMm * zoom, Screen->Width());
    const int width = length + offset + OffScreenMargin;
    const int height = image->GetHeight();
    TCanvas* canvas = StartRuler(image, width, height);
    // The scroll marker lies beyond the label so that the window scrolls over all of it.
    label->_PanelForceScroll->SetLeft(lengthMm * zoom + offset + 20 -
                                      label->GetHorzScrollBar()->GetPosition());

    const TColor cream = host->RulerColour();
    canvas->Brush->SetStyle(bsSolid);
    canvas->Brush->SetColor(cream);
    canvas->FillRect(TRect(0, 0, width, RulerPlainRows));
    canvas->Pen->SetColor(cream);
    for (int i = 0; i <= height; ++i) {
        if (i >= RulerPlainRows) {
            canvas->Pen->SetColor(Darker(cream, RulerShadeStep * (i - RulerPlainRows)));
            Line(canvas, i, i, width, i);
        }
        Line(canvas, i, i, i, height);
    }
    canvas->Pen->SetColor(clBlack);
    Line(canvas, offset - 1, 0, offset - 1, height);
    Line(canvas, offset, 0, offset, height);
    canvas->Brush->SetStyle(bsClear);
    canvas->Font->SetColor(host->RulerFontColour());
    canvas->TextOutW(4, 3, MessageText(TextRulerUnit));
    RulerTicks(offset, zoom, lengthMm, [&](int x, int tick, const std::string* number) {
        Line(canvas, x, height - tick, x, height);
        if (number)
            canvas->TextOut(x - 2 * int(number->size()), 4, *number);
    });
    canvas->ReleasePainter();
}

void DrawRulerVertical(TFormLabel* label, TImage* image, int offset, int zoom, int lengthMm)
{
    TTraceScope trace("Draw ruler lines vertical");
    TLabelHost* host = LabelHost();
    const int length = std::max(lengthMm * zoom, Screen->Height());
    const int height = length + offset + OffScreenMargin;
    const int width = image->GetWidth();
    TCanvas* canvas = StartRuler(image, width, height);
    label->_PanelForceScroll->SetTop(lengthMm * zoom + offset + 20 -
                                     label->GetVertScrollBar()->GetPosition());

    const TColor cream = host->RulerColour();
    canvas->Brush->SetStyle(bsSolid);
    canvas->Brush->SetColor(cream);
    canvas->FillRect(TRect(0, 0, RulerPlainRows, height));
    canvas->Pen->SetColor(cream);
    for (int i = 0; i <= width; ++i) {
        if (i >= RulerPlainRows) {
            canvas->Pen->SetColor(Darker(cream, RulerShadeStep * (i - RulerPlainRows)));
            Line(canvas, i, i, i, height);
        }
        Line(canvas, i, i, width, i);
    }
    canvas->Pen->SetColor(clBlack);
    Line(canvas, 0, offset - 1, width, offset - 1);
    Line(canvas, 0, offset, width, offset);
    canvas->Brush->SetStyle(bsClear);
    canvas->Font->SetColor(host->RulerFontColour());
    RulerTicks(offset, zoom, lengthMm, [&](int y, int tick, const std::string* number) {
        Line(canvas, width - tick, y, width, y);
        if (number)
            canvas->TextOut(12 - 4 * int(number->size()), y - 6, *number);
    });
    canvas->ReleasePainter();
}
