// Editing a label window with the mouse and the keys: selecting, dragging,
// resizing and nudging objects, drawing a selection band or the frame of a
// new object, double clicks that open the object dialogs, and the wheel.
#include "label/FormLabel.h"
#include "label/LabelDrawing.h"
#include "label/LabelHost.h"
#include "label/MainWindowServices.h"
#include "label/ObjectDialogs.h"
#include "label/ObjectPainter.h"
#include "label/Preferences.h"
#include "label/PrinterDotsPerMm.h"
#include "link/PrinterSelection.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/forms/Application.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/gui/stdctrls/Panel.h"
#include "platform/rtl/FloatConv.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Size of a grab handle, and what the arrow keys and the wheel change.
constexpr int HandleSize = 8;
// The step, in millimetres, by which an arrow key moves or resizes the current object and by which
// one wheel event changes its width and height.
constexpr float NudgeMm = 0.5f;
// With no current object, Page Down and Page Up move the vertical scroll bar by this many pixels.
constexpr int PageScrollPixels = 10;
// The colour of the pointer marks at the corners of a drag outline. They are drawn with a not-xor
// pen, so drawing the same mark a second time takes it away.
constexpr TColor DragMarkColour = clRed;

// The colour of the selection band, of the frame of a new object and of the drag outlines.
TColor BandColour()
{
    return clBlue;
}

// std::lround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
int Round(double value)
{
    return int(std::lround(value));
}

// Every type whose value lies from otCircle to otFilledRounded, inclusive, counts as a shape. This
// depends on how those constants are numbered.
bool IsShape(int type)
{
    return type >= otCircle && type <= otFilledRounded;
}

// In HitHandle's numbering, 1 to 4 are the corners: 1 top-left, 2 top-right, 3 bottom-left, 4
// bottom-right. 5 to 8 are the middles of the left, right, top and bottom edges.
bool IsCorner(int handle)
{
    return handle >= 1 && handle <= 4;
}

// Handles 1 and 4 lie on the top-left to bottom-right diagonal, and 2 and 3 on the other one. Any
// value not listed, 7, 8 and 0 included, gets the vertical cursor.
TCursor HandleCursor(int handle)
{
    switch (handle) {
    case 1:
    case 4:
        return crSizeNWSE;
    case 2:
    case 3:
        return crSizeNESW;
    case 5:
    case 6:
        return crSizeWE;
    default:
        return crSizeNS;
    }
}

// The rectangle is taken by value, so the box passed in stays as it was.
TRect Moved(TRect r, int dx, int dy)
{
    OffsetRect(r, dx, dy);
    return r;
}

// Orders the corners so that Left <= Right and Top <= Bottom, whichever way the mouse went. For
// example, (50,40) to (10,20) gives (10,20,50,40).
TRect Normalised(int x1, int y1, int x2, int y2)
{
    return TRect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

// The shorter side of a rectangle grows to the longer, away from its fixed corner (fx, fy).
void MakeSquare(int fx, int fy, int& x, int& y)
{
    // Each axis keeps the side of the fixed corner it was on. With fixed corner (10,10) and
    // pointer (0,20), w is 10, h is 10 and the side is 10, giving (0,20). With pointer (40,20),
    // the side is 30 and the pointer becomes (40,40). A coordinate equal to the fixed one counts
    // as the positive direction.
    const int w = std::abs(x - fx), h = std::abs(y - fy);
    const int side = std::max(w, h);
    x = fx + (x < fx ? -side : side);
    y = fy + (y < fy ? -side : side);
}

} // namespace

// ---------------------------------------------------------------- helpers

TRect TFormLabel::ObjectBox(const TImage* image)
{
    // The image is larger than the object by ObjectImageMargin on every side. This is the object's
    // own rectangle in window coordinates, the one used for band hits, outlines and the drag
    // start.
    return TRect(image->GetLeft() + ObjectImageMargin, image->GetTop() + ObjectImageMargin,
                 image->GetLeft() + image->GetWidth() - ObjectImageMargin,
                 image->GetTop() + image->GetHeight() - ObjectImageMargin);
}

// x and y are relative to the image. The result is 0 (no handle) or 1 to 8. A line has no corner
// handles. A horizontal line (orientation 0) has only the left and right handles, and a vertical
// line (orientation 1) only the top and bottom ones. A line with any other orientation keeps all
// four edge handles.
int TFormLabel::HitHandle(TImage* image, int x, int y) const
{
    // An image without an object record has no handles.
    const ObjectProperties* object = const_cast<TFormLabel*>(this)->ObjectOf(image);
    if (!object)
        return 0;
    const int w = image->GetWidth(), h = image->GetHeight();
    const bool line = object->GetType() == otLine;
    const bool vertical = line && object->GetOrientation() == 1;
    const bool horizontal = line && object->GetOrientation() == 0;
    // Both ends are inclusive, so a handle square covers HandleSize + 1 pixels each way.
    auto in = [&](int left, int top) {
        return x >= left && x <= left + HandleSize && y >= top && y <= top + HandleSize;
    };
    int handle = 0;
    // Tested in this order; a later match wins.
    if (!line && in(0, 0))
        handle = 1;
    if (!line && in(w - HandleSize, h - HandleSize))
        handle = 4;
    if (!line && in(0, h - HandleSize))
        handle = 3;
    if (!line && in(w - HandleSize, 0))
        handle = 2;
    // Edge handles are tested after the corners, so where squares overlap on a small image the
    // edge wins. With height 12, the point (1,5) lies in the top-left, bottom-left and left-middle
    // squares and gives 5.
    if (!vertical && in(0, h / 2 - HandleSize / 2))
        handle = 5;
    if (!vertical && in(w - HandleSize, h / 2 - HandleSize / 2))
        handle = 6;
    if (!horizontal && in(w / 2 - HandleSize / 2, 0))
        handle = 7;
    if (!horizontal && in(w / 2 - HandleSize / 2, h - HandleSize))
        handle = 8;
    return handle;
}

