/*
 * Attaches a helper component to another component and keeps every helper of one list sorted by
 * the address of the component it serves. The constructor asks the served component for a removal
 * notice and inserts the helper where a binary search places it. When that notice arrives, the
 * helper deletes itself. FindWideComponentHelper runs the same search with the same comparison, so
 * a lookup relies on each insertion having gone through the constructor.
 */
#include "widgets/core/WideComponentHelper.h"

#include "widgets/core/UniErrors.h"

namespace {

int CompareByComponent(void* Item, void* Target)
{
    // Items are compared by the served component's address taken as an unsigned integer, which
    // gives the ascending order the list is kept in.
    const auto served = reinterpret_cast<uintptr_t>(
        static_cast<TWideComponentHelper*>(static_cast<TComponent*>(static_cast<TObject*>(Item)))
            ->Component());
    const auto target = reinterpret_cast<uintptr_t>(Target);
    return served < target ? -1 : served > target ? 1 : 0;
}

} // namespace

// The helper has no owner, so only the removal notice below frees it. If a helper for the same
// component is already listed, the search returns its place and the new helper goes in front of
// it.
TWideComponentHelper::TWideComponentHelper(TComponent* Component, TComponentList* List)
    : TComponent(nullptr), FComponent(Component)
{
    FComponent->FreeNotification(this);
    int index = 0;
    FindSortedListByTarget(List, CompareByComponent, FComponent, index);
    List->Insert(index, this);
}

TWideComponentHelper::TWideComponentHelper(TComponent* AOwner) : TComponent(AOwner)
{
    throw EUniInternalError(SUniHelperCreate);
}

void TWideComponentHelper::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FComponent) {
        FComponent = nullptr;
        delete this; // leaves its list through the list's own notification
    }
}

TWideComponentHelper* FindWideComponentHelper(TComponentList* List, TComponent* Component)
{
    int index = 0;
    if (!FindSortedListByTarget(List, CompareByComponent, Component, index))
        return nullptr;
    auto* helper = static_cast<TWideComponentHelper*>(List->Items(index));
    if (helper->Component() != Component)
        throw EUniInternalError(SUniHelperIndexFailed);
    return helper;
}

bool FindSortedListByTarget(TList* List, const std::function<int(void* Item, void* Target)>& Compare,
                            void* Target, int& Index)
{
    int low = 0, high = List->Count() - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int order = Compare(List->Items(middle), Target);
        if (order == 0) {
            Index = middle;
            return true;
        }
        if (order < 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    // With served addresses 10, 20 and 30 and a target of 25, the search ends with low at 2, the
    // place that keeps the order. An empty list gives 0.
    Index = low;
    return false;
}
