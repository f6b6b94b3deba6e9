/*
 * Paints one object image onto a canvas, clipped to the part being drawn. Shapes and lines are
 * drawn straight from the record's measures. A graphic's one-bit SourceImage is scaled, pixel by
 * pixel, into just the clipped part. A text or barcode gives only the clipped part of its picture:
 * a text's is rasterized from its kept layout and turned, and any other is copied from the image's
 * bitmap, with pure white made transparent so lower objects show through. PaintObject picks one of
 * these paths by type and then adds the selection marks, and ObjectPicture runs it on a fresh
 * QImage whose origin is shifted by the area's corner.
 */
#include "label/ObjectPainter.h"

#include "label/BitmapScanLines.h"
#include "label/FormLabel.h"
#include "label/LabelDrawing.h"
#include "label/LabelHost.h"
#include "label/MainWindowServices.h"
#include "label/ObjectImage.h"
#include "label/ObjectImages.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/stdctrls/Image.h"

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Handles of a selected object.
constexpr int HandleSize = 8;
// Fully transparent in premultiplied ARGB; ScaledPart starts from it and PaintKeptPicture turns
// white into it.
constexpr QRgb Transparent = 0;
constexpr QRgb OpaqueBlack = 0xFF000000u;

// The range test depends on the order of the type codes: any code from otCircle to otLine counts,
// except otText and otUnused.
bool IsShapeOrLine(int type)
{
    return type >= otCircle && type <= otLine && type != otText && type != otUnused;
}

TBitmap* BitmapOf(TImage* image)
{
    return image->GetPicture()->GetBitmap();
}

// Shapes and lines as DrawObject lays them out, drawn with a clear brush:
// what a shape does not cover shows what lies below it.
void PaintShape(TFormLabel* label, const ObjectProperties& object, TCanvas* canvas, const TPoint& origin)
{
    const int type = object.GetType();
    const int zoom = label->Zoom;
    // Filled shapes keep a pen width of 0; only outlined shapes and lines get a pen, and it is at
    // least one pixel however thin the line width is.
    int penWidth = 0;
    if (type == otCircle || type == otRectangle || type == otRounded || type == otLine)
        penWidth = std::max(1, MmPixels(object.GetLineWidth(), zoom));
    canvas->Pen->SetMode(pmCopy);
    canvas->Pen->SetStyle(psSolid);
    canvas->Pen->SetColor(clBlack);
    canvas->Pen->SetWidth(penWidth);
    canvas->Brush->SetStyle(bsClear);
    const int w = MmPixels(object.GetWidth(), zoom);
    const int h = MmPixels(object.GetHeight(), zoom);
    // Half the pen insets the stroked rectangle so the stroke stays inside the frame: with a
    // 40-pixel width and a 5-pixel pen, p is 2 and r runs from left + 2 to left + 38.
    const int p = penWidth / 2;
    const int left = origin.X + ObjectImageMargin, top = origin.Y + ObjectImageMargin;
    const TRect r(left + p, top + p, left + w - p, top + h - p);
    const bool filled = type == otFilledCircle || type == otFilledRectangle || type == otFilledRounded;
    // A line is drawn with FillRect, so it needs the black brush just as the filled shapes do.
    if (filled || type == otLine) {
        canvas->Brush->SetStyle(bsSolid);
        canvas->Brush->SetColor(clBlack);
    }
    switch (type) {
    case otCircle:
    case otFilledCircle:
        canvas->Ellipse(r);
        break;
    case otRectangle: {
        // The pen's band inside the object's frame, as wide as the pen
        // whether that is odd or even: a pen stroked along the rectangle
        // would fall a pixel short of the frame at even widths.
        const TRect frame(left, top, left + w, top + h);
        canvas->Brush->SetStyle(bsSolid);
        canvas->Brush->SetColor(clBlack);
        canvas->FillRect(TRect(frame.Left, frame.Top, frame.Right, frame.Top + penWidth));
        canvas->FillRect(TRect(frame.Left, frame.Bottom - penWidth, frame.Right, frame.Bottom));
        canvas->FillRect(TRect(frame.Left, frame.Top, frame.Left + penWidth, frame.Bottom));
        canvas->FillRect(TRect(frame.Right - penWidth, frame.Top, frame.Right, frame.Bottom));
        break;
    }
    case otRounded:
    case otFilledRounded:
        // Corner ellipses are half the object's width and height, so the rounding grows with the
        // object.
        canvas->RoundRect(r.Left, r.Top, r.Right, r.Bottom, w / 2, h / 2);
        break;
    case otFilledRectangle:
        canvas->FillRect(r);
        break;
    case otLine:
        // Orientation 0 is a horizontal band one pen thick along the top; any other orientation is
        // a vertical band down the left.
        if (object.GetOrientation() == 0)
            canvas->FillRect(TRect(left, top, left + w, top + penWidth));
        else
            canvas->FillRect(TRect(left, top, left + penWidth, top + h));
        break;
    default:
        break;
    }
    // The brush goes back to solid white for whatever draws on this canvas next.
    canvas->Brush->SetStyle(bsSolid);
    canvas->Brush->SetColor(clWhite);
}

