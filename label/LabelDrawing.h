#pragma once
// Painting a label window: the grey work area, the white label with rounded
// corners and an optional grid, the two rulers in millimetres, the pointer
// marks on the rulers and each object's image with its selection marks.
// DrawObject is the one way a change of an object becomes visible.
#include "localisation/MessageTexts.h"
#include "platform/gui/graphics/Canvas.h"
#include "platform/gui/graphics/Color.h"

class ObjectProperties;
class TFormLabel;
class TImage;
class QImage;

// Colours of the drawing.
inline constexpr TColor WorkAreaColour = clSilver;
inline constexpr TColor SelectedFrameColour = clNavy;
inline constexpr TColor LockedFrameColour = clRed;
inline constexpr TColor CurrentHandleColour = TColor(0xFF953D);
inline constexpr TColor PointerMarkColour = clBlue;
// Millimetres between the label area's edges and the label's 0 mm point.
inline constexpr int LabelOriginMm = 5;
// Length of a pointer mark on a ruler.
inline constexpr int PointerMarkLength = 30;

// The label's size in pixels: tenths of a millimetre times zoom / 10.
int LabelPixels(int tenthsOfMm, int zoom);
// Grid step in pixels for the grid size item (0 "1mm", 1 "2mm", 2 "5mm");
// 0 when the grid is too fine to draw (3 pixels or less).
int GridStep(int zoom, int gridSizeIndex);
// Where an object's image stands on the window: its top-left corner in
// millimetres from the label's 0 mm point, less the image margin.
int ObjectImageLeft(float xMm, int zoom, int labelAreaLeft);
int ObjectImageTop(float yMm, int zoom, int labelAreaTop);
// Whole pixels of a length (an object's width, height, line width, a place)
// at a zoom, or whole dots of it at a printer's dots per millimetre,
// truncated: the one rounding of millimetres the screen and the printer's
// pictures share. A label file keeps lengths to the thousandth of a millimetre,
// so one on a pixel's edge comes back from the file a little under it (59
// pixels at zoom 6 are 9.8333... mm, written "9.833"), and one worked out
// from the mouse in single precision may too: within that thousandth it is
// on the edge.
int MmPixels(double mm, double zoom);

// The window's paint: rulers, work area, label, grid.
void DrawLabelOnForm(TFormLabel* label);
// The work area, label and grid on an image the size of the window (plus a
// little), without the rulers.
void DrawLabelBackground(TFormLabel* label, QImage& image);
// Sizes the label area to the label at the current zoom and redraws every
// object in slot order.
void ResizeLabel(TFormLabel* label);
// Redraws the object of an image; with showInfo the main window's object
// read-out shows it afterwards, and the status bar says when a text reaches
// beyond the label (TextBeyondLabelNote).
void DrawObject(TFormLabel* label, TImage* image, int showInfo);
// For a text that reaches beyond the label's edges (the printer would cut
// it), a note saying by how much; none (an empty maker) for any other object.
TMessageMaker TextBeyondLabelNote(const TFormLabel& label, const ObjectProperties& object);
// The outline pen's width for the object of an image (0 for filled shapes,
// texts, graphics and barcodes), set on the image's canvas.
int SetPenWidth(TFormLabel* label, TImage* image);
void DrawSelectionMarks(TFormLabel* label, TImage* image);
// A rectangle outline with a not-xor pen through the five corners (x1,y1),
// (x1,y2), (x2,y2), (x2,y1), (x1,y1); the pen mode goes back to copy.
void DrawFrame(TFormLabel* label, int x1, int y1, TCanvas* canvas, TColor colour, TPenStyle style, int y2,
               int x2);
// Removes the pointer marks at the last position (lastX, lastY) when the
// position changed and records (x, y) as the last one; (-1, -1) removes them
// and leaves none.
void TrackPointer(TFormLabel* label, int x, int y, TColor colour, int& lastY, int& lastX);
// The pointer marks at a window position, drawn with a not-xor pen (drawing
// them twice removes them): a tick on each ruler and, with the crosshairs
// on, guide lines across the window.
void DrawPointerMarks(TFormLabel* label, int x, int y, TColor colour);
void DrawRulerHorizontal(TFormLabel* label, TImage* image, int offset, int zoom, int lengthMm);
void DrawRulerVertical(TFormLabel* label, TImage* image, int offset, int zoom, int lengthMm);
// Both rulers of the label at its zoom, and the marker that sets how far
// the window scrolls.
void DrawRulers(TFormLabel* label);
