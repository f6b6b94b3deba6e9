/*
 * Keeps a wide caption and hint beside the 8-bit ones of actions that implement IUniAction, and
 * carries that wide text to linked controls and menu items. The wide text lives in a
 * TCustomActionHelper component owned by the action. A wide set records the old wide text and the
 * new value's 8-bit form, then writes through the action's 8-bit setter. While the notifications
 * of that write run, getters answer the old text and link setters the new one. Actions without the
 * interface fall back to 8-bit conversion.
 */
#include "widgets/controls/UniActnList.h"

#include "platform/rtl/Conversions.h"
#include "widgets/controls/UniControl.h"
#include "widgets/controls/UniMenus.h"
#include "widgets/core/SyncedWideStrings.h"
#include "widgets/core/UniErrors.h"
#include "widgets/core/UniFiler.h"

#include <typeinfo>

// ------------------------------------------------------------- text store

TCustomActionHelper::TCustomActionHelper(TCustomAction* AAction) : TComponent(AAction), Action(AAction) {}

// True only while Set runs and the action has not yet stored the new 8-bit text. Once the action's
// text equals NewAnsi, the stored value is current again.
bool TCustomActionHelper::IsSettingNew(const TTextGroup& Group, const AnsiString& Ansi) const
{
    // The class library tells the links before it stores its own new value.
    return Group.SettingNew && Ansi != Group.NewAnsi;
}

// While a set is under way, the old wide text is returned, so a link comparing against it still
// sees the value it was linked to.
WideString TCustomActionHelper::Get(TTextGroup& Group, const AnsiString& Ansi) const
{
    if (IsSettingNew(Group, Ansi))
        return Group.Previous;
    return GetSyncedWideString(Group.Synced, Ansi);
}

void TCustomActionHelper::Set(TTextGroup& Group, const WideString& Value, bool Hint)
{
    // Previous is read before SettingNew is raised; with the flag up, Get could answer the stale
    // Previous instead of the current wide text.
    const AnsiString current = Hint ? Action->GetHint() : Action->GetCaption();
    Group.Previous = Get(Group, current);
    Group.NewAnsi = WideToAnsi(Value);
    Group.SettingNew = true;
    // The flag is cleared on both the normal path and the exception path, so a failed write never
    // leaves the getters answering Previous.
    try {
        SetSyncedWideString(Value, Group.Synced, current, [this, &Group, Hint](const AnsiString& s) {
            // The first, empty write of a value with the same 8-bit form
            // must not show the old wide text to the links.
            if (s.empty() && !Group.NewAnsi.empty())
                Group.Previous.clear();
            if (Hint)
                Action->SetHint(s);
            else
                Action->SetCaption(s);
        });
    } catch (...) {
        Group.SettingNew = false;
        throw;
    }
    Group.SettingNew = false;
}

namespace {

// The helper is created with the action as owner, so it is found again among the action's
// components. With Create false, a missing helper yields null, and a null action is an internal
// error.
TCustomActionHelper* ActionHelper(TCustomAction* Action, bool Create)
{
    if (!Action)
        throw EUniInternalError("Assertion failure");
    for (int i = 0; i < Action->ComponentCount(); ++i)
        if (auto* helper = qobject_cast<TCustomActionHelper*>(Action->Components(i)))
            return helper;
    return Create ? new TCustomActionHelper(Action) : nullptr;
}

} // namespace

// Only actions implementing IUniAction keep wide text; the others round-trip through 8-bit
// conversion.
bool UniAction_Supports(TObject* Action)
{
    return dynamic_cast<IUniAction*>(Action) != nullptr;
}

WideString UniAction_GetCaption(TCustomAction* Action)
{
    if (!UniAction_Supports(Action))
        return AnsiToWide(Action->GetCaption());
    TCustomActionHelper* helper = ActionHelper(Action, true);
    return helper->Get(helper->Caption, Action->GetCaption());
}