// x and y are relative to the image. A point on the outermost row or column returns false, so that
// the 3x3 neighbourhood always lies inside the image. The test asks whether the object paints any
// pure black pixel within one pixel of the point.
bool TFormLabel::InkAt(TImage* image, int x, int y)
{
    if (!image || x < 1 || y < 1 || x > image->GetWidth() - 2 || y > image->GetHeight() - 2)
        return false;
    // What the image shows around the point, as it is painted.
    const QImage around =
        ObjectPicture(dynamic_cast<TFormLabel*>(image->GetParent()), image, QRect(x - 1, y - 1, 3, 3));
    // Only the RGB bits are compared; alpha is masked off. Any black pixel of the nine ends the
    // search.
    for (int py = 0; py < around.height(); ++py)
        for (int px = 0; px < around.width(); ++px)
            if ((around.pixel(px, py) & 0xFFFFFF) == 0)
                return true;
    return false;
}

// Takes window coordinates and scans the slots in ascending order. It returns the first image that
// lies under the point and has ink there, so the lowest slot wins whichever image is in front. It
// returns -1 when no image qualifies.
int TFormLabel::FindObjectAt(int x, int y) const
{
    for (int slot = 0; slot < MaxLabelObjects; ++slot) {
        TImage* image = Objects[size_t(slot)].Image;
        if (!image)
            continue;
        // The cheap bounds test rules out images not under the point before InkAt renders
        // anything.
        const int ix = x - image->GetLeft(), iy = y - image->GetTop();
        if (ix < 0 || iy < 0 || ix >= image->GetWidth() || iy >= image->GetHeight())
            continue;
        if (InkAt(image, ix, iy))
            return slot;
    }
    return -1;
}

// Formats both coordinates with two decimals for the host's pointer read-out.
WideString PointerPositionText(double mmX, double mmY)
{
    return MessageText(TextPointerPosition,
                       {AnsiToWide(FormatFloat("0.00", mmX)), AnsiToWide(FormatFloat("0.00", mmY))});
}

// Marks move only while this window and the application are active, the window is not closing, and
// the position changed. The millimetre text is sent whenever withText is set.
void TFormLabel::ShowPointerPosition(int x, int y, bool withText)
{
    if (IsActive && Application->Active() && !IsClosing && (x != LastPointerX || y != LastPointerY)) {
        // Only the axes that moved get new marks; TrackPointer takes the old ones away.
        DrawPointerMarks(this, x != LastPointerX ? x : -1, y != LastPointerY ? y : -1, PointerMarkColour);
        // TrackPointer runs after the new marks are drawn. It also updates LastPointerX and
        // LastPointerY, which the condition above compares against.
        TrackPointer(this, x, y, PointerMarkColour, LastPointerY, LastPointerX);
    }
    if (withText) {
        // Zoom is pixels per millimetre. The label's 0 mm point lies LabelOriginMm inside the
        // label area: at zoom 4, a point 60 pixels right of the area's edge reads 60 / 4 - 5 =
        // 10.00 mm.
        const double mmX = double(x - LabelAreaLeft()) / Zoom - LabelOriginMm;
        const double mmY = double(y - LabelAreaTop()) / Zoom - LabelOriginMm;
        // The host gets a maker rather than the text. mmX and mmY are captured by value, so the
        // maker keeps working after this call returns.
        LabelHost()->ShowPointerText([mmX, mmY] { return PointerPositionText(mmX, mmY); });
    }
}

// ---------------------------------------------------------------- selection

void TFormLabel::SelectObject(TImage* image)
{
    // The current object is tracked by CurrentImage, while the Selected flag marks the other
    // members of a multiple selection. So the new current object's flag is cleared below, and the
    // previous current object is redrawn without its current-object marks. The new image itself is
    // not redrawn here; callers do that with showInfo 1.
    TImage* previous = CurrentImage;
    CurrentImage = image;
    if (previous && previous != image && ObjectOf(previous))
        DrawObject(this, previous, 0);
    if (ObjectProperties* object = ObjectOf(image))
        object->Selected = 0;
}

// Clears every Selected flag, redrawing only the objects that had one. CurrentImage is left as it
// is.
void TFormLabel::DeselectAll()
{
    for (ObjectProperties& object : Objects)
        if (object.Image && object.Selected) {
            object.Selected = 0;
            DrawObject(this, object.Image, 0);
        }
}

// Wraps from the last slot to slot 0. If slot holds the only object, the final step lands back on
// it and reselects it. With no objects at all, only the deselection happens.
void TFormLabel::SelectNextObject(int slot)
{
    DeselectAll();
    for (int step = 1; step <= MaxLabelObjects; ++step) {
        const int next = (slot + step) % MaxLabelObjects;
        if (Objects[size_t(next)].Image) {
            SelectObject(Objects[size_t(next)].Image);
            DrawObject(this, CurrentImage, 1);
            return;
        }
    }
}

void TFormLabel::SelectPreviousObject(int slot)
{
    DeselectAll();
    for (int step = 1; step <= MaxLabelObjects; ++step) {
        // In C++, % of a negative number is negative, so MaxLabelObjects is added before a second
        // %. For example, slot 0 and step 1 give MaxLabelObjects - 1.
        const int previous = ((slot - step) % MaxLabelObjects + MaxLabelObjects) % MaxLabelObjects;
        if (Objects[size_t(previous)].Image) {
            SelectObject(Objects[size_t(previous)].Image);
            DrawObject(this, CurrentImage, 1);
            return;
        }
    }
}

