/*
 * Draws a status bar either as one simple text across the whole client area or as a row of panels
 * laid out left to right by their widths, the last one stretched to the bar's end or to the
 * right-aligned controls on it. Each panel's text becomes one string whose leading TABs give its
 * alignment; SplitStatusText cuts that string into left, centre and right parts, and
 * DrawStatusText draws all three parts in the same rectangle. PanelTextCut measures the parts on a
 * scratch canvas, Paint switches the bar's hints on when any text is cut, and WholeText joins the
 * parts for the tip. TStatusPanels repaints the bar in its Update override.
 */
#include "platform/gui/comctrls/StatusBar.h"

#include "platform/gui/controls/Actions.h"

#include "platform/gui/graphics/Canvas.h"

#include <algorithm>

namespace {

// The border of a panel (one pixel of bevel) and the text's distance from it.
constexpr int PanelBorder = 1;
constexpr int TextMargin = 2;

} // namespace

// Only the first two TABs split the text: once which reaches 2, later TABs stay in the right part.
// Example: "a\tb\tc\td" gives Left "a", Center "b" and Right "c\td", while "\t\tx" gives only
// Right "x".
TStatusTextParts SplitStatusText(const WideString& Text)
{
    TStatusTextParts parts;
    WideString* part[] = {&parts.Left, &parts.Center, &parts.Right};
    int which = 0;
    for (WideChar c : Text) {
        if (c == u'\t' && which < 2) {
            ++which;
            continue;
        }
        *part[which] += c;
    }
    return parts;
}

// ------------------------------------------------------------- TStatusPanel

TStatusPanel::TStatusPanel(TCollection* Collection) : TCollectionItem(Collection) {}

// Like the other panel setters, it calls Changed only when the value actually differs; Width is
// the one setter that passes true.
void TStatusPanel::SetAlignment(TAlignment Value)
{
    if (Alignment != Value) {
        Alignment = Value;
        Changed(false);
    }
}

void TStatusPanel::SetBevel(TStatusPanelBevel Value)
{
    if (Bevel != Value) {
        Bevel = Value;
        Changed(false);
    }
}

void TStatusPanel::SetStyle(TStatusPanelStyle Value)
{
    if (Style != Value) {
        Style = Value;
        Changed(false);
    }
}

void TStatusPanel::SetText(const AnsiString& Value)
{
    if (Text != Value) {
        Text = Value;
        Changed(false);
    }
}

void TStatusPanel::SetWidth(int Value)
{
    if (Width != Value) {
        Width = Value;
        Changed(true);
    }
}

// The five fields of another panel are copied directly, with a single Changed(true) at the end
// rather than one call per setter; any other kind of source goes to the base Assign.
void TStatusPanel::Assign(TPersistent* Source)
{
    auto* panel = qobject_cast<TStatusPanel*>(Source);
    if (!panel) {
        TCollectionItem::Assign(Source);
        return;
    }
    Alignment = panel->Alignment;
    Bevel = panel->Bevel;
    Style = panel->Style;
    Text = panel->Text;
    Width = panel->Width;
    Changed(true);
}

// ------------------------------------------------------------ TStatusPanels

TStatusPanels::TStatusPanels(TCustomStatusBar* StatusBar)
    : TCollection(&TStatusPanel::staticMetaObject, FactoryOf<TStatusPanel>(), StatusBar), StatusBar(StatusBar)
{
}

// After the collection's own handling, any change to a panel repaints the whole bar.
void TStatusPanels::Update(TCollectionItem* Item)
{
    TCollection::Update(Item);
    StatusBar->Invalidate();
}

// --------------------------------------------------------- TCustomStatusBar

TCustomStatusBar::TCustomStatusBar(TComponent* AOwner)
    : TCustomControl(AOwner), Panels(new TStatusPanels(this))
{
    // csAcceptsControls lets controls be placed on the bar; PanelRect keeps the last panel clear
    // of those that are right-aligned.
    ControlStyle = csCaptureMouse | csClickEvents | csDoubleClicks | csOpaque | csAcceptsControls;
    Color = clBtnFace;
    ParentColor = false;
    Height = 19;
    Width = 200;
    Align = alBottom;
}

TCustomStatusBar::~TCustomStatusBar()
{
    // Panels was created with new in the constructor, and the bar owns it.
    delete Panels;
}

void TCustomStatusBar::SetSimplePanel(bool Value)
{
    if (SimplePanel != Value) {
        SimplePanel = Value;
        Invalidate();
    }
}

// The bar repaints only while the simple text is on show; otherwise the new text is stored until
// SimplePanel is turned on.
void TCustomStatusBar::SetSimpleText(const AnsiString& Value)
{
    if (SimpleText != Value) {
        SimpleText = Value;
        if (SimplePanel)
            Invalidate();
    }
}

