#pragma once
// The main window's arrangement commands on a label window: aligning to the
// current object, spacing evenly, quarter turns about the selection's centre,
// moving to the label's edges or centre, stacking order, zoom, and the line
// widths and printhead widths offered by the menus.
class TFormLabel;

enum class TAlignEdge { Left, Right, Top, Bottom, CentreVertical, CentreHorizontal };
enum class TLabelMove { Left, Right, Top, Bottom, CentreHorizontally, CentreVertically };

void AlignObjects(TFormLabel* label, TAlignEdge edge);
void SpaceEqually(TFormLabel* label, bool vertically);
// quarterTurns 1 (90 degrees clockwise), 2 or 3.
void RotateObjects(TFormLabel* label, int quarterTurns);
void MoveToLabel(TFormLabel* label, TLabelMove move);
void BringCurrentToFront(TFormLabel* label);
void SendCurrentToBack(TFormLabel* label);
// One zoom step within 2..18; false (and nothing changed) at the limit.
bool ZoomLabel(TFormLabel* label, int step);

// The line width of a line-width menu item's tag 1..10 in millimetres; 0 for other tags.
float LineWidthOfTag(int tag);
// The printhead width of tags 1..4 in tenths of a millimetre; 0 for other tags.
int PrintheadWidthOfTag(int tag);

inline constexpr int MinimumZoom = 2;
inline constexpr int MaximumZoom = 18;
