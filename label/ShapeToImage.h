#pragma once
// One object drawn at the printer's resolution into a scratch picture: how a
// text field or barcode set in a PC font, or a graphic, reaches the printer
// as a 1-bit picture. The object is drawn from a copy of its record, so the
// label itself does not change.
#include "label/ObjectProperties.h"

class TFormLabel;
class TImage;
class TVariableTextAnswers;

// Draws `record` into `image` at the printer's own dots per millimetre
// (as large as the editor shows it, a barcode's modules whole dots), with
// `border` blank dots around it: a text field or barcode with its variable
// text answered through `answers` (a text field's positions blank, a
// barcode's "0"), a graphic turned by its angle; outline and filled circles
// and rounded rectangles as shapes. The record's own pictures are left as
// they are. False when the operator cancelled a variable text. `drawn`,
// when given, tells whether the picture shows the object: false for a
// barcode the library refuses, whose picture is then crossed out.
bool ShapeToImage(TFormLabel* label, TImage* image, int border, ObjectProperties record,
                  TVariableTextAnswers& answers, bool* drawn = nullptr);