void TCustomStatusBar::SetSizeGrip(bool Value)
{
    if (SizeGrip != Value) {
        SizeGrip = Value;
        Invalidate();
    }
}

// Any negative index gives the simple text. Alignment is turned into leading TABs so that
// SplitStatusText puts the text in the matching part. Example: "Ready" right-aligned becomes
// "\t\tReady", whose Right part is "Ready".
WideString TCustomStatusBar::PanelText(int Index)
{
    if (Index < 0)
        return AnsiToWide(SimpleText);
    const TStatusPanel* panel = Panels->Items(Index);
    AnsiString text = panel->GetText();
    if (panel->GetAlignment() == taCenter)
        text.insert(0, "\t");
    else if (panel->GetAlignment() == taRightJustify)
        text.insert(0, "\t\t");
    return AnsiToWide(text);
}

TRect TCustomStatusBar::PanelRect(int Index)
{
    const TRect client = GetClientRect();
    // Panels start at x = 0, and each left edge is the sum of the widths before it. Example:
    // widths 50, 80 and 60 put panel 1 at 50..130 before the border is taken off.
    int left = 0;
    for (int i = 0; i < Index; ++i)
        left += Panels->Items(i)->GetWidth();
    int right = left + Panels->Items(Index)->GetWidth();
    // The last panel reaches to the end of the bar, or to the controls the
    // bar holds at its right end (a button standing there), however wide
    // it was laid out.
    if (Index == Panels->Count() - 1) {
        right = client.Right;
        for (int i = 0; i < ControlCount(); ++i)
            if (TControl* control = Controls(i); control->GetVisible() && control->GetAlign() == alRight)
                right = std::min(right, int(control->GetLeft()));
        // Keeps the rectangle from turning inside out when a right-aligned control starts left of
        // the panel's own left edge.
        right = std::max(right, left);
    }
    TRect r(left, client.Top, right, client.Bottom);
    // One border pixel comes off every side, so panel 1 of the example spans 51..129 horizontally.
    InflateRect(r, -PanelBorder, -PanelBorder);
    return r;
}

// Only X is tested, so any Y in the bar matches. The border is added back so that a panel's bevel
// pixels count as part of it. Points left of 0 or past the last panel's right edge give NoPanel.
int TCustomStatusBar::PanelAt(const TPoint& Point)
{
    if (SimplePanel || Panels->Count() == 0)
        return -1;
    for (int i = 0; i < Panels->Count(); ++i) {
        TRect r = PanelRect(i);
        InflateRect(r, PanelBorder, PanelBorder);
        if (Point.X >= r.Left && Point.X < r.Right)
            return i;
    }
    return NoPanel;
}

bool TCustomStatusBar::PanelTextCut(int Index)
{
    TRect r;
    // The simple text is measured against the whole client area inside the border. Owner-drawn
    // panels and indexes out of range never count as cut.
    if (Index == -1) {
        r = GetClientRect();
        InflateRect(r, -PanelBorder, -PanelBorder);
    } else if (Index >= 0 && Index < Panels->Count() && Panels->Items(Index)->GetStyle() == psText) {
        r = PanelRect(Index);
    } else {
        return false;
    }
    InflateRect(r, -TextMargin, 0);
    const TStatusTextParts parts = SplitStatusText(PanelText(Index));
    // The text is measured with the bar's font on a canvas over a 1x1 scratch image rather than
    // the bar's own canvas; ReleasePainter ends painting on the image before it goes out of scope.
    QImage scratch(1, 1, QImage::Format_RGB32);
    TCanvas canvas;
    canvas.SetImage(&scratch);
    canvas.Font->Assign(Font);
    int width = 0;
    // The widths of the non-empty parts are added as if they stood in one row with no gap.
    // Example: parts of 40 and 30 pixels in panel 1 above (78 wide, 74 after the 2-pixel margins)
    // give 70, which is not cut.
    for (const WideString* part : {&parts.Left, &parts.Center, &parts.Right})
        if (!part->empty())
            width += canvas.TextExtentW(*part).cx;
    canvas.ReleasePainter();
    return width > r.Width();
}

void TCustomStatusBar::DrawStatusText(const WideString& Text, TRect Rect)
{
    TCanvas* canvas = GetCanvas();
    const TStatusTextParts parts = SplitStatusText(Text);
    InflateRect(Rect, -TextMargin, 0);
    // All three parts are drawn into the same rectangle with different alignments, so long parts
    // can overlap. The clear brush leaves the panel's fill showing behind the text, and the brush
    // is set back to solid afterwards.
    const unsigned flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    canvas->Brush->SetStyle(bsClear);
    TRect r = Rect;
    // What is too long for its panel ends in "..." (the tip shows it whole).
    canvas->DrawTextW(parts.Left, r, flags | DT_LEFT | DT_END_ELLIPSIS);
    r = Rect;
    canvas->DrawTextW(parts.Center, r, flags | DT_CENTER);
    r = Rect;
    canvas->DrawTextW(parts.Right, r, flags | DT_RIGHT);
    canvas->Brush->SetStyle(bsSolid);
}

