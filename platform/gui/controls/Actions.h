#pragma once
// Actions and action lists. An action holds a command's caption, hint,
// short-cut and enabled/checked/visible state; the controls and menu items
// linked to it (through an action link each) show those values and execute
// the action when clicked. OnUpdate runs when the application is idle (and
// before an execute), so that a handler can enable or disable the command.
// An action without OnExecute is offered to the focused control and the
// active form (the standard actions act on their target there).
#include "platform/gui/controls/Control.h"
#include "platform/gui/controls/ShortCuts.h"
#include "platform/gui/graphics/ImageList.h"

#include <QPointer>

#include <functional>
#include <vector>

class TBasicActionLink;
class TCustomActionList;

class TBasicAction : public TComponent {
    Q_OBJECT
public:
    explicit TBasicAction(TComponent* AOwner);
    ~TBasicAction() override;

    // Runs OnExecute; true when it was there.
    virtual bool Execute();
    // Runs OnUpdate; true when it was there.
    virtual bool Update();
    // Standard actions act on a target (a control or form) of their kind.
    virtual bool HandlesTarget(TObject* Target);
    virtual void ExecuteTarget(TObject* Target);
    virtual void UpdateTarget(TObject* Target);
    TNotifyEvent OnExecute;
    TNotifyEvent OnUpdate;
    // After any change of the action's values.
    TNotifyEvent OnChange;
    // The control or menu item that executed the action last.
    TComponent* ActionComponent = nullptr;

    void RegisterChanges(TBasicActionLink* Link);
    void UnRegisterChanges(TBasicActionLink* Link);
    int ClientCount() const { return int(Clients.size()); }

protected:
    // Something about the action changed (its links were told already).
    virtual void Change();
    std::vector<TBasicActionLink*> Clients;
};

class TContainedAction : public TBasicAction {
    Q_OBJECT
    Q_PROPERTY(std::string Category READ GetCategory WRITE SetCategory)
public:
    explicit TContainedAction(TComponent* AOwner);
    ~TContainedAction() override;

    TCustomActionList* GetActionList() const { return ActionList; }
    void SetActionList(TCustomActionList* Value);
    AnsiString GetCategory() const { return Category; }
    void SetCategory(const AnsiString& Value) { Category = Value; }
    int GetIndex() const;

    // The action list's OnExecute, then the action's, then its target.
    bool Execute() override;
    bool Update() override;

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;

private:
    friend class TCustomActionList;
    TCustomActionList* ActionList = nullptr;
    AnsiString Category;
};

