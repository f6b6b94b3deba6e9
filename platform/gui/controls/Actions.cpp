/*
 * Implements actions, action lists and the links that tie controls to actions. Each TCustomAction
 * setter first passes the new value to every TActionLink client, while the action still holds the
 * old value, then stores it and calls Change. Execute and Update try the action list's handler,
 * then the action's own handler, then the application's hooks and targets, and stop at the first
 * one that handles the action. Every action list adds itself to a registry for the whole process,
 * so UpdateAllActionLists can reach each live list. AddAction and RemoveAction keep a list's
 * vector and each action's ActionList pointer in step.
 */
#include "platform/gui/controls/Actions.h"

#include "platform/gui/controls/ApplicationHooks.h"
#include "platform/gui/controls/WatchedComponent.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>

namespace {

// The registry is a function-local static, built on first use, so it exists before any list's
// constructor pushes into it, whatever the order of static initialisation.
std::vector<TCustomActionList*>& AllLists()
{
    static std::vector<TCustomActionList*> lists;
    return lists;
}

// The fallback when no handler took the action. The ActionMessage hook is tried first, then each
// object from ActionTargets in order. The first one that takes the action ends the search with
// true. The result is false when there is no hook and no target, or when none of them takes the
// action.
bool DispatchToTarget(TBasicAction* action, bool execute)
{
    if (ApplicationHooks().ActionMessage &&
        ApplicationHooks().ActionMessage(execute ? CM_ACTIONEXECUTE : CM_ACTIONUPDATE, action))
        return true;
    if (!ApplicationHooks().ActionTargets)
        return false;
    for (TObject* target : ApplicationHooks().ActionTargets())
        if (auto* control = dynamic_cast<TControl*>(target)) {
            if (execute ? control->ExecuteAction(action) : control->UpdateAction(action))
                return true;
        } else if (action->HandlesTarget(target)) {
            if (execute)
                action->ExecuteTarget(target);
            else
                action->UpdateTarget(target);
            return true;
        }
    return false;
}

// Iterates a copy of the clients, so a callback that registers or unregisters links cannot
// invalidate the loop.
template <class Link, class F> void ForEachLink(const std::vector<TBasicActionLink*>& clients, F&& f)
{
    for (TBasicActionLink* client : std::vector<TBasicActionLink*>(clients))
        if (auto* link = qobject_cast<Link*>(client))
            f(link);
}

} // namespace

// ------------------------------------------------------------- TBasicAction

TBasicAction::TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}

// SetAction(nullptr) calls UnRegisterChanges, which erases that link from Clients, so each pass
// shrinks the vector until it is empty. Each link's OnChange then fires with a null action.
TBasicAction::~TBasicAction()
{
    Destroying();
    while (!Clients.empty())
        Clients.back()->SetAction(nullptr);
}

// The result says whether a handler existed, not whether the command succeeded.
bool TBasicAction::Execute()
{
    if (!OnExecute)
        return false;
    OnExecute(this);
    return true;
}

bool TBasicAction::Update()
{
    if (!OnUpdate)
        return false;
    OnUpdate(this);
    return true;
}

bool TBasicAction::HandlesTarget(TObject*)
{
    return false;
}

void TBasicAction::ExecuteTarget(TObject*) {}

void TBasicAction::UpdateTarget(TObject*) {}

// Duplicates are ignored, so one UnRegisterChanges always removes a link completely.
void TBasicAction::RegisterChanges(TBasicActionLink* Link)
{
    if (std::find(Clients.begin(), Clients.end(), Link) == Clients.end())
        Clients.push_back(Link);
}

void TBasicAction::UnRegisterChanges(TBasicActionLink* Link)
{
    Clients.erase(std::remove(Clients.begin(), Clients.end(), Link), Clients.end());
}

void TBasicAction::Change()
{
    if (OnChange)
        OnChange(this);
}

// --------------------------------------------------------- TContainedAction

TContainedAction::TContainedAction(TComponent* AOwner) : TBasicAction(AOwner) {}

// Leaving the list here keeps the list from holding a pointer to this action once it is gone.
TContainedAction::~TContainedAction()
{
    if (ActionList)
        ActionList->RemoveAction(this);
}

