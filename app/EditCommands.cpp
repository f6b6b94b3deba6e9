/*
 * Editing commands act on a label window's object slots through the current image and the Selected
 * flags. Current resolves the current image only when an object owns it. Each command changes the
 * affected slots' flags, lock state, group numbers or positions and redraws them with DrawObject.
 * ObjectInfoTexts stands apart: it turns one object's numbers into the read-out strings and
 * visibility flags of the property tool bar.
 */
#include "app/EditCommands.h"

#include "label/FormLabel.h"
#include "label/LabelDrawing.h"
#include "label/MainWindowServices.h"
#include "label/PrinterDotsPerMm.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/gui/stdctrls/Panel.h"
#include "platform/rtl/FloatConv.h"
#include "platform/rtl/IntConv.h"

#include <algorithm>

namespace {

// Null when no object owns CurrentImage, which each command below treats as no current object.
TImage* Current(TFormLabel* label)
{
    return label->ObjectOf(label->CurrentImage) ? label->CurrentImage : nullptr;
}

// Read-outs show numbers as the program's locale writes them.
AnsiString TwoDecimals(double value)
{
    return FormatFloat("0.00", value);
}

} // namespace

void DeleteObjects(TFormLabel* label)
{
    TTraceScope trace("Delete");
    // Without a current object nothing is deleted. A locked current object stays, but the unlocked
    // members of the selection are still deleted.
    if (TImage* current = Current(label)) {
        const int slot = label->SlotOf(current);
        if (!label->Objects[size_t(slot)].Locked)
            label->DeleteObject(slot);
        for (int i = 0; i < MaxLabelObjects; ++i) {
            const ObjectProperties& object = label->Objects[size_t(i)];
            if (object.Image && object.Selected && !object.Locked)
                label->DeleteObject(i);
        }
    }
    label->Invalidate();
}

void LockObjects(TFormLabel* label, bool lock)
{
    if (TImage* current = Current(label)) {
        // Lock is stored as 1 or 0 in the current object and in each selected object, locked or
        // not, and each is redrawn with flag 0.
        label->ObjectOf(current)->Locked = lock ? 1 : 0;
        DrawObject(label, current, 0);
        for (ObjectProperties& object : label->Objects)
            if (object.Image && object.Selected) {
                object.Locked = lock ? 1 : 0;
                DrawObject(label, object.Image, 0);
            }
    }
    label->Invalidate();
}

void LockAllObjects(TFormLabel* label, bool lock)
{
    TTraceScope trace(lock ? "Lock all" : "Unlock all");
    for (ObjectProperties& object : label->Objects)
        if (object.Image) {
            object.Locked = lock ? 1 : 0;
            DrawObject(label, object.Image, 0);
        }
    label->Invalidate();
}

void SelectAllObjects(TFormLabel* label)
{
    TTraceScope trace("Select all");
    TImage* previous = Current(label);
    // Clearing CurrentImage first lets the loop make the first occupied slot current; the previous
    // current object is redrawn without its highlight.
    label->CurrentImage = nullptr;
    label->DeselectAll();
    if (previous)
        DrawObject(label, previous, 0);
    for (ObjectProperties& object : label->Objects) {
        if (!object.Image)
            continue;
        if (!label->CurrentImage) {
            label->CurrentImage = object.Image;
            // The current object is kept out of the multiple selection.
            object.Selected = 0;
            DrawObject(label, object.Image, 1);
        } else {
            object.Selected = 1;
            DrawObject(label, object.Image, 0);
        }
    }
    label->Invalidate();
}

void GroupObjects(TFormLabel* label)
{
    TTraceScope trace("Group");
    TImage* current = Current(label);
    if (!current)
        return;
    // The group number is the current object's slot, so groups formed around different current
    // objects get different numbers.
    const int group = label->SlotOf(current);
    for (ObjectProperties& object : label->Objects)
        if (object.Image && object.Selected)
            object.Group = group;
    label->ObjectOf(current)->Group = group;
}