class TCustomAction : public TContainedAction {
    Q_OBJECT
    Q_PROPERTY(std::string Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(bool Checked READ GetChecked WRITE SetChecked)
    Q_PROPERTY(bool Enabled READ GetEnabled WRITE SetEnabled)
    Q_PROPERTY(bool Visible READ GetVisible WRITE SetVisible)
    Q_PROPERTY(bool AutoCheck READ GetAutoCheck WRITE SetAutoCheck)
    Q_PROPERTY(int GroupIndex READ GetGroupIndex WRITE SetGroupIndex)
    Q_PROPERTY(int HelpContext READ GetHelpContext WRITE SetHelpContext)
    Q_PROPERTY(std::string Hint READ GetHint WRITE SetHint)
    Q_PROPERTY(int ImageIndex READ GetImageIndex WRITE SetImageIndex)
    Q_PROPERTY(int ShortCut READ GetShortCut WRITE SetShortCut)
    Q_PROPERTY(bool DisableIfNoHandler MEMBER DisableIfNoHandler)
public:
    explicit TCustomAction(TComponent* AOwner);

    AnsiString GetCaption() const { return Caption; }
    void SetCaption(const AnsiString& Value);
    bool GetChecked() const { return Checked; }
    // Checking an action of a group (GroupIndex > 0) unchecks the others of
    // its action list in that group.
    void SetChecked(bool Value);
    bool GetEnabled() const { return Enabled; }
    void SetEnabled(bool Value);
    bool GetVisible() const { return Visible; }
    void SetVisible(bool Value);
    bool GetAutoCheck() const { return AutoCheck; }
    void SetAutoCheck(bool Value);
    int GetGroupIndex() const { return GroupIndex; }
    void SetGroupIndex(int Value);
    int GetHelpContext() const { return HelpContext; }
    void SetHelpContext(int Value);
    AnsiString GetHint() const { return Hint; }
    void SetHint(const AnsiString& Value);
    int GetImageIndex() const { return ImageIndex; }
    void SetImageIndex(int Value);
    TShortCut GetShortCut() const { return FShortCut; }
    void SetShortCut(int Value);

    // From another action: its values and its OnExecute and OnUpdate.
    void Assign(TPersistent* Source) override;
    // Updates, then (only when enabled) applies AutoCheck and executes.
    bool Execute() override;
    bool Update() override;
    // The key is the action's short-cut: update, and execute when enabled.
    bool HandleShortCut();

    // The class library's "not set yet" for a disabled action without a handler.
    bool DisableIfNoHandler = true;

private:
    AnsiString Caption;
    bool Checked = false;
    bool Enabled = true;
    bool Visible = true;
    bool AutoCheck = false;
    int GroupIndex = 0;
    int HelpContext = 0;
    AnsiString Hint;
    int ImageIndex = -1;
    TShortCut FShortCut = 0;
    bool Checking = false;
};

class TAction : public TCustomAction {
    Q_OBJECT
public:
    explicit TAction(TComponent* AOwner);
};

// The application's hint, sent out as an action when the application has no
// OnHint handler: a status bar with AutoHint that is offered it shows the hint.
class THintAction : public TCustomAction {
    Q_OBJECT
public:
    explicit THintAction(TComponent* AOwner);
};

enum TActionListState { asNormal, asSuspended, asSuspendedEnabled };
using TActionEvent = std::function<void(TBasicAction* Action, bool& Handled)>;

class TCustomActionList : public TComponent {
    Q_OBJECT
    Q_PROPERTY(TImageList* Images READ GetImages WRITE SetImages)
public:
    explicit TCustomActionList(TComponent* AOwner);
    ~TCustomActionList() override;

    int ActionCount() const { return int(ActionsList.size()); }
    TContainedAction* Actions(int Index) const;
    void AddAction(TContainedAction* Action);
    void RemoveAction(TContainedAction* Action);
    TImageList* GetImages() const { return Images; }
    void SetImages(TImageList* Value);
    TActionListState GetState() const { return State; }
    // Suspended: no action of the list executes or updates (asSuspendedEnabled
    // also enables them all).
    void SetState(TActionListState Value);

    // The list's OnExecute / OnUpdate for one of its actions.
    virtual bool ExecuteAction(TBasicAction* Action);
    virtual bool UpdateAction(TBasicAction* Action);
    // The key is an action's short-cut; true when it was executed.
    virtual bool IsShortCut(TMessage& Message);
    // Runs the update of every action now (what idle time does).
    void UpdateActions();

    TActionEvent OnExecute;
    TActionEvent OnUpdate;
    TNotifyEvent OnChange;

    void GetChildren(TGetChildProc Proc, TComponent* Root) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    NOTIFIED_OF_REMOVALS_ONLY(TCustomActionList);

private:
    std::vector<TContainedAction*> ActionsList;
    TImageList* Images = nullptr;
    TActionListState State = asNormal;
};

class TActionList : public TCustomActionList {
    Q_OBJECT
public:
    explicit TActionList(TComponent* AOwner);
};

// Updates the actions of every action list (the application's idle work).
void UpdateAllActionLists();

// ----------------------------------------------------------------- links

// Ties a client (control, menu item) to an action. The link belongs to its
// client; freeing the action unlinks it.
class TBasicActionLink : public QObject {
    Q_OBJECT
public:
    explicit TBasicActionLink(QObject* AClient);
    ~TBasicActionLink() override;