// Only AddAction and RemoveAction write ActionList. Passing nullptr just takes the action out of
// its current list.
void TContainedAction::SetActionList(TCustomActionList* Value)
{
    if (ActionList == Value)
        return;
    if (ActionList)
        ActionList->RemoveAction(this);
    if (Value)
        Value->AddAction(this);
}

// A linear search; the result is -1 when there is no list or the action is not in it.
int TContainedAction::GetIndex() const
{
    if (!ActionList)
        return -1;
    for (int i = 0; i < ActionList->ActionCount(); ++i)
        if (ActionList->Actions(i) == this)
            return i;
    return -1;
}

// The first handler that reports handling stops the chain. With no handlers at all, the outcome
// depends on DispatchToTarget.
bool TContainedAction::Execute()
{
    if (ActionList && ActionList->ExecuteAction(this))
        return true;
    if (TBasicAction::Execute())
        return true;
    return DispatchToTarget(this, true);
}

bool TContainedAction::Update()
{
    if (ActionList && ActionList->UpdateAction(this))
        return true;
    if (TBasicAction::Update())
        return true;
    return DispatchToTarget(this, false);
}

TComponent* TContainedAction::GetParentComponent() const
{
    return ActionList;
}

// A parent that is not an action list is ignored. This includes nullptr, so passing it never
// detaches the action.
void TContainedAction::SetParentComponent(TComponent* Value)
{
    if (auto* list = qobject_cast<TCustomActionList*>(Value))
        SetActionList(list);
}

// With DisableIfNoHandler off, an update that no one handles leaves this action enabled.
THintAction::THintAction(TComponent* AOwner) : TCustomAction(AOwner)
{
    DisableIfNoHandler = false;
}

// ------------------------------------------------------------ TCustomAction

TCustomAction::TCustomAction(TComponent* AOwner) : TContainedAction(AOwner) {}

// Links are told while Caption still holds the old value, so a link's IsCaptionLinked compares its
// client against the previous caption.
void TCustomAction::SetCaption(const AnsiString& Value)
{
    if (Caption == Value)
        return;
    ForEachLink<TActionLink>(Clients, [&](TActionLink* l) { l->SetCaption(Value); });
    Caption = Value;
    Change();
}

// Checking makes a nested call for this same action return at once while its links and group are
// being updated. Example: A, B and C share group 1 in one list, and A is checked.
// B->SetChecked(true) checks B, then unchecks A; C returns early because it is already false.
void TCustomAction::SetChecked(bool Value)
{
    if (Checked == Value || Checking)
        return;
    Checking = true;
    ForEachLink<TActionLink>(Clients, [&](TActionLink* l) { l->SetChecked(Value); });
    Checked = Value;
    // The others of the group in the same list go off.
    if (Value && GroupIndex > 0 && GetActionList())
        for (int i = 0; i < GetActionList()->ActionCount(); ++i)
            if (auto* other = qobject_cast<TCustomAction*>(GetActionList()->Actions(i));
                other && other != this && other->GroupIndex == GroupIndex)
                other->SetChecked(false);
    // Checking is cleared before Change, so an OnChange handler can set Checked again.
    Checking = false;
    Change();
}

// While the list is asSuspended, the new value is dropped, not stored. asSuspendedEnabled does not
// block it.
void TCustomAction::SetEnabled(bool Value)
{
    if (Enabled == Value)
        return;
    if (GetActionList() && GetActionList()->GetState() == asSuspended)
        return;
    ForEachLink<TActionLink>(Clients, [&](TActionLink* l) { l->SetEnabled(Value); });
    Enabled = Value;
    Change();
}

void TCustomAction::SetVisible(bool Value)
{
    if (Visible == Value)
        return;
    ForEachLink<TActionLink>(Clients, [&](TActionLink* l) { l->SetVisible(Value); });
    Visible = Value;
    Change();
}

void TCustomAction::SetAutoCheck(bool Value)
{
    if (AutoCheck == Value)
        return;
    ForEachLink<TActionLink>(Clients, [&](TActionLink* l) { l->SetAutoCheck(Value); });
    AutoCheck = Value;
    Change();
}

void TCustomAction::SetGroupIndex(int Value)
{
    if (GroupIndex == Value)
        return;
    ForEachLink<TActionLink>(Clients, [&](TActionLink* l) { l->SetGroupIndex(Value); });
    GroupIndex = Value;
    Change();
}

