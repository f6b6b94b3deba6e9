#pragma once
// Quarter turns of 24-bit pictures, copied three bytes at a time along the
// rows of the source.
#include "label/Monochrome.h"

// The target must be Height x Width of the source (90 and 270 degrees) or
// the source's size (180); it must not be the source.
// Clockwise: source (x, y) goes to (target width - 1 - y, x).
void RotatePicture90(const TBgrPicture& source, const TBgrPicture& target);
// Source (x, y) goes to (width - 1 - x, height - 1 - y).
void RotatePicture180(const TBgrPicture& source, const TBgrPicture& target);
// Anticlockwise: source (x, y) goes to (y, target height - 1 - x).
void RotatePicture270(const TBgrPicture& source, const TBgrPicture& target);