    TBasicAction* GetAction() const { return Action; }
    void SetAction(TBasicAction* Value);
    // Executes the action for the client (its ActionComponent).
    virtual bool Execute(TComponent* AComponent = nullptr);
    virtual bool Update();
    // The action changed as a whole (also when it goes away).
    TNotifyEvent OnChange;

protected:
    friend class TBasicAction;
    virtual void Change();
    TBasicAction* Action = nullptr;
};

// The link of a TCustomAction: each value reaches the client only while
// the client still shows the action's previous value (it was not changed
// on the client directly).
class TActionLink : public TBasicActionLink {
    Q_OBJECT
public:
    using TBasicActionLink::TBasicActionLink;

    virtual bool IsCaptionLinked() { return IsCustom(); }
    virtual bool IsCheckedLinked() { return IsCustom(); }
    virtual bool IsEnabledLinked() { return IsCustom(); }
    virtual bool IsGroupIndexLinked() { return IsCustom(); }
    virtual bool IsHelpContextLinked() { return IsCustom(); }
    virtual bool IsHintLinked() { return IsCustom(); }
    virtual bool IsImageIndexLinked() { return IsCustom(); }
    virtual bool IsShortCutLinked() { return IsCustom(); }
    virtual bool IsVisibleLinked() { return IsCustom(); }
    virtual void SetAutoCheck(bool) {}
    virtual void SetCaption(const AnsiString&) {}
    virtual void SetChecked(bool) {}
    virtual void SetEnabled(bool) {}
    virtual void SetGroupIndex(int) {}
    virtual void SetHelpContext(int) {}
    virtual void SetHint(const AnsiString&) {}
    virtual void SetImageIndex(int) {}
    virtual void SetShortCut(TShortCut) {}
    virtual void SetVisible(bool) {}

protected:
    bool IsCustom() const { return qobject_cast<TCustomAction*>(Action) != nullptr; }
    TCustomAction* Custom() const { return qobject_cast<TCustomAction*>(Action); }
};

class TControlActionLink : public TActionLink {
    Q_OBJECT
public:
    explicit TControlActionLink(TControl* AClient) : TActionLink(AClient), Client(AClient) {}

    bool IsCaptionLinked() override;
    bool IsEnabledLinked() override;
    bool IsHintLinked() override;
    bool IsVisibleLinked() override;
    void SetCaption(const AnsiString& Value) override;
    void SetEnabled(bool Value) override;
    void SetHint(const AnsiString& Value) override;
    void SetVisible(bool Value) override;

protected:
    TControl* Client;
};

// The link of a button that is down while its action is checked (speed
// buttons, tool buttons); it also shows the action's picture.
template <class Button> class TDownButtonActionLink : public TControlActionLink {
public:
    explicit TDownButtonActionLink(Button* AClient) : TControlActionLink(AClient), Target(AClient) {}

    bool IsCheckedLinked() override
    {
        return TControlActionLink::IsCheckedLinked() && Target->GetDown() == Custom()->GetChecked();
    }
    void SetChecked(bool Value) override
    {
        if (IsCheckedLinked())
            Target->SetDown(Value);
    }

private:
    Button* Target;
};

class TWinControlActionLink : public TControlActionLink {
    Q_OBJECT
public:
    using TControlActionLink::TControlActionLink;
};

// Links a client (a control, a menu item) to an action, or unlinks it with
// nullptr: the link is made on first use by Create, and the client takes
// the action's values (ActionChange, defaults checked while loading).
template <class Client, class Link>
void LinkClientToAction(Client* AClient, Link*& ALink, TComponent* Value, const std::function<Link*()>& Create)
{
    auto* action = qobject_cast<TBasicAction*>(Value);
    if (!action) {
        delete ALink;
        ALink = nullptr;
        return;
    }
    if (!ALink) {
        ALink = Create();
        QPointer<Client> guard(AClient);
        ALink->OnChange = [guard](TObject* Sender) {
            if (guard)
                guard->ActionChange(Sender, false);
        };
    }
    ALink->SetAction(action);
    AClient->ActionChange(action, (action->ComponentState & csLoading) != 0);
}