void TCustomAction::SetHelpContext(int Value)
{
    if (HelpContext == Value)
        return;
    ForEachLink<TActionLink>(Clients, [&](TActionLink* l) { l->SetHelpContext(Value); });
    HelpContext = Value;
    Change();
}

void TCustomAction::SetHint(const AnsiString& Value)
{
    if (Hint == Value)
        return;
    ForEachLink<TActionLink>(Clients, [&](TActionLink* l) { l->SetHint(Value); });
    Hint = Value;
    Change();
}

void TCustomAction::SetImageIndex(int Value)
{
    if (ImageIndex == Value)
        return;
    ForEachLink<TActionLink>(Clients, [&](TActionLink* l) { l->SetImageIndex(Value); });
    ImageIndex = Value;
    Change();
}

void TCustomAction::SetShortCut(int Value)
{
    if (FShortCut == TShortCut(Value))
        return;
    ForEachLink<TActionLink>(Clients, [&](TActionLink* l) { l->SetShortCut(TShortCut(Value)); });
    FShortCut = TShortCut(Value);
    Change();
}

// Checked is copied before GroupIndex, so the group unchecking uses this action's GroupIndex from
// before the copy. SetEnabled can still be dropped by a suspended list. OnChange and Category are
// not copied.
void TCustomAction::Assign(TPersistent* Source)
{
    auto* from = qobject_cast<TCustomAction*>(Source);
    if (!from) {
        TContainedAction::Assign(Source);
        return;
    }
    SetAutoCheck(from->GetAutoCheck());
    SetCaption(from->GetCaption());
    SetChecked(from->GetChecked());
    SetEnabled(from->GetEnabled());
    SetGroupIndex(from->GetGroupIndex());
    SetHelpContext(from->GetHelpContext());
    SetHint(from->GetHint());
    SetImageIndex(from->GetImageIndex());
    SetShortCut(from->GetShortCut());
    SetVisible(from->GetVisible());
    OnExecute = from->OnExecute;
    OnUpdate = from->OnUpdate;
}

// In any list state other than asNormal, nothing runs and the result is false. Example: a TAction
// with no handlers anywhere in a normal list gets false from every step, so it disables itself.
bool TCustomAction::Update()
{
    if (GetActionList() && GetActionList()->GetState() != asNormal)
        return false;
    const bool handled = TContainedAction::Update();
    // A plain action that nobody handles has nothing to do: it is disabled.
    if (!handled && DisableIfNoHandler && !OnExecute && !(GetActionList() && GetActionList()->OnExecute))
        SetEnabled(false);
    return handled;
}

// Update runs first so that Enabled is current; it can disable the action just before this check.
bool TCustomAction::Execute()
{
    if (GetActionList() && GetActionList()->GetState() != asNormal)
        return false;
    Update();
    if (!Enabled)
        return false;
    // Outside a group (GroupIndex 0) the check toggles on every execute. Inside a group it only
    // turns on: with GroupIndex 2 and Checked true, the action stays checked.
    if (AutoCheck && (!Checked || GroupIndex == 0))
        SetChecked(!Checked);
    return TContainedAction::Execute();
}

bool TCustomAction::HandleShortCut()
{
    return Execute();
}

TAction::TAction(TComponent* AOwner) : TCustomAction(AOwner) {}

// -------------------------------------------------------- TCustomActionList

TCustomActionList::TCustomActionList(TComponent* AOwner) : TComponent(AOwner)
{
    AllLists().push_back(this);
}

// The list leaves the registry before detaching its actions. Destroying() sets csDestroying, which
// stops RemoveAction from firing OnChange for each removal. The actions themselves are not freed
// here.
TCustomActionList::~TCustomActionList()
{
    Destroying();
    auto& lists = AllLists();
    lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
    while (!ActionsList.empty())
        RemoveAction(ActionsList.back());
}

// Throws EListError for any index outside 0..ActionCount()-1.
TContainedAction* TCustomActionList::Actions(int Index) const
{
    if (Index < 0 || Index >= ActionCount())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return ActionsList[size_t(Index)];
}

// The action is first taken out of any other list, so it belongs to at most one list.
// FreeNotification lets the action's removal reach Notification.
void TCustomActionList::AddAction(TContainedAction* Action)
{
    if (!Action || Action->ActionList == this)
        return;
    if (Action->ActionList)
        Action->ActionList->RemoveAction(Action);
    ActionsList.push_back(Action);
    Action->ActionList = this;
    Action->FreeNotification(this);
    if (OnChange)
        OnChange(this);
}