void TCustomStatusBar::Paint()
{
    TCanvas* canvas = GetCanvas();
    canvas->Font->Assign(Font);
    canvas->Brush->SetColor(Color);
    canvas->Brush->SetStyle(bsSolid);
    // The whole client area is filled first, so any space that no panel covers shows the bar's
    // colour.
    canvas->FillRect(GetClientRect());
    // A text shown cut is shown whole in the bar's tip.
    bool cut = false;
    if (SimplePanel || Panels->Count() == 0) {
        TRect r = GetClientRect();
        InflateRect(r, -PanelBorder, -PanelBorder);
        // In simple mode only the simple text is drawn, with no panels and no bevels; as in the
        // panel case, hints are only ever switched on here.
        DrawStatusText(PanelText(-1), r);
        if (PanelTextCut(-1) && !GetShowHint())
            SetShowHint(true);
        return;
    }
    // The search stops at the first cut panel. It runs before any panel is drawn, so ShowHint is
    // already set when painting finishes.
    for (int i = 0; i < Panels->Count() && !cut; ++i)
        cut = PanelTextCut(i);
    if (cut && !GetShowHint())
        SetShowHint(true);
    for (int i = 0; i < Panels->Count(); ++i) {
        TStatusPanel* panel = Panels->Items(i);
        TRect r = PanelRect(i);
        TRect frame = r;
        // The bevel goes on the outer rectangle (the border pixel), while the text and the owner
        // drawing get the inner one; a lowered bevel puts the shadow colour where a raised one
        // puts the highlight.
        InflateRect(frame, PanelBorder, PanelBorder);
        if (panel->GetBevel() != pbNone) {
            const bool lowered = panel->GetBevel() == pbLowered;
            Frame3D(canvas, frame, lowered ? clBtnShadow : clBtnHighlight,
                    lowered ? clBtnHighlight : clBtnShadow, PanelBorder);
        }
        // Font and brush colour are reset for each panel, because an OnDrawPanel handler works on
        // the same canvas and may change them.
        canvas->Font->Assign(Font);
        canvas->Brush->SetColor(Color);
        if (panel->GetStyle() == psOwnerDraw)
            DrawPanel(panel, r);
        else
            DrawStatusText(PanelText(i), r);
    }
}

// Without a handler, an owner-drawn panel is only filled with the current brush, which Paint has
// just set to the bar's colour.
void TCustomStatusBar::DrawPanel(TStatusPanel* Panel, const TRect& Rect)
{
    if (OnDrawPanel)
        OnDrawPanel(this, Panel, Rect);
    else
        GetCanvas()->FillRect(Rect);
}

// Font and colour changes repaint the bar before the base class handles the message.
void TCustomStatusBar::Dispatch(TMessage& Message)
{
    if (Message.Msg == CM_FONTCHANGED || Message.Msg == CM_COLORCHANGED)
        Invalidate();
    TCustomControl::Dispatch(Message);
}

// The non-empty parts are joined with two spaces between them. Example: "a\t\tc" gives "a  c".
WideString TCustomStatusBar::WholeText(int Index)
{
    const TStatusTextParts parts = SplitStatusText(PanelText(Index));
    WideString whole;
    for (const WideString* part : {&parts.Left, &parts.Center, &parts.Right})
        if (!part->empty())
            whole += (whole.empty() ? u"" : u"  ") + *part;
    return whole;
}

// Any negative index gives the whole client area. Otherwise it is PanelRect with the border added
// back, the same area that PanelAt hits.
TRect TCustomStatusBar::PanelArea(int Index)
{
    TRect r = GetClientRect();
    if (Index >= 0) {
        r = PanelRect(Index);
        InflateRect(r, PanelBorder, PanelBorder);
    }
    return r;
}

// Only a THintAction with AutoHint on is handled here. Its hint replaces the simple text or the
// first panel's text, and the true result reports that the action was handled.
bool TCustomStatusBar::ExecuteAction(TObject* Action)
{
    auto* hint = dynamic_cast<THintAction*>(Action);
    if (!AutoHint || !hint)
        return TCustomControl::ExecuteAction(Action);
    if (SimplePanel || Panels->Count() == 0)
        SetSimpleText(hint->GetHint());
    else
        Panels->Items(0)->SetText(hint->GetHint());
    return true;
}