void UniAction_SetCaption(TCustomAction* Action, const WideString& Value)
{
    if (!UniAction_Supports(Action)) {
        Action->SetCaption(WideToAnsi(Value));
        return;
    }
    TCustomActionHelper* helper = ActionHelper(Action, true);
    helper->Set(helper->Caption, Value, false);
}

WideString UniAction_GetHint(TCustomAction* Action)
{
    if (!UniAction_Supports(Action))
        return AnsiToWide(Action->GetHint());
    TCustomActionHelper* helper = ActionHelper(Action, true);
    return helper->Get(helper->Hint, Action->GetHint());
}

void UniAction_SetHint(TCustomAction* Action, const WideString& Value)
{
    if (!UniAction_Supports(Action)) {
        Action->SetHint(WideToAnsi(Value));
        return;
    }
    TCustomActionHelper* helper = ActionHelper(Action, true);
    helper->Set(helper->Hint, Value, true);
}

// During a wide set, the group's synced text is returned instead of Default. At any other time,
// such as a plain 8-bit set, the widened 8-bit value passed as Default is used.
WideString UniAction_GetNewCaption(TCustomAction* Action, const WideString& Default)
{
    if (!UniAction_Supports(Action))
        return Default;
    TCustomActionHelper* helper = ActionHelper(Action, true);
    return helper->IsSettingNew(helper->Caption, Action->GetCaption()) ? helper->Caption.Synced : Default;
}

WideString UniAction_GetNewHint(TCustomAction* Action, const WideString& Default)
{
    if (!UniAction_Supports(Action))
        return Default;
    TCustomActionHelper* helper = ActionHelper(Action, true);
    return helper->IsSettingNew(helper->Hint, Action->GetHint()) ? helper->Hint.Synced : Default;
}

// Copies caption and hint as 8-bit text, either from another action (its wide text narrowed) or
// from a control. Any other source leaves them untouched.
void UniAction_AfterInherited_Assign(TCustomAction* Action, TPersistent* Source)
{
    if (auto* action = qobject_cast<TCustomAction*>(Source)) {
        Action->SetCaption(WideToAnsi(UniAction_GetCaption(action)));
        Action->SetHint(WideToAnsi(UniAction_GetHint(action)));
    } else if (auto* control = qobject_cast<TControl*>(Source)) {
        Action->SetCaption(WideToAnsi(UniControl_GetText(control)));
        Action->SetHint(WideToAnsi(UniControl_GetHint(control)));
    }
}

// ------------------------------------------------------------------ links

namespace {

// typeid compares dynamic types, so a subclass of Expected does not match.
template <class Expected> bool IsExactly(TControlActionLink* Link)
{
    return Link && typeid(*Link) == typeid(Expected);
}

} // namespace

// Replaces the library's link with the Uni link for the control's kind; the first matching branch
// decides. The inherited link is always deleted. If that link was not exactly the expected class,
// say a subclass of TToolButtonActionLink on a tool button, the new link is deleted as well and an
// internal error is thrown.
TControlActionLink* UniControl_CreateActionLink(TControl* Control, TControlActionLink* Inherited)
{
    TControlActionLink* link = nullptr;
    bool fits = false;
    if (auto* c = qobject_cast<TCustomListView*>(Control)) {
        fits = IsExactly<TListViewActionLink>(Inherited);
        link = new TUniListViewActionLink(c);
    } else if (auto* c = qobject_cast<TSpeedButton*>(Control)) {
        fits = IsExactly<TSpeedButtonActionLink>(Inherited);
        link = new TUniSpeedButtonActionLink(c);
    } else if (auto* c = qobject_cast<TToolButton*>(Control)) {
        fits = IsExactly<TToolButtonActionLink>(Inherited);
        link = new TUniToolButtonActionLink(c);
    } else if (auto* c = qobject_cast<TButtonControl*>(Control)) {
        fits = IsExactly<TButtonActionLink>(Inherited);
        link = new TUniButtonActionLink(c);
    } else if (Control->IsWindowed()) {
        fits = IsExactly<TWinControlActionLink>(Inherited);
        link = new TUniWinControlActionLink(Control);
    } else {
        fits = IsExactly<TControlActionLink>(Inherited);
        link = new TUniControlActionLink(Control);
    }
    delete Inherited;
    if (!fits) {
        delete link;
        throw EUniInternalError("Assertion failure");
    }
    return link;
}

