#pragma once
// Making a record of a label window's table a live object: its image
// control on the window and, for graphics and barcodes, its source picture.
#include "label/ObjectProperties.h"

class TFormLabel;

// Makes `target` (the record in slot `slot` of `label`) a live object with
// the values of `source`: copies the geometry and flags as they are (no
// clamping) and the fields of its type, creates its image control on the
// label window with the window's object handlers, and for a graphic or
// barcode its source picture (a graphic's a copy of the source's picture,
// one bit per pixel). The image's tag is the slot, its name "_Shape<slot>".
void CreateObjectControls(TFormLabel* label, ObjectProperties& target, const ObjectProperties& source,
                          int slot);
