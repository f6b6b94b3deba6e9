#include "platform/rtl/Component.h"

#include "platform/rtl/CaseFold.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/List.h"

#include <algorithm>
#include <cctype>
#include <strings.h>
#include <utility>

namespace {

bool SameName(const AnsiString& a, const AnsiString& b)
{
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// The hash of a name for the index (0 for no name): names that SameName
// finds equal have the same hash.
quint64 NameHashOf(const AnsiString& name)
{
    return name.empty() ? 0 : FoldedHash(name);
}

} // namespace

bool IsValidIdent(const AnsiString& name)
{
    if (name.empty())
        return false;
    // ASCII letters are letters in every locale; the locale decides the rest.
    auto alpha = [](unsigned char c) {
        return unsigned((c | 0x20) - 'a') < 26u || c == '_' || (c >= 0x80 && std::isalpha(c));
    };
    if (!alpha(static_cast<unsigned char>(name[0])))
        return false;
    return std::all_of(name.begin() + 1, name.end(), [&](char c) {
        return alpha(static_cast<unsigned char>(c)) || unsigned(c - '0') < 10u;
    });
}

// A round of NotifyOwned under way: it goes through the owner's own list
// until that changes, and through a copy of the list as it was before from
// then on.
struct TComponent::TNotifyRound {
    TNotifyRound(TComponent* Owner) : Owner(Owner), Outer(Owner->Rounds), List(&Owner->OwnedComponents)
    {
        Owner->Rounds = this;
    }
    ~TNotifyRound()
    {
        if (Owner)
            Owner->Rounds = Outer;
    }
    TNotifyRound(const TNotifyRound&) = delete;
    TNotifyRound& operator=(const TNotifyRound&) = delete;

