#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <strings.h>
#include <utility>
#include <vector>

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
    a->SetName("edit1"); // only the case changes: allowed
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

// Notes every component it is told was inserted, besides what Base does.
template <class Base> class InsertRecording : public Base {
public:
    using Base::Base;
    std::vector<TComponent*> Inserted;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        Base::Notification(AComponent, Operation);
        if (Operation == opInsert)
            Inserted.push_back(AComponent);
    }
};
using InsertRecorder = InsertRecording<TComponent>;
// Listens through the class it derives from.
class DerivedRecorder : public InsertRecorder {
public:
    using InsertRecorder::InsertRecorder;
};

// Components of classes that keep the plain Notification are passed over
// where it would do nothing; everyone who listens, directly, through a
// parent class or through a plain owner in between, still hears.
TEST(Component, NewComponentsReachEveryoneWhoListens)
{
    std::unique_ptr<TComponent> form(TComponent::Make<TComponent>(nullptr));
    TComponent* panel = TComponent::Make<TComponent>(form.get());
    auto* nested = TComponent::Make<InsertRecorder>(panel);
    auto* derived = TComponent::Make<DerivedRecorder>(form.get());
    auto* direct = new InsertRecorder(form.get());
    for (int i = 0; i < 5; ++i)
        TComponent::Make<TComponent>(form.get());
    TComponent* late = TComponent::Make<TComponent>(form.get());
    for (InsertRecorder* r : {nested, static_cast<InsertRecorder*>(derived), direct}) {
        ASSERT_FALSE(r->Inserted.empty());
        EXPECT_EQ(r->Inserted.back(), late);
    }
    // Not itself: while a component is made, only TComponent's part of it listens.
    EXPECT_EQ(direct->Inserted.size(), 6u);
    // A plain component that comes to own a listener passes the news on,
    // and stops once the listener is gone.
    TComponent* box = TComponent::Make<TComponent>(form.get());
    TComponent* before = TComponent::Make<TComponent>(form.get());
    auto* inBox = new InsertRecorder(box);
    TComponent* after = TComponent::Make<TComponent>(form.get());
    EXPECT_EQ(inBox->Inserted, std::vector<TComponent*>{after});
    EXPECT_NE(before, after);
    delete inBox;
    delete direct;
    delete derived;
    TComponent::Make<TComponent>(form.get());
    EXPECT_EQ(box->ComponentCount(), 0);
    EXPECT_EQ(nested->Inserted.back(), form->Components(form->ComponentCount() - 1));
}

// Acts on removals only, and says so: passed over when a sibling comes.
class RemovalListener : public TComponent {
public:
    using TComponent::TComponent;
    int Calls = 0;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        TComponent::Notification(AComponent, Operation);
        ++Calls;
    }
    NOTIFIED_OF_REMOVALS_ONLY(RemovalListener);
};
// Derives from one that acts on removals only but listens to new siblings too,
// without saying otherwise: it is told of every one.
using InsertsAfterAll = InsertRecording<RemovalListener>;
// Derives without overriding: acts on removals only like its parent.
class QuietChild : public RemovalListener {
public:
    using RemovalListener::RemovalListener;
};

TEST(Component, ClassesActingOnRemovalsOnlyHearOfRemovalsButNotOfNewSiblings)
{
    std::unique_ptr<TComponent> form(TComponent::Make<TComponent>(nullptr));
    auto* quiet = TComponent::Make<RemovalListener>(form.get());
    auto* child = TComponent::Make<QuietChild>(form.get());
    auto* listening = TComponent::Make<InsertsAfterAll>(form.get());
    auto* holder = TComponent::Make<RemovalListener>(form.get());
    auto* inHolder = new InsertRecorder(holder);
    const int quietBefore = quiet->Calls, childBefore = child->Calls;
    TComponent* late = TComponent::Make<TComponent>(form.get());
    EXPECT_EQ(quiet->Calls, quietBefore);
    EXPECT_EQ(child->Calls, childBefore);
    EXPECT_EQ(listening->Inserted, (std::vector<TComponent*>{holder, late}));
    // One that owns a listener passes the news on all the same.
    EXPECT_EQ(inHolder->Inserted, std::vector<TComponent*>{late});
    // Removals reach them all.
    const int listeningBefore = listening->Calls;
    delete late;
    EXPECT_EQ(quiet->Calls, quietBefore + 1);
    EXPECT_EQ(child->Calls, childBefore + 1);
    EXPECT_EQ(listening->Calls, listeningBefore + 1);
}