// Where the source pixel of each target pixel lies: the one under the
// target pixel's middle.
std::vector<int> SourceIndex(int from, int to, int targetSize, int sourceSize)
{
    std::vector<int> index;
    index.reserve(size_t(std::max(0, to - from)));
    for (int t = from; t < to; ++t)
        index.push_back(int((int64_t(t) * 2 + 1) * sourceSize / (int64_t(targetSize) * 2)));
    return index;
}

// The part `area` (image pixels) of a graphic's one-bit picture stretched
// into `target` (image pixels): black where it is black, transparent
// elsewhere.
QImage ScaledPart(TBitmap* picture, const QRect& target, const QRect& area)
{
    TBitmapScanLines rows(*picture);
    const int sourceWidth = rows.GetWidth(), sourceHeight = rows.GetHeight();
    QImage part(area.size(), QImage::Format_ARGB32_Premultiplied);
    // Only black pixels are written below; everything else stays transparent, so the graphic draws
    // no white.
    part.fill(Transparent);
    if (sourceWidth <= 0 || sourceHeight <= 0)
        return part;
    // The indices are counted from target's corner, and area lies inside target because
    // PaintGraphic intersects them first.
    const std::vector<int> xs = SourceIndex(area.left() - target.left(), area.right() + 1 - target.left(),
                                            target.width(), sourceWidth);
    const std::vector<int> ys = SourceIndex(area.top() - target.top(), area.bottom() + 1 - target.top(),
                                            target.height(), sourceHeight);
    for (int y = 0; y < area.height(); ++y) {
        const unsigned char* line = rows.ScanLine(ys[size_t(y)]);
        auto* out = reinterpret_cast<QRgb*>(part.scanLine(y));
        for (int x = 0; x < area.width(); ++x) {
            const int sx = xs[size_t(x)];
            // A 0 bit is black (TBitmapScanLines keeps 1 for white).
            if (!(line[sx >> 3] & (0x80 >> (sx & 7))))
                out[x] = OpaqueBlack;
        }
    }
    return part;
}

void PaintGraphic(const ObjectProperties& object, TImage* image, TCanvas* canvas, const TPoint& origin,
                  const TRect& clip)
{
    if (!object.SourceImage)
        return;
    // The stretch target is the image less the margin on each side; the picture is scaled to it
    // whatever its own size.
    const QRect target(ObjectImageMargin, ObjectImageMargin, image->GetWidth() - 2 * ObjectImageMargin,
                       image->GetHeight() - 2 * ObjectImageMargin);
    // The clip arrives in canvas pixels and is moved into image pixels by subtracting the origin;
    // the result is moved back to canvas pixels for drawing.
    const QRect area = target.intersected(clip.ToQRect().translated(-origin.X, -origin.Y));
    if (area.isEmpty())
        return;
    const QImage part = ScaledPart(BitmapOf(object.SourceImage), target, area);
    canvas->DrawImage(TRect::FromQRect(area.translated(origin.X, origin.Y)), part);
}

// Where the part `area` of a picture turned by quarter turns clockwise lies
// in the picture before the turn (of `width` x `height`).
QRect UnturnedArea(const QRect& area, int turns, int width, int height)
{
    const int x1 = area.left(), y1 = area.top(), x2 = area.right() + 1, y2 = area.bottom() + 1;
    switch (turns) {
    case 1:
        // For one turn, the columns of the turned picture come from the rows of the unturned one
        // counted from the bottom. With height 100 and area columns 10..19, rows 0..4, the source
        // is x 0..4, y 80..89, that is QRect(0, 80, 5, 10).
        return QRect(y1, height - x2, area.height(), area.width());
    case 2:
        return QRect(width - x2, height - y2, area.width(), area.height());
    case 3:
        return QRect(width - y2, x1, area.height(), area.width());
    default:
        return area;
    }
}

