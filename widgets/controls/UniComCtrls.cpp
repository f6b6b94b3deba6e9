/*
 * Gives the date-time picker, month calendar and status bar their Unicode behaviour. The status
 * bar keeps a wide simple text and each TUniStatusPanel a wide text beside the class library's
 * 8-bit ones, read and written through GetSyncedWideString and SetSyncedWideString.
 * SyncLeadingTabs gives a wide text the same leading TAB marks as the 8-bit one. Dispatch swaps
 * the bar's hint for a panel's whole text while that text shows cut, and ExecuteAction sends a
 * Unicode hint action's wide hint to a panel or to the simple text.
 */
#include "widgets/controls/UniComCtrls.h"

#include "widgets/core/SyncedWideStrings.h"

#include "platform/gui/forms/Application.h"
#include "platform/rtl/Conversions.h"

#include <cmath>

// -------------------------------------------------------- TUniDateTimePicker

void TUniDateTimePicker::CreateWnd()
{
    // Checked is saved before the inherited CreateWnd and written back once the new window exists.
    const bool checked = Checked;
    TUniComCtlWide<TDateTimePicker>::CreateWnd();
    Checked = checked;
}

// --------------------------------------------------------- TUniMonthCalendar

TDateTime TUniMonthCalendar::GetDate() const
{
    // TDateTime counts days, so trunc drops the time of day: 45000.75 becomes 45000.
    return std::trunc(TMonthCalendar::GetDate());
}

void TUniMonthCalendar::SetDate(TDateTime Value)
{
    TMonthCalendar::SetDate(std::trunc(Value));
}

// ---------------------------------------------------------------- status bar

WideString SyncLeadingTabs(const WideString& WideValue, const WideString& AnsiValue)
{
    // The number of leading TABs; a text of TABs only counts its whole length.
    auto leadingTabs = [](const WideString& S) {
        const size_t n = S.find_first_not_of(u'\t');
        return n == WideString::npos ? S.size() : n;
    };
    const size_t wanted = leadingTabs(AnsiValue);
    const size_t have = leadingTabs(WideValue);
    // Wide "\tY" against 8-bit "\t\tX" gets one TAB added; with three TABs against one, the first
    // two characters are cut, which can only be TABs.
    if (have < wanted)
        return WideString(wanted - have, u'\t') + WideValue;
    return WideValue.substr(have - wanted);
}

WideString TUniStatusPanel::GetText()
{
    return GetSyncedWideString(WideText, TStatusPanel::GetText());
}

void TUniStatusPanel::SetText(const WideString& Value)
{
    SetSyncedWideString(Value, WideText, TStatusPanel::GetText(),
                        [this](const AnsiString& A) { TStatusPanel::SetText(A); });
}

void TUniStatusPanel::Assign(TPersistent* Source)
{
    TStatusPanel::Assign(Source);
    // Only a Unicode source carries a wide text; any other source leaves the 8-bit text the
    // inherited Assign copied.
    if (auto* panel = qobject_cast<TUniStatusPanel*>(Source))
        SetText(panel->GetText());
}

void TUniStatusPanel::DefineProperties(TFiler* Filer)
{
    TStatusPanel::DefineProperties(Filer);
    UniPersistent_AfterInherited_DefineProperties(Filer, this);
}

TUniCustomStatusBar::TUniCustomStatusBar(TComponent* AOwner)
    : TUniComCtlWide<TCustomStatusBar>(AOwner, u"msctls_statusbar32")
{
    // The panels collection creates TUniStatusPanel items, which Panel and AddPanel rely on when
    // they cast.
    GetPanels()->SetItemClass(&TUniStatusPanel::staticMetaObject, TCollection::FactoryOf<TUniStatusPanel>());
}

WideString TUniCustomStatusBar::GetSimpleText()
{
    const AnsiString ansi = TCustomStatusBar::GetSimpleText();
    // The stored wide text first takes the leading TABs of the current 8-bit one.
    WideSimpleText = SyncLeadingTabs(WideSimpleText, AnsiToWide(ansi));
    return GetSyncedWideString(WideSimpleText, ansi);
}

void TUniCustomStatusBar::SetSimpleText(const WideString& Value)
{
    SetSyncedWideString(Value, WideSimpleText, TCustomStatusBar::GetSimpleText(),
                        [this](const AnsiString& A) { TCustomStatusBar::SetSimpleText(A); });
    Invalidate();
}

WideString TUniCustomStatusBar::PanelText(int Index)
{
    const WideString ansi = TCustomStatusBar::PanelText(Index);
    // A negative index is the simple text; a panel that is not a TUniStatusPanel falls back to the
    // widened 8-bit text.
    if (Index < 0)
        return SyncLeadingTabs(GetSimpleText(), ansi);
    if (auto* panel = qobject_cast<TUniStatusPanel*>(GetPanels()->Items(Index)))
        return SyncLeadingTabs(panel->GetText(), ansi);
    return ansi;
}

void TUniCustomStatusBar::Dispatch(TMessage& Message)
{
    TUniComCtlWide<TCustomStatusBar>::Dispatch(Message);
    if (Message.Msg != CM_HINTSHOW || !Message.LParam)
        return;
    auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
    const int panel = PanelAt(info->CursorPos);
    if (PanelTextCut(panel)) {
        // The bar's own tip is saved only on the first cut panel, so moving between cut panels
        // does not save a panel's text as the tip.
        if (!TipShowsCutText)
            OwnTip = GetHint();
        TipShowsCutText = true;
        SetHint(WholeText(panel));
        // Another panel may show another tip.
        info->CursorRect = PanelArea(panel);
    } else if (TipShowsCutText) {
        TipShowsCutText = false;
        SetHint(OwnTip);
    } else {
        // Neither over a cut text nor restoring: the hint info stays as the inherited Dispatch
        // left it.
        return;
    }
    // The tip gets the short part of the now-current hint, converted to 8-bit.
    info->HintStr = WideToAnsi(WideGetShortHint(GetHint()));
}

bool TUniCustomStatusBar::ExecuteAction(TObject* Action)
{
    auto* hint = dynamic_cast<TUniHintAction*>(Action);
    if (!AutoHint || !hint)
        return TUniComCtlWide<TCustomStatusBar>::ExecuteAction(Action);
    if (!GetSimplePanel() && GetPanels()->Count() > 0)
        Panel(0)->SetText(hint->GetHint());
    else
        SetSimpleText(hint->GetHint());
    return true;
}
