#pragma once
// TComponent: a named object with an owner that frees it, a list of the
// components it owns, free-notification and a loading state.
#include "platform/rtl/Persistent.h"

#include <vector>

class TReader;
class TWriter;

enum TComponentStateFlag : unsigned {
    csLoading = 1 << 0,
    csReading = 1 << 1,
    csWriting = 1 << 2,
    csDestroying = 1 << 3,
    csDesigning = 1 << 4,
    csAncestor = 1 << 5,
    csUpdating = 1 << 6,
    csFixups = 1 << 7,
    csFreeNotification = 1 << 8,
    csInline = 1 << 9,
};
using TComponentState = unsigned;

enum TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(std::string Name READ GetName WRITE SetName)
    Q_PROPERTY(int Tag READ GetTag WRITE SetTag)
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    AnsiString GetName() const { return Name; }
    // Raises EComponentError when the name is not an identifier or when the
    // owner already has a component of that name (compared without case).
    virtual void SetName(const AnsiString& NewName);
    int GetTag() const { return Tag; }
    void SetTag(int value) { Tag = value; }

    int ComponentCount() const { return int(OwnedComponents.size()); }
    TComponent* Components(int index) const;
    int ComponentIndex() const;
    TComponent* FindComponent(const AnsiString& AName) const;
    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);
    // Frees every owned component, last first.
    void DestroyComponents();
    void Destroying();

    // AComponent's Notification(this, opRemove) runs when this one is freed.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    TComponentState ComponentState = 0;
    TComponent* Owner = nullptr;

    // Called once after the component and its owned components were read
    // from a layout resource.
    virtual void Loaded();
    virtual void ReadState(TReader* Reader);
    virtual void WriteState(TWriter* Writer);
    AnsiString GetNamePath() override;

protected:
    virtual void Notification(TComponent* AComponent, TOperation Operation);
    virtual void ValidateRename(TComponent* AComponent, const AnsiString& CurName, const AnsiString& NewName);
    TPersistent* GetOwner() override { return Owner; }
    void SetComponentState(TComponentStateFlag flag, bool on);

    AnsiString Name;
    int Tag = 0;

private:
    void Insert(TComponent* AComponent);
    void Remove(TComponent* AComponent);
    void RemoveNotification(TComponent* AComponent);

    std::vector<TComponent*> OwnedComponents;
    std::vector<TComponent*> FreeNotifies;
};

// True when `name` is a valid component name: a letter or "_" followed by
// letters, digits and "_".
bool IsValidIdent(const AnsiString& name);