// The part `area` (image pixels) of what a text or barcode object shows:
// a text's drawn from its layout, a barcode's taken from its picture.
QImage KeptPart(TImage* image, const QRect& area)
{
    auto* objectImage = dynamic_cast<TObjectImage*>(image);
    if (objectImage && objectImage->TextLayout) {
        const TLaidOutText& layout = *objectImage->TextLayout;
        // Parts beyond the image are dropped before rasterizing, and nothing outside the image is
        // drawn.
        const QRect part = area.intersected(QRect(0, 0, image->GetWidth(), image->GetHeight()));
        if (part.isEmpty())
            return QImage();
        TBitmap unturned;
        // Only the needed rectangle of the unturned picture is rasterized, then turned the
        // layout's quarter turns so it lines up with part.
        RasterText(layout, UnturnedArea(part, layout.Turns, layout.Width, layout.Height), unturned);
        if (layout.Turns == 0)
            return unturned.Image().copy();
        TBitmap turned;
        RotateBitmap(&unturned, &turned, layout.Turns);
        return turned.Image().copy();
    }
    TBitmap* bitmap = BitmapOf(image);
    // An empty bitmap gives a null image, and PaintKeptPicture then paints nothing.
    if (bitmap->Empty())
        return QImage();
    const QImage& pixels = bitmap->Image();
    return pixels.copy(area.intersected(pixels.rect()));
}

// The part of a text's or barcode's picture that is painted, its white
// transparent, as the picture of an object always is.
void PaintKeptPicture(TImage* image, TCanvas* canvas, const TPoint& origin, const TRect& clip)
{
    const QRect area = clip.ToQRect()
                           .translated(-origin.X, -origin.Y)
                           .intersected(QRect(0, 0, image->GetWidth(), image->GetHeight()));
    if (area.isEmpty())
        return;
    QImage part = KeptPart(image, area);
    if (part.isNull())
        return;
    // Pixels whose RGB is pure white become fully transparent whatever their alpha; every other
    // colour is kept.
    part = part.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < part.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(part.scanLine(y));
        for (int x = 0; x < part.width(); ++x)
            if ((row[x] & 0xFFFFFF) == 0xFFFFFF)
                row[x] = Transparent;
    }
    // The target rectangle takes the size of the part returned, which may be smaller than area
    // when the bitmap is smaller than the image.
    canvas->DrawImage(TRect(area.left() + origin.X, area.top() + origin.Y,
                            area.left() + origin.X + part.width(), area.top() + origin.Y + part.height()),
                      part);
}

// The selection marks: a field border, the red frame of a locked object, or
// the eight handles of a selected one.
void PaintSelectionMarks(TFormLabel* label, const ObjectProperties& object, TImage* image, TCanvas* canvas,
                         const TPoint& origin)
{
    const int w = image->GetWidth(), h = image->GetHeight();
    const int x0 = origin.X, y0 = origin.Y;
    const bool current = label->CurrentImage == image;
    // An object that is neither current nor selected gets no marks, only the optional black field
    // border inset 2 pixels.
    if (!current && object.Selected != 1) {
        if (LabelHost()->ShowFieldBorders())
            DrawFrame(label, x0 + 2, y0 + 2, canvas, clBlack, psSolid, y0 + h - 2, x0 + w - 2);
        return;
    }
    canvas->Pen->SetColor(SelectedFrameColour);
    // A locked object shows its 2-pixel frame in LockedFrameColour instead of handles; the pen
    // width then goes back to 1.
    if (object.Locked) {
        canvas->Pen->SetWidth(2);
        DrawFrame(label, x0 + 2, y0 + 2, canvas, LockedFrameColour, psSolid, y0 + h - 2, x0 + w - 2);
        canvas->Pen->SetWidth(1);
        return;
    }
    canvas->Pen->SetWidth(1);
    canvas->Pen->SetStyle(psSolid);
    canvas->Pen->SetMode(pmCopy);
    canvas->Brush->SetStyle(bsSolid);
    // A selected object gets white handles; the current but unselected one gets
    // CurrentHandleColour.
    canvas->Brush->SetColor(object.Selected == 1 ? clWhite : CurrentHandleColour);
    const bool line = object.GetType() == otLine;
    const bool vertical = line && object.GetOrientation() == 1;
    const bool horizontal = line && object.GetOrientation() == 0;
    auto handle = [&](int x, int y) {
        canvas->Rectangle(x0 + x, y0 + y, x0 + x + HandleSize, y0 + y + HandleSize);
    };
    // A non-line gets the four corners plus the four edge middles. A horizontal line gets only its
    // left and right middles, and a vertical one only its top and bottom middles.
    if (!line) {
        handle(0, 0);
        handle(w - HandleSize, 0);
        handle(0, h - HandleSize);
        handle(w - HandleSize, h - HandleSize);
    }
    if (!vertical) {
        handle(0, h / 2 - HandleSize / 2);
        handle(w - HandleSize, h / 2 - HandleSize / 2);
    }
    if (!horizontal) {
        handle(w / 2 - HandleSize / 2, 0);
        handle(w / 2 - HandleSize / 2, h - HandleSize);
    }
    // The brush takes the label's colour for whatever draws on this canvas next.
    canvas->Brush->SetColor(label->GetColor());
}