// With CheckDefaults, text is copied only into a control whose text is empty or still equals its
// name, and a hint only where the hint is empty. For example, a button named Button1 with the
// caption Button1 takes the action's caption. Without CheckDefaults, both are overwritten.
void UniControl_BeforeInherited_ActionChange(TControl* Control, TObject* Sender, bool CheckDefaults)
{
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action || !UniAction_Supports(action))
        return;
    const WideString text = UniControl_GetText(Control);
    if (!CheckDefaults || text.empty() || text == AnsiToWide(Control->GetName()))
        UniControl_SetText(Control, UniAction_GetCaption(action));
    if (!CheckDefaults || UniControl_GetHint(Control).empty())
        UniControl_SetHint(Control, UniAction_GetHint(action));
}

// Linked only when the inherited test passes and the wide texts also match.
bool UniActionLink_IsCaptionLinked(bool InheritedResult, TBasicAction* Action, TControl* Client)
{
    auto* action = qobject_cast<TCustomAction*>(Action);
    return InheritedResult && action && UniAction_GetCaption(action) == UniControl_GetText(Client);
}

bool UniActionLink_IsHintLinked(bool InheritedResult, TBasicAction* Action, TControl* Client)
{
    auto* action = qobject_cast<TCustomAction*>(Action);
    return InheritedResult && action && UniAction_GetHint(action) == UniControl_GetHint(Client);
}

void UniActionLink_SetCaption(bool IsLinked, TBasicAction* Action, TControl* Client,
                              const AnsiString& AnsiValue)
{
    // Linked controls take the new wide caption during a wide set, and otherwise the widened 8-bit
    // value.
    if (IsLinked)
        UniControl_SetText(
            Client, UniAction_GetNewCaption(qobject_cast<TCustomAction*>(Action), AnsiToWide(AnsiValue)));
}

void UniActionLink_SetHint(bool IsLinked, TBasicAction* Action, TControl* Client, const AnsiString& AnsiValue)
{
    if (IsLinked)
        UniControl_SetHint(Client,
                           UniAction_GetNewHint(qobject_cast<TCustomAction*>(Action), AnsiToWide(AnsiValue)));
}

bool TUniMenuActionLink::IsCaptionLinked()
{
    auto* action = qobject_cast<TCustomAction*>(Action);
    return TMenuActionLink::IsCaptionLinked() && action &&
           WideSameCaption(WideGetMenuItemCaption(Client), UniAction_GetCaption(action));
}

bool TUniMenuActionLink::IsHintLinked()
{
    auto* action = qobject_cast<TCustomAction*>(Action);
    return TMenuActionLink::IsHintLinked() && action &&
           UniAction_GetHint(action) == WideGetMenuItemHint(Client);
}

void TUniMenuActionLink::SetCaption(const AnsiString& Value)
{
    if (!IsCaptionLinked())
        return;
    const WideString text = UniAction_GetNewCaption(qobject_cast<TCustomAction*>(Action), AnsiToWide(Value));
    // Uni menu items take the wide text; any other menu item gets only its 8-bit form.
    if (auto* item = qobject_cast<TUniMenuItem*>(Client))
        item->SetCaption(text);
    else
        Client->SetCaption(WideToAnsi(text));
}

void TUniMenuActionLink::SetHint(const AnsiString& Value)
{
    if (!IsHintLinked())
        return;
    const WideString text = UniAction_GetNewHint(qobject_cast<TCustomAction*>(Action), AnsiToWide(Value));
    if (auto* item = qobject_cast<TUniMenuItem*>(Client))
        item->SetHint(text);
    else
        Client->SetHint(WideToAnsi(text));
}