    TComponent* Owner; // nullptr once the owner is gone
    TNotifyRound* Outer;
    const std::vector<TComponent*>* List;
    std::vector<TComponent*> Copy;
};

thread_local unsigned TComponent::PlainNext = 0;

TComponent::TComponent(TComponent* AOwner)
    : TPersistent(nullptr), PlainNotification(PlainNext & PlainNotifications),
      PlainDefineProperties(PlainNext & PlainDefinitions), QuietInsertion(PlainNext & QuietInsertions)
{
    PlainNext = 0;
    if (AOwner)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    // A round of notifications going through this one's components keeps
    // its list and leaves this one alone when it ends.
    KeepRounds();
    for (TNotifyRound* round = Rounds; round; round = round->Outer)
        round->Owner = nullptr;
    Rounds = nullptr;
    Destroying();
    // Tell everybody who asked that this component goes away.
    while (!FreeNotifies.empty()) {
        TComponent* other = FreeNotifies.back();
        ChangeWork([this] { FreeNotifies.pop_back(); });
        other->RemoveNotification(this);
        other->Notification(this, opRemove);
    }
    DestroyComponents();
    if (Owner)
        Owner->RemoveComponent(this);
}

void TComponent::Destroying()
{
    if (ComponentState & csDestroying)
        return;
    ComponentState |= csDestroying;
    for (TComponent* c : OwnedComponents)
        c->Destroying();
}

void TComponent::DestroyComponents()
{
    // Qt finds a child it lets go of from the front of its list of children,
    // so letting go of them last first would take time in the square of their
    // number; from the front each is found at once.
    for (TComponent* c : OwnedComponents)
        if (c->QObject::parent() == this)
            c->setParent(nullptr);
    while (!OwnedComponents.empty()) {
        TComponent* last = OwnedComponents.back();
        Remove(last);
        delete last;
    }
}

TComponent* TComponent::Components(int index) const
{
    if (index < 0 || index >= ComponentCount())
        TList::Error(SListIndexError, index);
    return OwnedComponents[index];
}

int TComponent::ComponentIndex() const
{
    if (!Owner)
        return -1;
    auto& list = Owner->OwnedComponents;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : int(it - list.begin());
}

TComponent* TComponent::FindComponent(const AnsiString& AName) const
{
    if (AName.empty())
        return nullptr;
    if (NamesUnique) {
        TComponent* c = NameIndex.value(NameHashOf(AName));
        return c && SameName(c->Name, AName) ? c : nullptr;
    }
    for (TComponent* c : OwnedComponents)
        if (SameName(c->Name, AName))
            return c;
    return nullptr;
}

void TComponent::IndexName(TComponent* AComponent)
{
    if (!NamesUnique || !AComponent->NameHash)
        return;
    TComponent*& slot = NameIndex[AComponent->NameHash];
    if (slot && slot != AComponent) {
        NamesUnique = false;
        NameIndex.clear();
        return;
    }
    slot = AComponent;
}

void TComponent::UnindexName(TComponent* AComponent)
{
    if (!NamesUnique || !AComponent->NameHash)
        return;
    auto it = NameIndex.find(AComponent->NameHash);
    if (it != NameIndex.end() && it.value() == AComponent)
        NameIndex.erase(it);
}

void TComponent::InsertComponent(TComponent* AComponent)
{
    if (AComponent->Owner)
        AComponent->Owner->RemoveComponent(AComponent);
    ValidateRename(AComponent, "", AComponent->Name);
    Insert(AComponent);
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent)
{
    Notification(AComponent, opRemove);
    Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent)
{
    KeepRounds();
    ChangeWork([&] { OwnedComponents.push_back(AComponent); });
    if (AComponent->MayHaveNotificationWork())
        ++BusyOwned;
    if (AComponent->MayActOnInsertion())
        CountInsertionWork(1);
    IndexName(AComponent);
    AComponent->Owner = this;
    AComponent->setParent(this);
}

void TComponent::CountInsertionWork(int Change)
{
    // Whether this one acts on a new sibling depends on its own components:
    // its owner hears of the change.
    const bool before = MayActOnInsertion();
    BusyOnInsert += Change;
    if (Owner && before != MayActOnInsertion())
        Owner->CountInsertionWork(before ? -1 : 1);
}

void TComponent::Remove(TComponent* AComponent)
{
    // From the end: components mostly go last first (DestroyComponents).
    auto it = std::find(OwnedComponents.rbegin(), OwnedComponents.rend(), AComponent);
    if (it != OwnedComponents.rend()) {
        KeepRounds();
        ChangeWork([&] { OwnedComponents.erase(std::next(it).base()); });
        if (AComponent->MayHaveNotificationWork())
            --BusyOwned;
        if (AComponent->MayActOnInsertion())
            CountInsertionWork(-1);
        UnindexName(AComponent);
    }
    AComponent->Owner = nullptr;
    AComponent->setParent(nullptr);
}

void TComponent::ValidateRename(TComponent* AComponent, const AnsiString& CurName, const AnsiString& NewName)
{
    if (AComponent && !SameName(CurName, NewName) && FindComponent(NewName))
        throw EComponentError("A component named " + NewName + " already exists");
}

void TComponent::SetName(const AnsiString& NewName)
{
    if (Name == NewName)
        return;
    if (!NewName.empty() && !IsValidIdent(NewName))
        throw EComponentError("''" + NewName + "'' is not a valid component name");
    if (Owner) {
        Owner->ValidateRename(this, Name, NewName);
        Owner->UnindexName(this);
    }
    Name = NewName;
    NameHash = NameHashOf(Name);
    if (Owner)
        Owner->IndexName(this);
    setObjectName(QString::fromLatin1(NewName.c_str()));
}

void TComponent::FreeNotification(TComponent* AComponent)
{
    if (!AComponent || AComponent == this)
        return;
    if (std::find(FreeNotifies.begin(), FreeNotifies.end(), AComponent) == FreeNotifies.end()) {
        ChangeWork([&] { FreeNotifies.push_back(AComponent); });
        AComponent->FreeNotification(this);
    }
    ComponentState |= csFreeNotification;
}

void TComponent::RemoveFreeNotification(TComponent* AComponent)
{
    RemoveNotification(AComponent);
    AComponent->RemoveNotification(this);
}

void TComponent::RemoveNotification(TComponent* AComponent)
{
    auto it = std::find(FreeNotifies.begin(), FreeNotifies.end(), AComponent);
    if (it != FreeNotifies.end())
        ChangeWork([&] { FreeNotifies.erase(it); });
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation)
{
    // Free-notification links go both ways, so without any on either side
    // there is none to undo (a component being freed has undone its own
    // before its owner lets go of it). Every owned component hears of every
    // removal from its owner: this runs once per sibling, and most have
    // nothing to do.
    if (HasLinkWith(AComponent, Operation))
        RemoveFreeNotification(AComponent);
    if (!OwnedComponents.empty())
        NotifyOwned(AComponent, Operation);
}

void TComponent::KeepRounds()
{
    // Rounds that still read the list have seen no change yet: they take it
    // as it is.
    for (TNotifyRound* round = Rounds; round && round->List == &OwnedComponents; round = round->Outer) {
        round->Copy = OwnedComponents;
        round->List = &round->Copy;
    }
}

void TComponent::NotifyOwned(TComponent* AComponent, TOperation Operation)
{
    // None of them would do anything: a form's plain components are told of
    // no one else.
    const bool insertion = Operation == opInsert;
    if ((insertion ? BusyOnInsert : BusyOwned) == 0)
        return;
    // Those owned when it starts hear of it, whatever changes meanwhile. The
    // list is copied only when it changes during the round (KeepRounds):
    // most rounds change nothing, and a form being read or freed has one
    // round for each of its components.
    TNotifyRound round(this);
    for (size_t i = 0; i < round.List->size(); ++i) {
        TComponent* c = (*round.List)[i];
        if (insertion ? c->MayActOnInsertion()
                      : !c->PlainNotification || c->HasNotificationWork(AComponent, Operation))
            c->Notification(AComponent, Operation);
    }
}

void TComponent::SetComponentState(TComponentStateFlag flag, bool on)
{
    if (on)
        ComponentState |= flag;
    else
        ComponentState &= ~unsigned(flag);
}

void TComponent::Loaded()
{
    ComponentState &= ~unsigned(csLoading);
}

void TComponent::ReadState(TReader* Reader)
{
    Reader->ReadData(this);
}

void TComponent::WriteState(TWriter* Writer)
{
    Writer->WriteData(this);
}

void TComponent::GetChildren(TGetChildProc Proc, TComponent* Root)
{
    if (Root != this)
        return;
    for (TComponent* c : std::vector<TComponent*>(OwnedComponents))
        if (!c->HasParent())
            Proc(c);
}

void TComponent::DefineProperties(TFiler* Filer)
{
    auto* ancestor = qobject_cast<TComponent*>(Filer->Ancestor);
    int left = ancestor ? ancestor->DesignLeft : 0;
    int top = ancestor ? ancestor->DesignTop : 0;
    Filer->DefineProperty(
        "Left", [this](TReader* r) { DesignLeft = r->ReadInteger(); },
        [this](TWriter* w) { w->WriteInteger(DesignLeft); }, DesignLeft != left);
    Filer->DefineProperty(
        "Top", [this](TReader* r) { DesignTop = r->ReadInteger(); },
        [this](TWriter* w) { w->WriteInteger(DesignTop); }, DesignTop != top);
}

AnsiString TComponent::GetNamePath()
{
    return Name;
}