// A one-bit picture turned by quarter turns clockwise.
void TurnMono(const TMonoScanLines& from, TMonoScanLines& to, int quarterTurns)
{
    const int width = from.GetWidth(), height = from.GetHeight();
    const bool across = quarterTurns % 2 == 1;
    // Odd turns swap the width and height: a picture 10 wide and 4 tall becomes 4 wide and 10
    // tall.
    to.SetMonochromeSize(across ? height : width, across ? width : height);
    // The target rows are looked up once, so each black pixel costs only a bit clear.
    std::vector<unsigned char*> targetRows(size_t(to.GetHeight()));
    for (int row = 0; row < to.GetHeight(); ++row)
        targetRows[size_t(row)] = to.ScanLine(row);
    for (int y = 0; y < height; ++y) {
        const unsigned char* line = from.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            if (line[x >> 3] & (0x80 >> (x & 7)))
                continue; // white, as the new picture already is
            int tx = x, ty = y;
            if (quarterTurns == 1) {
                // One turn clockwise: in that 10 by 4 example, pixel (0, 0) lands at (3, 0) and
                // pixel (9, 3) at (0, 9).
                tx = height - 1 - y;
                ty = x;
            } else if (quarterTurns == 2) {
                tx = width - 1 - x;
                ty = height - 1 - y;
            } else if (quarterTurns == 3) {
                tx = y;
                ty = width - 1 - x;
            }
            // Clears the pixel's bit, most significant bit first, for black, as TBitmapScanLines
            // keeps 0 for black.
            targetRows[size_t(ty)][tx >> 3] &= (unsigned char)~(0x80 >> (tx & 7));
        }
    }
}

} // namespace

bool PaintsItself(int type)
{
    return IsShapeOrLine(type) || type == otGraphic;
}

void PaintObject(TFormLabel* label, const ObjectProperties& object, TImage* image, TCanvas* canvas,
                 const TPoint& origin, const TRect& clip, bool withMarks)
{
    const int type = object.GetType();
    // The clip is set before anything is drawn, so the selection marks are held to it as well.
    canvas->SetClipRect(clip);
    if (IsShapeOrLine(type))
        PaintShape(label, object, canvas, origin);
    else if (type == otGraphic)
        PaintGraphic(object, image, canvas, origin, clip);
    else
        PaintKeptPicture(image, canvas, origin, clip);
    if (withMarks)
        PaintSelectionMarks(label, object, image, canvas, origin);
}

QImage ObjectPicture(TFormLabel* label, TImage* image, const QRect& area, bool withMarks, bool overNothing)
{
    // Over nothing, the picture has an alpha channel and starts transparent; otherwise it is RGB
    // starting white.
    QImage picture(area.size(), overNothing ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    picture.fill(overNothing ? Qt::transparent : Qt::white);
    const ObjectProperties* object = label ? label->ObjectOf(image) : nullptr;
    // An unknown image or a missing label returns the blank picture unchanged, as does a picture
    // that could not be made.
    if (!object || picture.isNull())
        return picture;
    TCanvas canvas;
    canvas.SetImage(&picture);
    // The negative origin puts image pixel (area.left, area.top) at the picture's (0, 0), and the
    // clip covers the whole picture.
    PaintObject(label, *object, image, &canvas, TPoint(-area.left(), -area.top()),
                TRect(0, 0, area.width(), area.height()), withMarks);
    // The painter is released before the picture is returned, so the painting is finished first.
    canvas.ReleasePainter();
    return picture;
}

QImage ObjectPicture(TFormLabel* label, TImage* image)
{
    return ObjectPicture(label, image, QRect(0, 0, image->GetWidth(), image->GetHeight()));
}

void TurnGraphicPicture(ObjectProperties& object)
{
    // A negative angle counts as no turn; 270 gives 3 turns and 450 gives 1.
    const int turns = object.GetAngle() < 0 ? 0 : (object.GetAngle() / 90) % 4;
    if (object.GetType() != otGraphic || turns == 0)
        return;
    if (object.SourceImage) {
        TBitmap* picture = BitmapOf(object.SourceImage);
        TBitmap turned;
        {
            // Both views over the bitmaps end at the closing brace, before picture is replaced by
            // turned.
            TBitmapScanLines from(*picture), to(turned);
            TurnMono(from, to, turns);
        }
        picture->Assign(&turned);
        // The image control takes the turned bitmap's size.
        SetImageSize(object.SourceImage, turned.GetWidth(), turned.GetHeight());
    }
    if (turns % 2 == 1) {
        const float oldWidth = object.GetWidth();
        object.SetWidth(object.GetHeight());
        object.SetHeight(oldWidth);
    }
    // With the angle at 0, a second call finds no turns and does nothing.
    object.SetAngle(0);
}