// x and y are window coordinates. A Shift-click on an image other than the current one only
// toggles its Selected flag, and no drag begins. A click on the current unlocked image picks the
// handle under the pointer, where 0 means move. Any other click makes the image current and
// selects the rest of its group.
void TFormLabel::SelectImageObject(TImage* image, TShiftState shift, int x, int y)
{
    TTraceScope trace("Select image object");
    ObjectProperties* object = ObjectOf(image);
    if (!object)
        return;
    if ((shift & ssShift) && CurrentImage && CurrentImage != image) {
        object->Selected = object->Selected ? 0 : 1;
        DrawObject(this, image, 0);
        return;
    }
    if (image == CurrentImage && !object->Locked) {
        Handle = HitHandle(image, x - image->GetLeft(), y - image->GetTop());
    } else {
        ObjectProperties* current = ObjectOf(CurrentImage);
        // When the clicked object was part of a multiple selection, the old current object joins
        // that selection, so the set survives while the current object changes.
        if (object->Selected && current && current != object) {
            current->Selected = 1;
        }
        SelectObject(image);
        DrawObject(this, image, 1);
        // Group -1 means no group. Every other object with the same group number is marked
        // Selected.
        if (object->Group != -1)
            for (ObjectProperties& member : Objects)
                if (member.Image && &member != object && member.Group == object->Group) {
                    member.Selected = 1;
                    DrawObject(this, member.Image, 0);
                }
        image->BringToFront();
    }
    // The drag starts from the press point and from the object box's top-left. Dragging is set
    // even for a locked object; ImageMouseMove then records no band for it, so ApplyDrag moves
    // nothing.
    DragStartX = x;
    DragStartY = y;
    DragImageLeft = image->GetLeft() + ObjectImageMargin;
    DragImageTop = image->GetTop() + ObjectImageMargin;
    Dragging = 1;
    // Passing (-1, -1) removes the pointer marks and leaves none while the drag outlines are
    // shown.
    TrackPointer(this, -1, -1, PointerMarkColour, LastPointerY, LastPointerX);
}

// Without Shift, the band replaces the selection. With Shift, the current object stays and the
// objects under the band are added. The first object taken while there is no current one becomes
// current, and the others are marked Selected.
void TFormLabel::DragSelect(TShiftState shift)
{
    TTraceScope trace("Drag select images");
    const TRect band = Normalised(BandLeft, BandTop, BandRight, BandBottom);
    const bool adding = (shift & ssShift) != 0;
    if (!adding && CurrentImage) {
        TImage* previous = CurrentImage;
        CurrentImage = nullptr;
        DrawObject(this, previous, 0);
    }
    bool taken = false;
    for (ObjectProperties& object : Objects) {
        if (!object.Image)
            continue;
        const TRect box = ObjectBox(object.Image);
        // Edges are inclusive, so touching counts. A band of (10,10,20,20) takes a box of
        // (20,5,30,15).
        const bool overlaps = box.Left <= band.Right && box.Right >= band.Left && box.Top <= band.Bottom &&
                              box.Bottom >= band.Top;
        if (overlaps) {
            taken = true;
            if (!CurrentImage) {
                SelectObject(object.Image);
                DrawObject(this, object.Image, 1);
            } else if (object.Image != CurrentImage) {
                object.Selected = 1;
                DrawObject(this, object.Image, 0);
            }
        } else if (!adding && object.Selected) {
            object.Selected = 0;
            DrawObject(this, object.Image, 0);
        }
    }
    if (!taken && !adding && CurrentImage) {
        TImage* previous = CurrentImage;
        CurrentImage = nullptr;
        DrawObject(this, previous, 0);
    }
}

// ---------------------------------------------------------------- drawing the band and outlines

// The band and the outlines are drawn on the window's surface with a not-xor
// pen and shown at once, without a repaint: a repaint would cover them. A
// paint that covers them anyway draws them again (PaintOverControls), so
// what is on the screen always matches what is recorded here.

void TFormLabel::DrawBandFigure(TCanvas* canvas)
{
    // The same call both draws and erases: the not-xor pen inverts the pixels under the dotted
    // 2-pixel figure, and a second pass restores them. Pen width, pen mode and brush go back to
    // their usual values afterwards.
    canvas->Pen->SetWidth(2);
    if (BandIsEllipse) {
        canvas->Pen->SetColor(BandColour());
        canvas->Pen->SetStyle(psDot);
        canvas->Pen->SetMode(pmNotXor);
        // A clear brush keeps the ellipse unfilled, so only its outline is inverted.
        canvas->Brush->SetStyle(bsClear);
        canvas->Ellipse(ShownBand);
        canvas->Pen->SetMode(pmCopy);
        canvas->Brush->SetStyle(bsSolid);
    } else {
        DrawFrame(this, ShownBand.Left, ShownBand.Top, canvas, BandColour(), psDot, ShownBand.Bottom,
                  ShownBand.Right);
    }
    canvas->Pen->SetWidth(1);
    canvas->ReleasePainter();
}

// The circle tools show an ellipse, which is drawn in a normalised rectangle; frames are drawn
// from the band as it stands. Showing the same figure again returns early, because drawing it
// twice would erase it.
void TFormLabel::ShowBand(const TRect& band)
{
    const int tool = LabelHost()->CurrentTool();
    const bool ellipse = tool == otCircle || tool == otFilledCircle;
    const TRect shown = ellipse ? Normalised(band.Left, band.Top, band.Right, band.Bottom) : band;
    if (BandShown && shown == ShownBand && ellipse == BandIsEllipse)
        return;
    // The old figure is erased before the new one is recorded, because erasing needs the old
    // ShownBand and BandIsEllipse.
    HideBand();
    ShownBand = shown;
    BandIsEllipse = ellipse;
    BandShown = true;
    DrawBandFigure(GetCanvas());
}

