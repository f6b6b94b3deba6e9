#pragma once
// Unicode state attached to a component: a helper component that lives
// exactly as long as the component it serves, kept in a list sorted by the
// address of that component so it is found by binary search.
#include "platform/rtl/Component.h"
#include "platform/rtl/List.h"

#include <functional>

class TWideComponentHelper : public TComponent {
    Q_OBJECT
public:
    // Joins List at the place of Component, and dies with it.
    TWideComponentHelper(TComponent* Component, TComponentList* List);
    // Helpers are made for a component only: raises EUniInternalError.
    explicit TWideComponentHelper(TComponent* AOwner);

    TComponent* Component() const { return FComponent; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    NOTIFIED_OF_REMOVALS_ONLY(TWideComponentHelper);

private:
    TComponent* FComponent = nullptr;
};

// The helper serving Component, or nullptr. A list whose order does not
// match its members raises EUniInternalError.
TWideComponentHelper* FindWideComponentHelper(TComponentList* List, TComponent* Component);

// Binary search of a list sorted by Compare(item, Target): true when found;
// Index is the match or the place where Target would go.
bool FindSortedListByTarget(TList* List, const std::function<int(void* Item, void* Target)>& Compare,
                            void* Target, int& Index);
