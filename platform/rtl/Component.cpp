#include "platform/rtl/Component.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/List.h"

#include <algorithm>
#include <cctype>
#include <strings.h>

namespace {

bool SameName(const AnsiString& a, const AnsiString& b)
{
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

} // namespace

bool IsValidIdent(const AnsiString& name)
{
    if (name.empty())
        return false;
    auto alpha = [](unsigned char c) { return std::isalpha(c) || c == '_'; };
    if (!alpha(static_cast<unsigned char>(name[0])))
        return false;
    return std::all_of(name.begin() + 1, name.end(), [&](char c) {
        return alpha(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c));
    });
}

TComponent::TComponent(TComponent* AOwner) : TPersistent(nullptr)
{
    if (AOwner)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    Destroying();
    // Tell everybody who asked that this component goes away.
    while (!FreeNotifies.empty()) {
        TComponent* other = FreeNotifies.back();
        FreeNotifies.pop_back();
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
    for (TComponent* c : OwnedComponents)
        if (SameName(c->Name, AName))
            return c;
    return nullptr;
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
    OwnedComponents.push_back(AComponent);
    AComponent->Owner = this;
    AComponent->setParent(this);
}

void TComponent::Remove(TComponent* AComponent)
{
    auto it = std::find(OwnedComponents.begin(), OwnedComponents.end(), AComponent);
    if (it != OwnedComponents.end())
        OwnedComponents.erase(it);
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
    if (Owner)
        Owner->ValidateRename(this, Name, NewName);
    Name = NewName;
    setObjectName(QString::fromLatin1(NewName.c_str()));
}

void TComponent::FreeNotification(TComponent* AComponent)
{
    if (!AComponent || AComponent == this)
        return;
    if (std::find(FreeNotifies.begin(), FreeNotifies.end(), AComponent) == FreeNotifies.end()) {
        FreeNotifies.push_back(AComponent);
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
        FreeNotifies.erase(it);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation)
{
    if (Operation == opRemove && AComponent)
        RemoveFreeNotification(AComponent);
    for (TComponent* c : std::vector<TComponent*>(OwnedComponents))
        c->Notification(AComponent, Operation);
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