// With nothing shown this does nothing, so a second call has no effect.
void TFormLabel::HideBand()
{
    if (!BandShown)
        return;
    // The same figure again with the not-xor pen takes it away.
    DrawBandFigure(GetCanvas());
    BandShown = false;
}

// Each rectangle becomes a dotted 2-pixel not-xor frame. Calling this again with the same list
// erases the frames.
void TFormLabel::DrawOutlines(TCanvas* canvas, const std::vector<TRect>& outlines)
{
    canvas->Pen->SetWidth(2);
    for (const TRect& r : outlines)
        DrawFrame(this, r.Left, r.Top, canvas, BandColour(), psDot, r.Bottom, r.Right);
    canvas->Pen->SetWidth(1);
    canvas->ReleasePainter();
}

// An identical list is ignored, because redrawing it would erase it. Otherwise the old outlines
// are erased by drawing them again, and the new list is recorded and drawn.
void TFormLabel::ShowDragOutlines(std::vector<TRect> outlines)
{
    if (outlines == DragOutlines)
        return;
    DrawOutlines(GetCanvas(), DragOutlines);
    DragOutlines = std::move(outlines);
    DrawOutlines(GetCanvas(), DragOutlines);
}

// Clears the list and also takes away the corner marks on the rulers.
void TFormLabel::EraseDragOutlines()
{
    DrawOutlines(GetCanvas(), DragOutlines);
    DragOutlines.clear();
    SetDragMarks(-1, -1, -1, -1);
}

// Marks the outline's top-left and bottom-right on the rulers. A corner stored as (-1, -1) is
// skipped.
void TFormLabel::DrawDragMarks()
{
    if (LastDragLeft != -1 || LastDragTop != -1)
        DrawPointerMarks(this, LastDragLeft, LastDragTop, DragMarkColour);
    if (LastDragRight != -1 || LastDragBottom != -1)
        DrawPointerMarks(this, LastDragRight, LastDragBottom, DragMarkColour);
}

// Follows the same pattern as the outlines: an unchanged set is left alone, otherwise the old
// marks are drawn again to erase them before the new ones are recorded and drawn.
void TFormLabel::SetDragMarks(int left, int top, int right, int bottom)
{
    if (left == LastDragLeft && top == LastDragTop && right == LastDragRight && bottom == LastDragBottom)
        return;
    DrawDragMarks();
    LastDragLeft = left;
    LastDragTop = top;
    LastDragRight = right;
    LastDragBottom = bottom;
    DrawDragMarks();
}

// The base paint covers everything, so each not-xor figure that the recorded state says is on
// screen is drawn once more. The flags are left as they are, so the next HideBand or
// EraseDragOutlines erases exactly what is shown.
void TFormLabel::PaintOverControls(TCanvas* DC)
{
    TLabelFormBase::PaintOverControls(DC);
    if (BandShown)
        DrawBandFigure(DC);
    DrawOutlines(DC, DragOutlines);
    // The paint drew the rulers afresh: the marks go on them again.
    if (LastPointerX != -1 || LastPointerY != -1)
        DrawPointerMarks(this, LastPointerX, LastPointerY, PointerMarkColour);
    DrawDragMarks();
}

// x and y are the pointer in window coordinates. The sides belonging to Handle follow the pointer,
// and the others stay fixed.
TRect TFormLabel::ResizedOutline(const TImage* image, int x, int y, TShiftState shift) const
{
    TRect r = ObjectBox(image);
    // The minimum of 1 keeps the ratios below from dividing by zero.
    const int oldW = std::max(1, int(r.Width())), oldH = std::max(1, int(r.Height()));
    const bool left = Handle == 1 || Handle == 3 || Handle == 5;
    const bool right = Handle == 2 || Handle == 4 || Handle == 6;
    const bool top = Handle == 1 || Handle == 2 || Handle == 7;
    const bool bottom = Handle == 3 || Handle == 4 || Handle == 8;
    if (left)
        r.Left = x;
    if (right)
        r.Right = x;
    if (top)
        r.Top = y;
    if (bottom)
        r.Bottom = y;
    // Only corner handles constrain. Shift makes a square; otherwise Ctrl keeps the old
    // proportions. When both keys are held, Shift wins.
    if (IsCorner(Handle) && (shift & (ssShift | ssCtrl))) {
        int w = int(r.Width()), h = int(r.Height());
        if (shift & ssShift) {
            // The signs are kept, so a square flipped past its fixed corner stays flipped. For
            // example, w 30 and h -10 become 30 and -30.
            const int side = std::max(std::abs(w), std::abs(h));
            w = w < 0 ? -side : side;
            h = h < 0 ? -side : side;
        } else {
            // The axis that changed relatively more leads. An old size of 40x20 dragged to 60x22
            // gives ratios 1.5 and 1.1, so h = round(20 * 1.5) = 30 and the outline becomes 60x30.
            const double rw = double(w) / oldW, rh = double(h) / oldH;
            if (std::abs(rw - 1) >= std::abs(rh - 1))
                h = Round(oldH * rw);
            else
                w = Round(oldW * rh);
        }
        // The side at the handle is moved and the opposite side stays put.
        if (left)
            r.Left = r.Right - w;
        else
            r.Right = r.Left + w;
        if (top)
            r.Top = r.Bottom - h;
        else
            r.Bottom = r.Top + h;
    }
    // Normalising means that dragging a handle past the opposite side flips the outline instead of
    // giving it a negative size.
    return Normalised(r.Left, r.Top, r.Right, r.Bottom);
}

