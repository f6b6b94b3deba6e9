#include "platform/gui/comctrls/StatusBar.h"

#include "platform/gui/controls/Actions.h"

#include "platform/gui/graphics/Canvas.h"

#include <algorithm>

namespace {

// The border of a panel (one pixel of bevel) and the text's distance from it.
constexpr int PanelBorder = 1;
constexpr int TextMargin = 2;

} // namespace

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

void TStatusPanels::Update(TCollectionItem* Item)
{
    TCollection::Update(Item);
    StatusBar->Invalidate();
}

// --------------------------------------------------------- TCustomStatusBar

TCustomStatusBar::TCustomStatusBar(TComponent* AOwner)
    : TCustomControl(AOwner), Panels(new TStatusPanels(this))
{
    ControlStyle = csCaptureMouse | csClickEvents | csDoubleClicks | csOpaque | csAcceptsControls;
    Color = clBtnFace;
    ParentColor = false;
    Height = 19;
    Width = 200;
    Align = alBottom;
}

TCustomStatusBar::~TCustomStatusBar()
{
    delete Panels;
}

void TCustomStatusBar::SetSimplePanel(bool Value)
{
    if (SimplePanel != Value) {
        SimplePanel = Value;
        Invalidate();
    }
}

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
    int left = 0;
    for (int i = 0; i < Index; ++i)
        left += Panels->Items(i)->GetWidth();
    int right = left + Panels->Items(Index)->GetWidth();
    // The last panel reaches to the end of the bar.
    if (Index == Panels->Count() - 1)
        right = std::max(right, client.Right);
    TRect r(left, client.Top, right, client.Bottom);
    InflateRect(r, -PanelBorder, -PanelBorder);
    return r;
}

void TCustomStatusBar::DrawStatusText(const WideString& Text, TRect Rect)
{
    TCanvas* canvas = GetCanvas();
    const TStatusTextParts parts = SplitStatusText(Text);
    InflateRect(Rect, -TextMargin, 0);
    const unsigned flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    canvas->Brush->SetStyle(bsClear);
    TRect r = Rect;
    canvas->DrawTextW(parts.Left, r, flags | DT_LEFT);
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
    canvas->FillRect(GetClientRect());
    if (SimplePanel || Panels->Count() == 0) {
        TRect r = GetClientRect();
        InflateRect(r, -PanelBorder, -PanelBorder);
        DrawStatusText(PanelText(-1), r);
        return;
    }
    for (int i = 0; i < Panels->Count(); ++i) {
        TStatusPanel* panel = Panels->Items(i);
        TRect r = PanelRect(i);
        TRect frame = r;
        InflateRect(frame, PanelBorder, PanelBorder);
        if (panel->GetBevel() != pbNone) {
            const bool lowered = panel->GetBevel() == pbLowered;
            Frame3D(canvas, frame, lowered ? clBtnShadow : clBtnHighlight,
                    lowered ? clBtnHighlight : clBtnShadow, PanelBorder);
        }
        canvas->Font->Assign(Font);
        canvas->Brush->SetColor(Color);
        if (panel->GetStyle() == psOwnerDraw)
            DrawPanel(panel, r);
        else
            DrawStatusText(PanelText(i), r);
    }
}

void TCustomStatusBar::DrawPanel(TStatusPanel* Panel, const TRect& Rect)
{
    if (OnDrawPanel)
        OnDrawPanel(this, Panel, Rect);
    else
        GetCanvas()->FillRect(Rect);
}

void TCustomStatusBar::Dispatch(TMessage& Message)
{
    if (Message.Msg == CM_FONTCHANGED || Message.Msg == CM_COLORCHANGED)
        Invalidate();
    TCustomControl::Dispatch(Message);
}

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