void UngroupObjects(TFormLabel* label)
{
    TTraceScope trace("UnGroup");
    TImage* current = Current(label);
    if (!current)
        return;
    for (ObjectProperties& object : label->Objects)
        if (object.Image && object.Selected)
            object.Group = -1;
    // The current object keeps a group number equal to its own slot rather than -1.
    label->ObjectOf(current)->Group = label->SlotOf(current);
}

void PlacePastedObjects(TFormLabel* label, int clientX, int clientY)
{
    const double zoom = label->Zoom;
    // Window point to label millimetres: 100 pixels right of the label area at zoom 4 give 25 -
    // LabelOriginMm, and the result never goes below -LabelOriginMm.
    const float targetX =
        std::max(-float(LabelOriginMm), float((clientX - label->LabelAreaLeft()) / zoom - LabelOriginMm));
    const float targetY =
        std::max(-float(LabelOriginMm), float((clientY - label->LabelAreaTop()) / zoom - LabelOriginMm));
    // 1000 starts each minimum; a selected object's coordinate replaces it when smaller.
    float minX = 1000.0f, minY = 1000.0f;
    for (const ObjectProperties& object : label->Objects)
        if (object.Image && object.Selected) {
            minX = std::min(minX, object.GetX());
            minY = std::min(minY, object.GetY());
        }
    for (ObjectProperties& object : label->Objects) {
        if (!object.Image || !object.Selected)
            continue;
        object.SetX(object.GetX() + targetX - minX);
        object.SetY(object.GetY() + targetY - minY);
        object.Image->BringToFront();
        // The first pasted object becomes current only when there is none, and it leaves the
        // multiple selection.
        if (!label->CurrentImage) {
            label->CurrentImage = object.Image;
            object.Selected = 0;
        }
    }
    ResizeLabel(label);
    if (label->CurrentImage)
        DrawObject(label, label->CurrentImage, 1);
}

void GraphicToPictureSize(TFormLabel* label)
{
    TImage* current = Current(label);
    if (!current)
        return;
    ObjectProperties& object = *label->ObjectOf(current);
    if (object.GetType() != otGraphic || !object.SourceImage)
        return;
    const float dots = GetPrinterDotsPerMm();
    // Picture pixels divided by printer dots per millimetre: 800 pixels at 8 dots per millimetre
    // give 100.
    object.SetWidth(float(object.SourceImage->GetPicture()->GetWidth() / dots));
    object.SetHeight(float(object.SourceImage->GetPicture()->GetHeight() / dots));
    DrawObject(label, current, 1);
}

TObjectInfoTexts ObjectInfoTexts(int type, int rotation, int fontSize, float lineWidth, float y, float x,
                                 float height, float width)
{
    TObjectInfoTexts info;
    // Shapes index the names at MessageObjectTypeNames + type, and text to barcode one lower.
    // otUnused leaves Type empty and marks it unchanged; other types leave it empty but marked
    // changed.
    if (type >= otCircle && type <= otFilledRounded)
        info.Type = MessageTexts[size_t(MessageObjectTypeNames + type)];
    else if (type >= otText && type <= otBarcode)
        info.Type = MessageTexts[size_t(MessageObjectTypeNames - 1 + type)];
    else if (type == otUnused)
        info.TypeChanged = false;
    info.X = TwoDecimals(x);
    info.Y = TwoDecimals(y);
    info.Width = TwoDecimals(width);
    info.Height = TwoDecimals(height);
    info.LineWidth = TwoDecimals(lineWidth);
    // The integer font size is still written with two decimals.
    info.FontSize = TwoDecimals(fontSize);
    info.Rotation = IntToStr(rotation);
    info.XRadius = TwoDecimals(width * 0.5);
    info.YRadius = TwoDecimals(height * 0.5);
    // Which fields show depends only on the type: rotation and font size for text and barcodes,
    // line width for outlined circles, rectangles, rounded shapes and lines, and radii for circles
    // and rounded shapes.
    info.ShowRotation = info.ShowFontSize = type == otText || type == otBarcode;
    info.ShowLineWidth = type == otCircle || type == otRectangle || type == otRounded || type == otLine;
    info.ShowRadii =
        type == otCircle || type == otRounded || type == otFilledCircle || type == otFilledRounded;
    return info;
}