// ---------------------------------------------------------------- object images

void TFormLabel::ImageMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // X and Y are relative to the image and are turned into window coordinates. A default cursor,
    // which ImageMouseMove sets over empty parts of an image, makes the press count as a press on
    // the background, so a band can start over an object.
    TTraceScope trace("Virtual mouse down");
    auto* image = dynamic_cast<TImage*>(Sender);
    if (!image || !ObjectOf(image))
        return;
    const int x = image->GetLeft() + X, y = image->GetTop() + Y;
    if (image->GetCursor() == crDefault) {
        FormMouseDown(this, Button, Shift, x, y);
        return;
    }
    // Only the flag is set here; the menu opens on mouse up.
    if (Button == mbRight) {
        RightClick = 1;
        return;
    }
    // The last move may have found ink of a different image below this one (HoverSlot). That image
    // is the one selected.
    TImage* target = image;
    if (HoverSlot >= 0 && HoverSlot < MaxLabelObjects && Objects[size_t(HoverSlot)].Image &&
        Objects[size_t(HoverSlot)].Image != image)
        target = Objects[size_t(HoverSlot)].Image;
    SelectImageObject(target, Shift, x, y);
}

void TFormLabel::ImageMouseMove(TObject* Sender, TShiftState Shift, int X, int Y)
{
    auto* image = dynamic_cast<TImage*>(Sender);
    if (!image || !ObjectOf(image))
        return;
    const int x = image->GetLeft() + X, y = image->GetTop() + Y;
    if (ButtonDown) {
        // A band started on the background goes on over the objects.
        FormMouseMove(this, Shift, x, y);
        return;
    }
    // While nothing is dragged, the cursor shows what a press would do. A handle cursor appears
    // only on the current unlocked object, the move cursor appears over ink of this image or of
    // another one below it, and the default cursor appears elsewhere.
    if (!Dragging) {
        ShowPointerPosition(x, y, true);
        const ObjectProperties* object = ObjectOf(image);
        int handle = 0;
        if (image == CurrentImage && !object->Locked)
            handle = HitHandle(image, X, Y);
        if (handle) {
            image->SetCursor(HandleCursor(handle));
            HoverSlot = SlotOf(image);
        } else if (InkAt(image, X, Y)) {
            HoverSlot = SlotOf(image);
            image->SetCursor(crSizeAll);
        } else {
            HoverSlot = FindObjectAt(x, y);
            image->SetCursor(HoverSlot >= 0 ? crSizeAll : crDefault);
        }
        if (image->GetCursor() == crDefault)
            FormMouseMove(this, Shift, x, y);
        return;
    }

    TImage* current = CurrentImage;
    ObjectProperties* object = ObjectOf(current);
    if (!object)
        return;
    std::vector<TRect> outlines;
    if (Handle == 0) {
        TTraceScope dragTrace("Drag image object");
        // With Shift, the move keeps only the larger axis. For example, dx 12 and dy -5 become 12
        // and 0.
        int dx = x - DragStartX, dy = y - DragStartY;
        if (Shift & ssShift) {
            if (std::abs(dx) > std::abs(dy))
                dy = 0;
            else
                dx = 0;
        }
        // The current object's outline comes first when it is unlocked. Only unlocked selected
        // members follow.
        if (!object->Locked)
            outlines.push_back(Moved(ObjectBox(current), dx, dy));
        for (ObjectProperties& member : Objects)
            if (member.Image && member.Selected && !member.Locked && member.Image != current)
                outlines.push_back(Moved(ObjectBox(member.Image), dx, dy));
    } else if (!object->Locked) {
        // A resize shows only the current object's outline.
        outlines.push_back(ResizedOutline(current, x, y, Shift));
    }
    // The front outline is taken before the list is moved away. Under the check below it is the
    // current object's outline.
    const TRect first = outlines.empty() ? TRect() : outlines.front();
    ShowDragOutlines(std::move(outlines));
    if (!object->Locked && !DragOutlines.empty()) {
        // The band records the current object's outline for ApplyDrag. The read-out shows it in
        // millimetres from the label's 0 mm point, in the argument order top, left, height, width.
        const TRect& r = first;
        BandLeft = r.Left;
        BandTop = r.Top;
        BandRight = r.Right;
        BandBottom = r.Bottom;
        SetDragMarks(r.Left, r.Top, r.Right, r.Bottom);
        const double zoom = Zoom;
        LabelHost()->ShowObjectInfo(object->GetType(), object->GetAngle(), 0, object->GetLineWidth(),
                                    float((r.Top - LabelAreaTop()) / zoom - LabelOriginMm),
                                    float((r.Left - LabelAreaLeft()) / zoom - LabelOriginMm),
                                    float(r.Height() / zoom), float(r.Width() / zoom));
    }
}

void TFormLabel::ImageMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    auto* image = dynamic_cast<TImage*>(Sender);
    if (!image || !ObjectOf(image))
        return;
    const int x = image->GetLeft() + X, y = image->GetTop() + Y;
    // A band in progress, or a release with no drag, click or double click pending over an empty
    // part of an image, belongs to the background.
    if (ButtonDown || (!Dragging && !RightClick && !DoubleClick && image->GetCursor() == crDefault)) {
        FormMouseUp(this, Button, Shift, x, y);
        return;
    }
    if (DoubleClick) {
        DoubleClick = 0;
        EraseDragOutlines();
        BandLeft = BandTop = BandRight = BandBottom = NoBand;
        Handle = 0;
        Dragging = 0;
        // The drag state is cleared before the dialog opens, so the release is not also applied as
        // a move.
        OpenObjectDialog(CurrentImage ? CurrentImage : image);
    } else if (RightClick) {
        RightClick = 0;
        ShowObjectMenu(image);
    } else {
        ApplyDrag(image);
    }
    Invalidate();
}

