#pragma once
// The main window's editing commands on a label window: deleting, locking,
// selecting, grouping, pasting, and the object read-out. Each works on the
// label's current object and its multiple selection and repaints the label.
#include "platform/rtl/Types.h"

#include <string>

class TFormLabel;

// Deletes the current object (unless locked) and, when there is a current
// object, every unlocked object of the multiple selection.
void DeleteObjects(TFormLabel* label);
// Locks (or unlocks) the current object and the multiple selection.
void LockObjects(TFormLabel* label, bool lock);
// Locks (or unlocks) every object.
void LockAllObjects(TFormLabel* label, bool lock);
// The first object becomes current, every other joins the multiple selection.
void SelectAllObjects(TFormLabel* label);
// The current object and the multiple selection take the current object's
// slot as their group number; ungrouping gives the selection -1 and the
// current object its own slot.
void GroupObjects(TFormLabel* label);
void UngroupObjects(TFormLabel* label);
// Moves the objects a paste has just added (the multiple selection) so that
// their top-left corner lies at the label position (mm) under a window
// point; the first becomes the current object.
void PlacePastedObjects(TFormLabel* label, int clientX, int clientY);
// A graphic back to the size of its picture at the printer's resolution.
void GraphicToPictureSize(TFormLabel* label);

// What the object-property tool bar shows for an object.
struct TObjectInfoTexts {
    WideString Type;
    bool TypeChanged = true;
    AnsiString X, Y, Width, Height, Rotation, FontSize, LineWidth, XRadius, YRadius;
    bool ShowRotation = false, ShowFontSize = false, ShowLineWidth = false, ShowRadii = false;
};
TObjectInfoTexts ObjectInfoTexts(int type, int rotation, int fontSize, float lineWidth, float y, float x,
                                 float height, float width);
