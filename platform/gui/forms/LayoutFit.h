#pragma once
// A layout gives its controls sizes in pixels, chosen for the fonts of the
// desktop it was drawn on; here the fonts are others (and a translation
// makes texts longer). Before a window shows, each control whose caption
// needs more room at its own font than the layout gives it grows to fit;
// a neighbour on the same line that the text would then run into moves
// right, and the containers and the window grow to hold what moved.
// Nothing shrinks below what the layout gave it, so fitting again changes
// nothing; a tool bar's buttons, grown for one language's captions, come
// back to the layout's width for a language whose captions are shorter.
#include "platform/rtl/Types.h"

#include <vector>

class TControl;
class TFont;
class TWinControl;

void FitLayoutToTexts(TWinControl* Window);

// A label that shows the captions of other controls in turn (the one of
// the button chosen last) is fitted for the longest of them too.
void FitForCaptionsOf(TControl* Label, const std::vector<TControl*>& Sources);

// A control whose contents the fitting cannot measure (a table's columns)
// asks for `Width`: fitting widens it to that (never narrower than it is),
// moving what follows it on its line and growing its containers and the
// window for it.
void FitToWidth(TControl* Control, int Width);

// The width a control needs to show its caption whole at its font: labels
// (without word wrap), buttons, speed buttons, check boxes, radio buttons,
// group boxes and panels; for a page control, its tabs in one row; what a
// control asked for with FitToWidth; 0 for any other control.
int CaptionWidthNeeded(TControl* Control);

// The caption a control shows, as it is drawn (hot-key marks taken out),
// whether its class keeps it as 8-bit or as wide text.
WideString CaptionShown(const TControl* Control);

// A text's width in a font as the class library's canvas draws it, glyph by
// glyph (labels, panels, status bars and group boxes are painted so).
int CanvasTextWidth(TFont* Font, const WideString& Text);

// The room a text needs as the canvas draws it: its width, or as far as the
// ink of its last glyph reaches past that (an antialiased or slanted edge),
// which a label's own edge would cut.
int CanvasInkWidth(TFont* Font, const WideString& Text);