// Only sets a flag, and only while there is a current object. The dialog opens on the following
// mouse up.
void TFormLabel::ImageDblClick(TObject*)
{
    if (CurrentImage)
        DoubleClick = 1;
}

void TFormLabel::ApplyDrag(TImage* image)
{
    // The band is set only by ImageMouseMove while an outline is shown. A click without a move
    // leaves BandLeft at NoBand, and the object is unchanged.
    const bool hadOutline = BandLeft != NoBand && !DragOutlines.empty();
    const TRect outline = Normalised(BandLeft, BandTop, BandRight, BandBottom);
    EraseDragOutlines();
    ObjectProperties* object = ObjectOf(image);
    if (object && image == CurrentImage && hadOutline && !object->Locked) {
        const float oldX = object->GetX(), oldY = object->GetY();
        // This is the reverse of the screen mapping. At zoom 4, an outline 60 pixels right of the
        // label area's edge gives 60 / 4 - 5 = 10 mm.
        object->SetX(float(double(outline.Left - LabelAreaLeft()) / Zoom - LabelOriginMm));
        object->SetY(float(double(outline.Top - LabelAreaTop()) / Zoom - LabelOriginMm));
        if (Handle) {
            float w = float(double(outline.Width()) / Zoom), h = float(double(outline.Height()) / Zoom);
            // The double modulo also handles negative angles: -90 gives 90. At 90 or 270 degrees,
            // the outline's width on screen is the object's height.
            if (((object->GetAngle() % 180) + 180) % 180 == 90)
                std::swap(w, h);
            // Lines keep their thickness: a horizontal line keeps its height, and a vertical one
            // keeps its width.
            const bool line = object->GetType() == otLine;
            if (!(line && object->GetOrientation() == 1))
                object->SetWidth(w);
            if (!(line && object->GetOrientation() == 0))
                object->SetHeight(h);
        } else {
            // The multiple selection moves with the current object.
            const float dx = object->GetX() - oldX, dy = object->GetY() - oldY;
            for (ObjectProperties& member : Objects)
                if (member.Image && member.Selected && !member.Locked && &member != object) {
                    member.SetX(member.GetX() + dx);
                    member.SetY(member.GetY() + dy);
                    DrawObject(this, member.Image, 0);
                }
        }
    }
    // The drag state is reset even when nothing was applied.
    BandLeft = BandTop = BandRight = BandBottom = NoBand;
    Handle = 0;
    Dragging = 0;
    if (object && image == CurrentImage)
        DrawObject(this, image, 1);
}

// Text and barcode objects open their own editors, and shapes, lines and graphics open the size
// and position editor. Any other type opens nothing.
void TFormLabel::OpenObjectDialog(TImage* image)
{
    const ObjectProperties* object = ObjectOf(image);
    if (!object)
        return;
    const int type = object->GetType();
    if (type == otText)
        LabelHost()->EditText();
    else if (type == otBarcode)
        LabelHost()->EditBarcode();
    else if (IsShape(type) || type == otLine || type == otGraphic)
        LabelHost()->EditSizePosition();
}

void TFormLabel::ShowObjectMenu(TImage* image)
{
    const ObjectProperties* object = ObjectOf(image);
    // The menu is for a current object only when the image is the current one and has a record;
    // otherwise it is given otNone.
    const bool current = image && image == CurrentImage && object;
    LabelHost()->ShowObjectMenu(current, object ? object->GetType() : otNone);
}

// ---------------------------------------------------------------- the background

void TFormLabel::FormMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    // A right press only sets a flag for the menu on mouse up. A press while BackgroundDoubleClick
    // is set opens the label data editor instead of starting a band. Any other press records the
    // start of a band.
    TTraceScope trace("Mouse down");
    if (Button == mbRight) {
        RightClick = 1;
        return;
    }
    if (BackgroundDoubleClick) {
        BackgroundDoubleClick = 0;
        ButtonDown = 0;
        LabelHost()->EditLabelData();
        LabelHost()->RepaintSoon();
        return;
    }
    PressX = X;
    PressY = Y;
    ButtonDown = 1;
}

void TFormLabel::FormMouseMove(TObject*, TShiftState Shift, int X, int Y)
{
    // The pointer position is shown on every move. With the button down, the band runs from the
    // press to the pointer, and Shift makes it square.
    ShowPointerPosition(X, Y, true);
    if (!ButtonDown)
        return;
    int x = X, y = Y;
    if (Shift & ssShift)
        MakeSquare(PressX, PressY, x, y);
    BandLeft = PressX;
    BandTop = PressY;
    BandRight = x;
    BandBottom = y;
    ShowBand(TRect(BandLeft, BandTop, BandRight, BandBottom));
    const TRect r = Normalised(PressX, PressY, x, y);
    const double zoom = Zoom;
    // Shows what the new object would be: the current tool, angle 0 and the default line width, at
    // the band's place and size in millimetres.
    LabelHost()->ShowObjectInfo(LabelHost()->CurrentTool(), 0, 0, LabelHost()->DefaultLineWidth(),
                                float((r.Top - LabelAreaTop()) / zoom - LabelOriginMm),
                                float((r.Left - LabelAreaLeft()) / zoom - LabelOriginMm),
                                float(r.Height() / zoom), float(r.Width() / zoom));
}

