/*
 * Connects menu items to actions. Each linked test on the link adds, to the base test, that the
 * item's value still equals the action's, so an item changed on its own no longer follows the
 * action; each setter forwards a new value to the item only when linked. ActionChange copies an
 * action's values into the item, and with CheckDefaults only those the item still holds at their
 * defaults.
 */
#include "platform/gui/menus/ActnList.h"

bool TMenuActionLink::IsCaptionLinked()
{
    return TActionLink::IsCaptionLinked() && Client->GetCaption() == Custom()->GetCaption();
}

bool TMenuActionLink::IsCheckedLinked()
{
    return TActionLink::IsCheckedLinked() && Client->GetChecked() == Custom()->GetChecked();
}

bool TMenuActionLink::IsEnabledLinked()
{
    return TActionLink::IsEnabledLinked() && Client->GetEnabled() == Custom()->GetEnabled();
}

bool TMenuActionLink::IsGroupIndexLinked()
{
    return TActionLink::IsGroupIndexLinked() && Client->GetGroupIndex() == Custom()->GetGroupIndex();
}

bool TMenuActionLink::IsHelpContextLinked()
{
    return TActionLink::IsHelpContextLinked() && Client->GetHelpContext() == Custom()->GetHelpContext();
}

bool TMenuActionLink::IsHintLinked()
{
    return TActionLink::IsHintLinked() && Client->GetHint() == Custom()->GetHint();
}

bool TMenuActionLink::IsImageIndexLinked()
{
    return TActionLink::IsImageIndexLinked() && Client->GetImageIndex() == Custom()->GetImageIndex();
}

bool TMenuActionLink::IsShortCutLinked()
{
    return TActionLink::IsShortCutLinked() && Client->GetShortCut() == Custom()->GetShortCut();
}

bool TMenuActionLink::IsVisibleLinked()
{
    return TActionLink::IsVisibleLinked() && Client->GetVisible() == Custom()->GetVisible();
}

void TMenuActionLink::SetAutoCheck(bool Value)
{
    // AutoCheck needs only IsCustom and equal values, not a base linked test.
    if (IsCustom() && Client->GetAutoCheck() == Custom()->GetAutoCheck())
        Client->SetAutoCheck(Value);
}

void TMenuActionLink::SetCaption(const AnsiString& Value)
{
    if (IsCaptionLinked())
        Client->SetCaption(Value);
}

void TMenuActionLink::SetChecked(bool Value)
{
    if (IsCheckedLinked())
        Client->SetChecked(Value);
}

void TMenuActionLink::SetEnabled(bool Value)
{
    if (IsEnabledLinked())
        Client->SetEnabled(Value);
}

void TMenuActionLink::SetGroupIndex(int Value)
{
    if (IsGroupIndexLinked())
        Client->SetGroupIndex(Value);
}

void TMenuActionLink::SetHelpContext(int Value)
{
    if (IsHelpContextLinked())
        Client->SetHelpContext(Value);
}

void TMenuActionLink::SetHint(const AnsiString& Value)
{
    if (IsHintLinked())
        Client->SetHint(Value);
}

void TMenuActionLink::SetImageIndex(int Value)
{
    if (IsImageIndexLinked())
        Client->SetImageIndex(Value);
}

void TMenuActionLink::SetShortCut(TShortCut Value)
{
    if (IsShortCutLinked())
        Client->SetShortCut(Value);
}

void TMenuActionLink::SetVisible(bool Value)
{
    if (IsVisibleLinked())
        Client->SetVisible(Value);
}

// --------------------------------------------- the menu item's side of a link

TComponent* TMenuItem::GetAction() const
{
    // Null when the item has no link.
    return ActionLink ? ActionLink->GetAction() : nullptr;
}

void TMenuItem::SetAction(TComponent* Value)
{
    // The link, when one is made, comes from CreateActionLink.
    LinkClientToAction<TMenuItem, TMenuActionLink>(this, ActionLink, Value, [this] { return CreateActionLink(); });
}

TMenuActionLink* TMenuItem::CreateActionLink()
{
    return new TMenuActionLink(this);
}

void TMenuItem::ActionChange(TObject* Sender, bool CheckDefaults)
{
    // Senders that are not a TCustomAction are ignored.
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action)
        return;
    // With CheckDefaults, each value is copied only while the item holds its default: empty
    // caption, unchecked, enabled, help context 0, empty hint, image -1, shortcut 0, visible, no
    // AutoCheck, group 0. An item with the caption "Open" keeps it; one with an empty caption
    // takes the action's.
    if (!CheckDefaults || Caption.empty())
        SetCaption(action->GetCaption());
    if (!CheckDefaults || !Checked)
        SetChecked(action->GetChecked());
    if (!CheckDefaults || Enabled)
        SetEnabled(action->GetEnabled());
    if (!CheckDefaults || HelpContext == 0)
        SetHelpContext(action->GetHelpContext());
    if (!CheckDefaults || Hint.empty())
        SetHint(action->GetHint());
    if (!CheckDefaults || ImageIndex == -1)
        SetImageIndex(action->GetImageIndex());
    if (!CheckDefaults || FShortCut == 0)
        SetShortCut(action->GetShortCut());
    if (!CheckDefaults || Visible)
        SetVisible(action->GetVisible());
    if (!CheckDefaults || !AutoCheck)
        SetAutoCheck(action->GetAutoCheck());
    if (!CheckDefaults || GroupIndex == 0)
        SetGroupIndex(action->GetGroupIndex());
}