// A missing action has no effect, so removing an action both from its destructor and from
// Notification is fine.
void TCustomActionList::RemoveAction(TContainedAction* Action)
{
    const auto it = std::find(ActionsList.begin(), ActionsList.end(), Action);
    if (it == ActionsList.end())
        return;
    ActionsList.erase(it);
    Action->ActionList = nullptr;
    if (!(ComponentState & csDestroying) && OnChange)
        OnChange(this);
}

void TCustomActionList::SetImages(TImageList* Value)
{
    SetWatched(this, Images, Value);
}

// State is stored before the enabling loop. When moving from asSuspended to asSuspendedEnabled,
// SetEnabled would otherwise still see asSuspended and drop the change. A later return to asNormal
// does not restore the earlier Enabled values.
void TCustomActionList::SetState(TActionListState Value)
{
    if (State == Value)
        return;
    State = Value;
    if (Value == asSuspendedEnabled)
        for (TContainedAction* action : std::vector<TContainedAction*>(ActionsList))
            if (auto* custom = qobject_cast<TCustomAction*>(action))
                custom->SetEnabled(true);
}

// Handled starts false, so without a handler, or with one that leaves it unset, the action's own
// chain continues.
bool TCustomActionList::ExecuteAction(TBasicAction* Action)
{
    bool handled = false;
    if (OnExecute)
        OnExecute(Action, handled);
    return handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* Action)
{
    bool handled = false;
    if (OnUpdate)
        OnUpdate(Action, handled);
    return handled;
}

// A short-cut whose low byte is zero never matches. Only the first action with an equal short-cut
// is tried, and its result is returned even if it is disabled and gives false.
bool TCustomActionList::IsShortCut(TMessage& Message)
{
    if (State != asNormal)
        return false;
    const TShortCut shortCut = ShortCutFromMessage(Message);
    if ((shortCut & 0xFF) == 0)
        return false;
    for (TContainedAction* action : std::vector<TContainedAction*>(ActionsList)) {
        auto* custom = qobject_cast<TCustomAction*>(action);
        if (custom && custom->GetShortCut() == shortCut)
            return custom->HandleShortCut();
    }
    return false;
}

// A copy is iterated, so an update handler may add or remove actions from this list.
void TCustomActionList::UpdateActions()
{
    if (State != asNormal)
        return;
    for (TContainedAction* action : std::vector<TContainedAction*>(ActionsList))
        action->Update();
}

// Only actions owned by Root are reported.
void TCustomActionList::GetChildren(TGetChildProc Proc, TComponent* Root)
{
    for (TContainedAction* action : std::vector<TContainedAction*>(ActionsList))
        if (action->Owner == Root)
            Proc(action);
}

// On removal, this drops a destroyed image list or takes a destroyed action out of ActionsList.
void TCustomActionList::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    if (AComponent == Images)
        Images = nullptr;
    if (auto* action = qobject_cast<TContainedAction*>(AComponent))
        RemoveAction(action);
}

TActionList::TActionList(TComponent* AOwner) : TCustomActionList(AOwner) {}

// This walks a copy and checks each list is still registered before updating it. A list freed
// during an earlier list's update is skipped.
void UpdateAllActionLists()
{
    for (TCustomActionList* list : std::vector<TCustomActionList*>(AllLists()))
        if (std::find(AllLists().begin(), AllLists().end(), list) != AllLists().end())
            list->UpdateActions();
}

// ------------------------------------------------------------------- links

TBasicActionLink::TBasicActionLink(QObject* AClient) : QObject(AClient) {}

TBasicActionLink::~TBasicActionLink()
{
    if (Action)
        Action->UnRegisterChanges(this);
}

// Registering a new action does not fire OnChange. Clearing the action does, with nullptr, so the
// client learns the link is empty.
void TBasicActionLink::SetAction(TBasicAction* Value)
{
    if (Action == Value)
        return;
    if (Action)
        Action->UnRegisterChanges(this);
    Action = Value;
    if (Action)
        Action->RegisterChanges(this);
    else
        Change();
}