void TFormLabel::FormMouseUp(TObject*, TMouseButton, TShiftState Shift, int X, int Y)
{
    // A pending right click shows the menu for the current object. A left release ends the band:
    // with no tool it selects objects, otherwise it creates an object of the current tool.
    TTraceScope trace("Mouse up");
    if (RightClick) {
        RightClick = 0;
        ShowObjectMenu(CurrentImage);
        return;
    }
    if (!ButtonDown)
        return;
    ButtonDown = 0;
    int x = X, y = Y;
    if (Shift & ssShift)
        MakeSquare(PressX, PressY, x, y);
    BandLeft = PressX;
    BandTop = PressY;
    BandRight = x;
    BandBottom = y;
    // otNone is the selection tool.
    if (LabelHost()->CurrentTool() == otNone) {
        HideBand();
        DragSelect(Shift);
    } else if (ObjectCount < MaxLabelObjects) {
        // The frame stays while the new object's dialog is open.
        ShowBand(TRect(BandLeft, BandTop, BandRight, BandBottom));
        // CreateUserDraggedImage warns on its own when no slot is free.
        CreateUserDraggedImage(x, y);
    } else {
        HideBand();
        LabelShowWarning(MessageTexts[TextMaximumObjects]);
    }
    // The band goes in every case, after any dialog has closed.
    HideBand();
    BandLeft = BandTop = BandRight = BandBottom = NoBand;
    Invalidate();
}

void TFormLabel::FormMouseWheel(TObject*, TShiftState Shift, int WheelDelta)
{
    // Shift with the wheel zooms, and the direction of the delta picks in or out. Without Shift,
    // the current unlocked object grows or shrinks by NudgeMm per event, whatever the size of the
    // delta. A text also changes its size by one.
    TTraceScope trace("Mouse wheel");
    if (WheelDelta == 0)
        return;
    if (Shift & ssShift) {
        if (WheelDelta > 0)
            LabelHost()->ZoomIn();
        else
            LabelHost()->ZoomOut();
        LabelHost()->RepaintSoon();
        return;
    }
    ObjectProperties* object = ObjectOf(CurrentImage);
    if (!object || object->Locked || Dragging)
        return;
    const float step = WheelDelta > 0 ? NudgeMm : -NudgeMm;
    const bool line = object->GetType() == otLine;
    // As in ApplyDrag, a line keeps its thickness.
    if (!(line && object->GetOrientation() == 1))
        object->SetWidth(object->GetWidth() + step);
    if (!(line && object->GetOrientation() == 0))
        object->SetHeight(object->GetHeight() + step);
    if (object->GetType() == otText)
        object->SetSize(object->GetSize() + (WheelDelta > 0 ? 1 : -1));
    DrawObject(this, CurrentImage, 1);
}

void TFormLabel::FormKeyDown(TObject*, WORD& Key, TShiftState Shift)
{
    // Nothing reacts while a drag is in progress. With no current object, only Page Down and Page
    // Up are handled, by scrolling.
    TTraceScope trace("Key down");
    if (Dragging)
        return;
    ObjectProperties* object = ObjectOf(CurrentImage);
    if (!object) {
        if (Key == VK_NEXT || Key == VK_PRIOR) {
            TControlScrollBar* bar = GetVertScrollBar();
            bar->SetPosition(bar->GetPosition() + (Key == VK_NEXT ? PageScrollPixels : -PageScrollPixels));
            Key = 0;
        }
        return;
    }
    const int slot = SlotOf(CurrentImage);
    switch (Key) {
    // Minus moves to the next slot and plus to the previous one. Invalidate repaints the window
    // afterwards.
    case VK_SUBTRACT:
    case VK_OEM_MINUS:
        SelectNextObject(slot);
        Invalidate();
        Key = 0;
        return;
    case VK_ADD:
    case VK_OEM_PLUS:
        SelectPreviousObject(slot);
        Invalidate();
        Key = 0;
        return;
    case VK_DELETE:
        LabelHost()->DeleteObjects();
        Key = 0;
        return;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        break;
    default:
        return;
    }
    // An arrow key is consumed even for a locked object, which then does not change.
    const WORD arrow = Key;
    Key = 0;
    if (object->Locked)
        return;
    // Left and Up step negative, Right and Down positive.
    const float step = (arrow == VK_LEFT || arrow == VK_UP) ? -NudgeMm : NudgeMm;
    const bool horizontal = arrow == VK_LEFT || arrow == VK_RIGHT;
    // Shift with an arrow resizes only the current object. A plain arrow moves it together with
    // every unlocked selected member.
    if (Shift & ssShift) {
        if (horizontal)
            object->SetWidth(object->GetWidth() + step);
        else
            object->SetHeight(object->GetHeight() + step);
        DrawObject(this, CurrentImage, 1);
        return;
    }
    auto nudge = [&](ObjectProperties& target) {
        if (horizontal)
            target.SetX(target.GetX() + step);
        else
            target.SetY(target.GetY() + step);
    };
    nudge(*object);
    DrawObject(this, CurrentImage, 1);
    for (ObjectProperties& member : Objects)
        if (member.Image && member.Selected && !member.Locked && &member != object) {
            nudge(member);
            DrawObject(this, member.Image, 0);
        }
}