// Told of a removal, takes another component away from its owner and gives
// the owner a new one, once.
class Reshuffler : public TComponent {
public:
    using TComponent::TComponent;
    TComponent* Leaving = nullptr;
    Watcher* Added = nullptr;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove && Leaving) {
            TComponent* leaving = std::exchange(Leaving, nullptr);
            Owner->RemoveComponent(leaving);
            Added = new Watcher(Owner);
            Added->SetName("Added");
        }
    }
};

// Those owned when a notification starts hear of it, in their order, whatever
// the notification itself changes in the owner's list meanwhile.
TEST(Component, NotificationReachesThoseOwnedWhenItStartedWhileTheListChanges)
{
    auto owner = std::make_unique<TComponent>(nullptr);
    auto named = [&](auto* c, const char* name) {
        c->SetName(name);
        return c;
    };
    Watcher* a = named(new Watcher(owner.get()), "A");
    auto* shuffler = named(new Reshuffler(owner.get()), "Shuffler");
    Watcher* c = named(new Watcher(owner.get()), "C");
    Watcher* d = named(new Watcher(owner.get()), "D");
    TComponent* gone = named(new TComponent(owner.get()), "Gone");
    shuffler->Leaving = c;
    delete gone;
    using Names = std::vector<AnsiString>;
    EXPECT_EQ(a->Removed, (Names{"Gone", "C"}));
    EXPECT_EQ(c->Removed, (Names{"C", "Gone"}));
    EXPECT_EQ(d->Removed, (Names{"C", "Gone"}));
    ASSERT_NE(shuffler->Added, nullptr);
    EXPECT_TRUE(shuffler->Added->Removed.empty());
    EXPECT_EQ(c->Owner, nullptr);
    EXPECT_EQ(owner->ComponentCount(), 4);
    EXPECT_EQ(owner->Components(3), shuffler->Added);
    delete c;
    // The next removal goes through the changed list.
    delete d;
    EXPECT_EQ(shuffler->Added->Removed, (Names{"D"}));
    EXPECT_EQ(a->Removed.back(), "D");
}

// Finds by looking at every owned component in turn, first match wins: what
// FindComponent must answer however it gets there.
TComponent* LookThrough(const TComponent& owner, const AnsiString& name)
{
    if (name.empty())
        return nullptr;
    for (int i = 0; i < owner.ComponentCount(); ++i) {
        const AnsiString own = owner.Components(i)->GetName();
        if (own.size() == name.size() && strncasecmp(own.c_str(), name.c_str(), own.size()) == 0)
            return owner.Components(i);
    }
    return nullptr;
}

// An owner that lets two of its components share a name.
class LaxOwner : public TComponent {
public:
    using TComponent::TComponent;

protected:
    void ValidateRename(TComponent*, const AnsiString&, const AnsiString&) override {}
};

TEST(Component, FindComponentAgreesWithALookThroughAfterAnyChanges)
{
    // Components made, renamed (also only in case), freed and moved to
    // another owner at random; every name asked in several cases.
    std::mt19937 random(17);
    auto nameOf = [&](int n) { return (random() % 2 ? "Edit" : "EDIT") + std::to_string(n); };
    TComponent first(nullptr), second(nullptr);
    LaxOwner lax(nullptr);
    TComponent* owners[] = {&first, &second, &lax};
    std::vector<TComponent*> made;
    for (int step = 0; step < 3000; ++step) {
        TComponent* owner = owners[random() % 3];
        switch (random() % 4) {
        case 0: {
            auto* c = new TComponent(owner);
            made.push_back(c);
            try {
                c->SetName(random() % 5 ? nameOf(int(random() % 60)) : AnsiString());
            } catch (const EComponentError&) {
            }
            break;
        }
        case 1:
            if (!made.empty()) {
                try {
                    made[random() % made.size()]->SetName(nameOf(int(random() % 60)));
                } catch (const EComponentError&) {
                }
            }
            break;
        case 2:
            if (!made.empty()) {
                const size_t i = random() % made.size();
                delete made[i];
                made.erase(made.begin() + long(i));
            }
            break;
        case 3:
            if (!made.empty()) {
                try {
                    owner->InsertComponent(made[random() % made.size()]);
                } catch (const EComponentError&) {
                }
            }
            break;
        }
        for (TComponent* o : owners)
            for (int n = 0; n < 60; n += 7)
                for (const AnsiString& name : {"Edit" + std::to_string(n), "eDiT" + std::to_string(n)})
                    ASSERT_EQ(o->FindComponent(name), LookThrough(*o, name))
                        << "step " << step << ", " << name;
    }
    for (TComponent* c : made)
        delete c;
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

} // namespace