// ActionComponent is set only while Execute runs. The QPointer becomes null if the action is
// destroyed inside Execute, so the reset is skipped then. The reset happens on both return and
// exception, and the exception is rethrown.
bool TBasicActionLink::Execute(TComponent* AComponent)
{
    if (!Action)
        return false;
    Action->ActionComponent = AComponent;
    QPointer<TBasicAction> guard(Action);
    try {
        const bool result = Action->Execute();
        if (guard)
            guard->ActionComponent = nullptr;
        return result;
    } catch (...) {
        if (guard)
            guard->ActionComponent = nullptr;
        throw;
    }
}

bool TBasicActionLink::Update()
{
    return Action && Action->Update();
}

void TBasicActionLink::Change()
{
    if (OnChange)
        OnChange(Action);
}

// The link holds only while the client shows the action's current, not yet replaced, caption.
// Example: action "Open", button "Open": SetCaption("Load") renames the button. If the button had
// been set to "Go", it keeps "Go".
bool TControlActionLink::IsCaptionLinked()
{
    return TActionLink::IsCaptionLinked() && Client->GetCaption() == Custom()->GetCaption();
}

bool TControlActionLink::IsEnabledLinked()
{
    return TActionLink::IsEnabledLinked() && Client->GetEnabled() == Custom()->GetEnabled();
}

bool TControlActionLink::IsHintLinked()
{
    return TActionLink::IsHintLinked() && Client->GetHint() == Custom()->GetHint();
}

bool TControlActionLink::IsVisibleLinked()
{
    return TActionLink::IsVisibleLinked() && Client->GetVisible() == Custom()->GetVisible();
}

void TControlActionLink::SetCaption(const AnsiString& Value)
{
    if (IsCaptionLinked())
        Client->SetCaption(Value);
}

void TControlActionLink::SetEnabled(bool Value)
{
    if (IsEnabledLinked())
        Client->SetEnabled(Value);
}

void TControlActionLink::SetHint(const AnsiString& Value)
{
    if (IsHintLinked())
        Client->SetHint(Value);
}

void TControlActionLink::SetVisible(bool Value)
{
    if (IsVisibleLinked())
        Client->SetVisible(Value);
}

// ------------------------------------------------ the control's side of a link

TComponent* TControl::GetAction() const
{
    return ActionLink ? ActionLink->GetAction() : nullptr;
}

void TControl::SetAction(TComponent* Value)
{
    LinkClientToAction<TControl, TControlActionLink>(this, ActionLink, Value, [this] { return CreateActionLink(); });
}

// Windowed controls get a TWinControlActionLink; all others get a plain TControlActionLink.
TControlActionLink* TControl::CreateActionLink()
{
    return IsWindowed() ? new TWinControlActionLink(this) : new TControlActionLink(this);
}

// Without CheckDefaults every value is copied. With it, only values still at their defaults are
// taken: a caption that is empty or equal to Name, an empty hint, and enabled or visible when
// currently true. A sender that is not a TCustomAction, including the nullptr sent on unlinking,
// is ignored.
void TControl::ActionChange(TObject* Sender, bool CheckDefaults)
{
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action)
        return;
    if (!CheckDefaults || GetCaption().empty() || GetCaption() == GetName())
        SetCaption(action->GetCaption());
    if (!CheckDefaults || GetEnabled())
        SetEnabled(action->GetEnabled());
    if (!CheckDefaults || GetHint().empty())
        SetHint(action->GetHint());
    if (!CheckDefaults || GetVisible())
        SetVisible(action->GetVisible());
}

// Returns true only when the action claims this control through HandlesTarget.
bool TControl::ExecuteAction(TObject* Action)
{
    auto* action = dynamic_cast<TBasicAction*>(Action);
    if (!action || !action->HandlesTarget(this))
        return false;
    action->ExecuteTarget(this);
    return true;
}

bool TControl::UpdateAction(TObject* Action)
{
    auto* action = dynamic_cast<TBasicAction*>(Action);
    if (!action || !action->HandlesTarget(this))
        return false;
    action->UpdateTarget(this);
    return true;
}

// Without a link nothing happens. Otherwise the linked action's Update runs its whole chain.
void TControl::InitiateAction()
{
    if (ActionLink)
        ActionLink->Update();
}

// A Sender that is not a TComponent becomes a null ActionComponent; a null link gives false.
bool ActionLinkExecute(TControlActionLink* Link, TObject* Sender)
{
    return Link && Link->Execute(dynamic_cast<TComponent*>(Sender));
}