void TFormLabel::CreateUserDraggedImage(int x, int y)
{
    // x and y are the band's far corner, already squared by the caller when Shift was held. The
    // band is clipped to the label area's top-left and turned into millimetres for the new object.
    TTraceScope trace("Create user dragged image");
    const TRect band = Normalised(PressX, PressY, x, y);
    int left = band.Left - LabelAreaLeft(), top = band.Top - LabelAreaTop();
    int width = band.Width(), height = band.Height();
    // A part of the band outside the label area is cut away.
    if (left < 0) {
        // The part of the band outside the area is cut away. A left of -8 with width 20 gives left
        // 0 and width 12.
        width += left;
        left = 0;
    }
    if (top < 0) {
        height += top;
        top = 0;
    }
    width = std::max(width, 0);
    height = std::max(height, 0);
    const int tool = LabelHost()->CurrentTool();
    // At zoom pixels per millimetre, the minimum is 2 mm on screen.
    const int minimum = 2 * Zoom;
    // Used when nothing is made: it clears the selection and the current object.
    auto nothing = [&] {
        DeselectAll();
        if (CurrentImage) {
            TImage* previous = CurrentImage;
            CurrentImage = nullptr;
            DrawObject(this, previous, 0);
        }
    };
    const float lineWidth = LabelHost()->DefaultLineWidth();
    float xMm = float(double(left) / Zoom - LabelOriginMm);
    float yMm = float(double(top) / Zoom - LabelOriginMm);
    float wMm = float(double(width) / Zoom), hMm = float(double(height) / Zoom);
    int orientation = 0;
    int slot = -1;
    bool created = true;
    if (IsShape(tool)) {
        // A shape needs both sides at the minimum.
        if (width < minimum || height < minimum) {
            nothing();
            return;
        }
        slot = CreateImageObject(0, 0, xMm, yMm, wMm, hMm, tool, "", 3, "", 0, nullptr, lineWidth, 0, 0, 0, 0,
                                 1, 0, 0, 1, WideString());
    } else if (tool == otLine) {
        // A line needs only one side at the minimum.
        if (width < minimum && height < minimum) {
            nothing();
            return;
        }
        // A band wider than it is tall makes a horizontal line at the press's height; a square or
        // taller band makes a vertical line at the press's x. The line's thickness is the default
        // line width.
        if (width > height) {
            orientation = 0;
            yMm = float(double(PressY - LabelAreaTop()) / Zoom - LabelOriginMm);
            hMm = lineWidth;
        } else {
            orientation = 1;
            xMm = float(double(PressX - LabelAreaLeft()) / Zoom - LabelOriginMm);
            wMm = lineWidth;
        }
        slot = CreateImageObject(orientation, 0, xMm, yMm, wMm, hMm, otLine, "", 3, "", 0, nullptr, lineWidth,
                                 0, 0, 0, 0, 1, 0, 0, 1, WideString());
        if (slot >= 0)
            Objects[size_t(slot)].SetLineWidth(lineWidth);
    } else if (tool == otText) {
        TTextFieldValues values;
        values.Size = 10;
        // The text dialog opens with size 10 and a font that depends on PrinterModelClass.
        // Cancelling creates nothing.
        values.Font = PrinterModelClass == 1 ? "INTERNAL0" : "INTERNAL5";
        TObjectDialogs* dialogs = ObjectDialogs();
        created = dialogs && dialogs->EditTextField(values);
        if (created) {
            slot = CreateImageObject(0, 0, xMm, yMm, wMm, hMm, otText, values.Font, values.Size, values.Text,
                                     values.Inverse, nullptr, lineWidth, 0, 0, 0, 0, 1, 0, values.FontStyle,
                                     1, values.UnicodeText);
            if (slot >= 0)
                Objects[size_t(slot)].SetTextFieldType(values.TextFieldType);
        }
    } else if (tool == otBarcode) {
        TBarcodeValues values;
        // The barcode dialog starts from the band's size in millimetres.
        values.Width = wMm;
        values.Height = hMm;
        TObjectDialogs* dialogs = ObjectDialogs();
        created = dialogs && dialogs->EditBarcode(values);
        if (created)
            slot = CreateImageObject(0, 0, xMm, yMm, values.Width, values.Height, otBarcode, values.Font,
                                     values.Size, values.Text, 0, nullptr, lineWidth, 0, values.BarType,
                                     values.Readable, values.TextPosition, values.BarWidth, 0, 0,
                                     values.Alignment, WideString());
    } else if (tool == otGraphic) {
        TImage* picture = LabelHost()->ChooseGraphic(this);
        created = picture != nullptr;
        if (created) {
            const float dots = GetPrinterDotsPerMm();
            // The size follows the picture's pixels at the printer's resolution: 200 pixels at 8
            // dots per millimetre give 25 mm.
            slot = CreateImageObject(0, 0, xMm, yMm, float(picture->GetPicture()->GetWidth() / dots),
                                     float(picture->GetPicture()->GetHeight() / dots), otGraphic, "", 3, "",
                                     0, picture, lineWidth, 0, 0, 0, 0, 1, 0, 0, 1, WideString());
            // The record made its own copy of the picture.
            delete picture;
        }
    } else {
        // Any other tool creates nothing.
        return;
    }
    if (!created) {
        nothing();
        Invalidate();
        return;
    }
    // A negative slot means there was no room. Otherwise the new object becomes the only
    // selection.
    if (slot < 0) {
        LabelShowWarning(MessageTexts[TextMaximumObjects]);
    } else {
        DeselectAll();
        SelectObject(Objects[size_t(slot)].Image);
        DrawObject(this, CurrentImage, 1);
    }
    // With the automatic cursor preference on, the tool goes back to the cursor after each
    // attempt, even one that ended in a warning.
    if (Preferences.AutomaticCursor)
        LabelHost()->ChooseCursorTool();
}

void TFormLabel::Dispatch(TMessage& Message)
{
    // The wheel message is handled here and not passed to the base class. The wheel delta is the
    // high word of WParam read as a signed short, so 0xFF88 is -120; the key flags are in the low
    // word.
    if (Message.Msg == WM_MOUSEWHEEL) {
        TShiftState shift = 0;
        if (Message.WParam & MK_SHIFT)
            shift |= ssShift;
        if (Message.WParam & MK_CONTROL)
            shift |= ssCtrl;
        FormMouseWheel(this, shift, short((Message.WParam >> 16) & 0xFFFF));
        Message.Result = 1;
        return;
    }
    TLabelFormBase::Dispatch(Message);
}
