/*
 * Tests the pointer list and its owning and watching variants, and the collection of numbered
 * items, by storing small integers as pointers so that list contents can be compared as plain
 * vectors. The helpers turn a list into its values and an action into the message of the list
 * error it raises. Object counting shows which list kinds free their items on delete, replace,
 * extract and clear. The collection test follows items as they are inserted, moved, removed inside
 * one update, moved to another collection and copied back.
 */
#include "platform/rtl/List.h"
#include "platform/rtl/Collection.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

// Returns the message of an EListError, or "no error" when the action raises nothing; any other
// exception passes through to the test.
std::string ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EListError& e) {
        return e.Message;
    }
    return "no error";
}

int Value(void* p)
{
    // Truncates through intptr_t, so only values stored by Ptr come back unchanged.
    return int(reinterpret_cast<intptr_t>(p));
}

void* Ptr(int v)
{
    return reinterpret_cast<void*>(intptr_t(v));
}

std::vector<int> Values(const TList& list)
{
    std::vector<int> v;
    for (int i = 0; i < list.Count(); ++i)
        v.push_back(Value(list.Items(i)));
    return v;
}

TEST(List, EditingOperations)
{
    TList list;
    for (int v : {3, 1, 2})
        list.Add(Ptr(v));
    list.Insert(0, Ptr(9));
    EXPECT_EQ(Values(list), (std::vector<int>{9, 3, 1, 2}));
    list.Exchange(0, 3);
    EXPECT_EQ(Values(list), (std::vector<int>{2, 3, 1, 9}));
    // Move takes the item out before it inserts it at the new index: 2 leaves 2,3,1,9 as 3,1,9 and
    // goes back in at index 2.
    list.Move(0, 2);
    EXPECT_EQ(Values(list), (std::vector<int>{3, 1, 2, 9}));
    // Remove returns the index the item had, and -1 when the item is absent.
    EXPECT_EQ(list.Remove(Ptr(1)), 1);
    EXPECT_EQ(list.Remove(Ptr(7)), -1);
    EXPECT_EQ(list.IndexOf(Ptr(9)), 2);
    list.Delete(0);
    EXPECT_EQ(Values(list), (std::vector<int>{2, 9}));
    // A comparator that returns b minus a sorts in descending order.
    list.Sort([](void* a, void* b) { return Value(b) - Value(a); });
    EXPECT_EQ(Values(list), (std::vector<int>{9, 2}));
    EXPECT_EQ(Value(list.First()), 9);
    EXPECT_EQ(Value(list.Last()), 2);
    // Growing the count pads with null pointers, which Pack then drops along with the item nulled
    // at index 0.
    list.SetCount(4);
    EXPECT_EQ(Values(list), (std::vector<int>{9, 2, 0, 0}));
    list.SetItems(0, nullptr);
    list.Pack();
    EXPECT_EQ(Values(list), (std::vector<int>{2}));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 0);
}

TEST(List, CapacityGrowsInTheClassLibrarySteps)
{
    TList list;
    std::vector<int> capacities;
    for (int i = 0; i < 100; ++i) {
        list.Add(Ptr(i));
        if (capacities.empty() || capacities.back() != list.Capacity())
            capacities.push_back(list.Capacity());
    }
    // Each step is 4 up to 12, then 16 up to 76, then a quarter of the capacity: 76 plus 19 gives
    // 95, and 95 plus 23 gives 118.
    EXPECT_EQ(capacities, (std::vector<int>{4, 8, 12, 28, 44, 60, 76, 95, 118}));
}

TEST(List, ErrorsNameTheIndex)
{
    TList list;
    list.Add(Ptr(1));
    EXPECT_EQ(ErrorOf([&] { list.Items(1); }), "List index out of bounds (1)");
    // Insert accepts an index equal to Count, so with one item 1 is valid and 2 is not.
    EXPECT_EQ(ErrorOf([&] { list.Insert(2, nullptr); }), "List index out of bounds (2)");
    EXPECT_EQ(ErrorOf([&] { list.Delete(-1); }), "List index out of bounds (-1)");
    EXPECT_EQ(ErrorOf([&] { list.Move(0, 1); }), "List index out of bounds (1)");
    // With one item held, a capacity of 0 is refused.
    EXPECT_EQ(ErrorOf([&] { list.SetCapacity(0); }), "List capacity out of bounds (0)");
    EXPECT_EQ(ErrorOf([&] { list.SetCount(-1); }), "List count out of bounds (-1)");
    TList empty;
    EXPECT_EQ(ErrorOf([&] { empty.First(); }), "List index out of bounds (0)");
}

