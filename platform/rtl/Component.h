#pragma once
// TComponent: a named object with an owner that frees it, a list of the
// components it owns, free-notification and a loading state.
#include "platform/rtl/Persistent.h"

#include <QHash>

#include <functional>
#include <type_traits>
#include <vector>

class TComponent;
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
    csSubComponent = 1 << 10,
};
using TComponentState = unsigned;

enum TOperation { opInsert, opRemove };

using TGetChildProc = std::function<void(TComponent* Child)>;

// Said in a class beside its Notification override when that override, with
// every base class's Notification it passes the call to, acts on removals
// only: an owner then need not tell components of the class (made by
// TComponent::Make) of a new sibling where TComponent's part of them has
// nothing to do. A class deriving from it that overrides Notification again
// says so again, or is told of every new sibling.
#define NOTIFIED_OF_REMOVALS_ONLY(Class) \
    friend class TComponent;             \
    using RemovalsOnlyNotification = Class

class TComponent : public TPersistent {
    Q_OBJECT
    // The name goes into a layout's component header, not among its properties.
    Q_PROPERTY(std::string Name READ GetName WRITE SetName STORED false)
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

    // A new component of class T. When T keeps TComponent's own Notification,
    // its owner need not call it where it has nothing to do (a form being
    // read tells each of its components of every new one).
    template <class T> static T* Make(TComponent* AOwner)
    {
        PlainNext = (KeepsBaseNotification<T>() ? PlainNotifications : 0u) |
                    (KeepsBaseDefineProperties<T>() ? PlainDefinitions : 0u) |
                    (IgnoresInsertions<T>() ? QuietInsertions : 0u);
        try {
            return new T(AOwner);
        } catch (...) {
            PlainNext = 0;
            throw;
        }
    }

    // Whether the class's values that are not published properties are
    // TComponent's own (Left and Top), so that a reader may store them
    // without asking DefineProperties. Known of components made by Make.
    bool KeepsBaseDefinitions() const { return PlainDefineProperties; }

    // Called once after the component and its owned components were read
    // from a layout resource; clears csLoading.
    virtual void Loaded();
    // Reads the component's properties and children from a layout.
    virtual void ReadState(TReader* Reader);
    virtual void WriteState(TWriter* Writer);
    AnsiString GetNamePath() override;

    // The layout's nesting. A control nests inside its parent control; the
    // components that a layout writes inside this one are those GetChildren
    // passes to Proc. By default the root passes its owned components that
    // have no parent.
    virtual void GetChildren(TGetChildProc Proc, TComponent* Root);
    // Who owns (nullptr: the root) and who parents the children read inside
    // this component.
    virtual TComponent* GetChildOwner() { return nullptr; }
    virtual TComponent* GetChildParent() { return this; }
    virtual bool HasParent() const { return false; }
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual void SetParentComponent(TComponent*) {}

    // Where a component without a parent sits on its form at design time
    // (stored as "Left" and "Top" by DefineProperties).
    int DesignLeft = 0;
    int DesignTop = 0;

protected:
    void DefineProperties(TFiler* Filer) override;
    virtual void Notification(TComponent* AComponent, TOperation Operation);
    virtual void ValidateRename(TComponent* AComponent, const AnsiString& CurName, const AnsiString& NewName);
    TPersistent* GetOwner() override { return Owner; }
    void SetComponentState(TComponentStateFlag flag, bool on);

    // Changed through SetName only: the owner's index of names follows it.
    AnsiString Name;
    int Tag = 0;

private:
    void Insert(TComponent* AComponent);
    void Remove(TComponent* AComponent);
    void RemoveNotification(TComponent* AComponent);
    void IndexName(TComponent* AComponent);
    void UnindexName(TComponent* AComponent);

