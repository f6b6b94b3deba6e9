#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

// Records the notifications it gets, and counts its own destruction.
class Watcher : public TComponent {
public:
    using TComponent::TComponent;
    ~Watcher() override { ++Destroyed; }
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove)
            Removed.push_back(AComponent->GetName());
    }
    std::vector<AnsiString> Removed;
    static inline int Destroyed = 0;
};

TEST(Component, OwnerFreesOwnedComponentsAndFindsThemByNameWithoutCase)
{
    Watcher::Destroyed = 0;
    auto* owner = new TComponent(nullptr);
    auto* a = new Watcher(owner);
    a->SetName("ButtonOK");
    auto* b = new Watcher(owner);
    b->SetName("ButtonCancel");
    EXPECT_EQ(owner->ComponentCount(), 2);
    EXPECT_EQ(owner->FindComponent("buttonok"), a);
    EXPECT_EQ(b->ComponentIndex(), 1);
    EXPECT_EQ(owner->FindComponent("Nothing"), nullptr);
    delete owner;
    EXPECT_EQ(Watcher::Destroyed, 2);
}

TEST(Component, NamesMustBeIdentifiersAndUniqueWithinTheOwner)
{
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    a->SetName("Edit1");
    auto* b = new TComponent(&owner);
    EXPECT_THROW(b->SetName("EDIT1"), EComponentError);
    try {
        b->SetName("1st");
        FAIL();
    } catch (const EComponentError& e) {
        EXPECT_STREQ(e.what(), "''1st'' is not a valid component name");
    }
    b->SetName("Edit2");
    a->SetName("edit1");  // only the case changes: allowed
    EXPECT_EQ(a->GetName(), "edit1");
}

TEST(Component, FreeNotificationTellsTheWatcherOnce)
{
    Watcher watcher(nullptr);
    {
        TComponent watched(nullptr);
        watched.SetName("Watched");
        watched.FreeNotification(&watcher);
        watched.FreeNotification(&watcher);
    }
    ASSERT_EQ(watcher.Removed.size(), 1u);
    EXPECT_EQ(watcher.Removed[0], "Watched");
}

TEST(Component, AssignBetweenUnrelatedClassesRaises)
{
    TComponent a(nullptr), b(nullptr);
    try {
        a.Assign(&b);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "Cannot assign a TComponent to a TComponent");
    }
}

}  // namespace