// Counts its live instances.
class Counted : public TObject {
public:
    Counted() { ++Alive; }
    ~Counted() override { --Alive; }
    static inline int Alive = 0;
};

TEST(List, ObjectListFreesWhatItOwnsButNotWhatItGivesBack)
{
    // Alive is static, so it is reset here so that counts left by other tests do not leak in.
    Counted::Alive = 0;
    {
        TObjectList list;
        auto* a = new Counted;
        list.Add(a);
        list.Add(new Counted);
        list.Add(new Counted);
        EXPECT_EQ(Counted::Alive, 3);
        list.Delete(1);
        EXPECT_EQ(Counted::Alive, 2);
        // Extract hands a over without freeing it, and the unique_ptr frees it when the scope
        // ends.
        std::unique_ptr<TObject> taken(list.Extract(a));
        EXPECT_EQ(Counted::Alive, 2);
        list.SetItems(0, new Counted);
        EXPECT_EQ(Counted::Alive, 2) << "a replaced item is freed";
    }
    // The list freed the replacing item and the unique_ptr freed a.
    EXPECT_EQ(Counted::Alive, 0);
    TObjectList borrowing(false);
    Counted kept;
    borrowing.Add(&kept);
    borrowing.Clear();
    // A list built with false frees nothing on Clear, so only the stack object remains alive.
    EXPECT_EQ(Counted::Alive, 1);
}

TEST(List, ComponentListForgetsComponentsFreedElsewhere)
{
    TComponentList list(false);
    auto* a = new TComponent(nullptr);
    auto* b = new TComponent(nullptr);
    list.Add(a);
    list.Add(b);
    // a is held twice, and freeing it removes both entries, which leaves only b.
    list.Add(a);
    delete a;
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0), b);
    list.Remove(b);
    delete b; // no longer watched: nothing to tell the list
    EXPECT_EQ(list.Count(), 0);

    auto owning = std::make_unique<TComponentList>(true);
    TComponent owner(nullptr);
    auto* c = new TComponent(&owner);
    owning->Add(c);
    owning.reset(); // frees c, which leaves its owner
    EXPECT_EQ(owner.ComponentCount(), 0);
}

class TItem : public TCollectionItem {
public:
    using TCollectionItem::TCollectionItem;
    AnsiString GetDisplayName() override { return "item"; }
    void Assign(TPersistent* Source) override
    {
        // Items assigned from any collection item are accepted without copying anything, and every
        // other source goes to the base class.
        if (!qobject_cast<TCollectionItem*>(Source))
            TCollectionItem::Assign(Source);
    }
};

TEST(Collection, ItemsJoinMoveAndLeave)
{
    std::vector<TCollectionItem*> updates;
    TCollection c(&TCollectionItem::staticMetaObject, TCollection::FactoryOf<TItem>());
    c.OnUpdate = [&](TCollectionItem* item) { updates.push_back(item); };
    TCollectionItem* a = c.Add();
    TCollectionItem* b = c.Add();
    // Insert(0) puts the new item first, so the order becomes first, a, b.
    TCollectionItem* first = c.Insert(0);
    EXPECT_EQ(c.Count(), 3);
    EXPECT_EQ(first->GetIndex(), 0);
    EXPECT_EQ(a->GetIndex(), 1);
    EXPECT_NE(a->GetID(), b->GetID());
    EXPECT_EQ(c.FindItemID(b->GetID()), b);
    b->SetIndex(0);
    EXPECT_EQ(c.Items(0), b);
    EXPECT_FALSE(updates.empty());

    updates.clear();
    c.BeginUpdate();
    c.Delete(2);
    // Deleting an item directly also takes it out of its collection.
    delete first;
    c.EndUpdate();
    // Inside BeginUpdate and EndUpdate, the changes are reported once, when EndUpdate is called,
    // with a null item.
    EXPECT_EQ(updates, (std::vector<TCollectionItem*>{nullptr})) << "one notification for the update";
    EXPECT_EQ(c.Count(), 1);
    EXPECT_EQ(ErrorOf([&] { c.Items(1); }), "List index out of bounds (1)");

    TCollection other(&TCollectionItem::staticMetaObject, TCollection::FactoryOf<TItem>());
    // SetCollection takes b out of c and appends it to other.
    b->SetCollection(&other);
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(other.Items(0), b);
    c.Assign(&other);
    EXPECT_EQ(c.Count(), 1);
}

} // namespace