    void NotifyOwned(TComponent* AComponent, TOperation Operation);
    // Whether TComponent's Notification, when it is this one's, would do
    // anything.
    bool HasNotificationWork(TComponent* AComponent, TOperation Operation) const
    {
        return !OwnedComponents.empty() || HasLinkWith(AComponent, Operation);
    }
    // Whether a removal of AComponent may have a free-notification link to
    // undo (links go both ways).
    bool HasLinkWith(TComponent* AComponent, TOperation Operation) const
    {
        return Operation == opRemove && AComponent && !FreeNotifies.empty() && !AComponent->FreeNotifies.empty();
    }
    // Whether a notification may make this one do anything; the owner counts
    // those of its components that may (BusyOwned).
    bool MayHaveNotificationWork() const
    {
        return !PlainNotification || !OwnedComponents.empty() || !FreeNotifies.empty();
    }
    // The same for the news of a new sibling: the owner counts those that
    // may act on it (BusyOnInsert), the count of each passed up through the
    // owners.
    bool MayActOnInsertion() const { return !QuietInsertion || BusyOnInsert != 0; }
    void CountInsertionWork(int Change);
    template <class Edit> void ChangeWork(Edit&& edit)
    {
        const bool before = MayHaveNotificationWork();
        edit();
        if (Owner && before != MayHaveNotificationWork())
            Owner->BusyOwned += before ? -1 : 1;
    }
    // Before OwnedComponents changes: the rounds of NotifyOwned under way
    // keep the list they started with.
    struct TNotifyRound;
    void KeepRounds();
    // Checked here, where TComponent's protected members may be named: an
    // override out of reach is an override all the same.
    template <class T> static constexpr bool KeepsBaseNotification()
    {
        if constexpr (requires { &T::Notification; })
            return std::is_same_v<decltype(&T::Notification), decltype(&TComponent::Notification)>;
        else
            return false;
    }
    template <class M> struct DeclaringClass;
    template <class C, class R, class... A> struct DeclaringClass<R (C::*)(A...)> {
        using Type = C;
    };
    // Whether T's Notification, the one of the class that overrides it last,
    // is TComponent's or says it acts on removals only.
    template <class T> static constexpr bool IgnoresInsertions()
    {
        if constexpr (requires { &T::Notification; }) {
            using Declaring = typename DeclaringClass<decltype(&T::Notification)>::Type;
            if constexpr (std::is_same_v<Declaring, TComponent>)
                return true;
            else if constexpr (requires { typename Declaring::RemovalsOnlyNotification; })
                return std::is_same_v<typename Declaring::RemovalsOnlyNotification, Declaring>;
            else
                return false;
        } else {
            return false;
        }
    }
    template <class T> static constexpr bool KeepsBaseDefineProperties()
    {
        if constexpr (requires { &T::DefineProperties; })
            return std::is_same_v<decltype(&T::DefineProperties), decltype(&TComponent::DefineProperties)>;
        else
            return false;
    }
    enum : unsigned { PlainNotifications = 1, PlainDefinitions = 2, QuietInsertions = 4 };

    std::vector<TComponent*> OwnedComponents;
    std::vector<TComponent*> FreeNotifies;
    // The named owned components by a hash of their name without case, so
    // that FindComponent need not compare every name (a layout's form owns
    // hundreds). Given up for the linear search if two ever share a hash.
    QHash<quint64, TComponent*> NameIndex;
    bool NamesUnique = true;
    // Taken by the next component constructed (Make).
    static thread_local unsigned PlainNext;
    bool PlainNotification = false;
    bool PlainDefineProperties = false;
    // Whether the component's Notification acts on removals only.
    bool QuietInsertion = false;
    int BusyOwned = 0;
    // The owned components that may act on the news of a new sibling.
    int BusyOnInsert = 0;
    // The innermost round of NotifyOwned under way on this one's components.
    TNotifyRound* Rounds = nullptr;
    // The hash of Name (0 for none).
    quint64 NameHash = 0;
};

// True when `name` is a valid component name: a letter or "_" followed by
// letters, digits and "_".
bool IsValidIdent(const AnsiString& name);
