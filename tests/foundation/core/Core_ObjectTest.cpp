/*
 * Tests intrusive reference counting and the creation of objects by class name. An object starts
 * with a count of 0, each `SmartPointer` adds one, and releasing the last one deletes it, which
 * `Tracked` makes visible through an external counter. The registry part relies on static
 * registrations that run before the tests and then looks the names up. Raw pointers from `new`,
 * `Clone` or `CreateObject` have no owner until they are wrapped or deleted.
 */
#include <gtest/gtest.h>

#include "Core_ClassRegistry.h"
#include "Core_Object.h"

namespace {

// Counts its deletions so tests can see exactly when counting deletes.
class Tracked : public Core::Object {
public:
    // The counter belongs to the caller and must outlive the object, since the destructor writes
    // to it. Null means deletions are not counted.
    explicit Tracked(int* deletions = nullptr) : deletions(deletions) {}
    ~Tracked() override {
        if (deletions)
            ++*deletions;
    }

private:
    int* deletions;
};

TEST(SmartPointer, DeletesExactlyWhenTheLastReferenceGoes) {
    int deletions = 0;
    auto* object = new Tracked(&deletions);
    EXPECT_EQ(object->GetReferenceCount(), 0);
    {
        Core::SmartPointer<Tracked> first(object);
        {
            Core::SmartPointer<Tracked> second = first;
            EXPECT_EQ(object->GetReferenceCount(), 2);
        }
        EXPECT_EQ(deletions, 0);
        EXPECT_EQ(object->GetReferenceCount(), 1);
    }
    EXPECT_EQ(deletions, 1);
}

TEST(SmartPointer, SelfAssignmentKeepsASoleOwnedObjectAlive) {
    int deletions = 0;
    Core::SmartPointer<Tracked> only(new Tracked(&deletions));
    Tracked* raw = only.Get();
    // The object's count is 1 here. Releasing the old pointer before referencing the new one would
    // drop it to 0 and delete the object being assigned.
    only = raw;
    // Through a reference, which says the self-assignment is meant.
    const Core::SmartPointer<Tracked>& same = only;
    only = same;
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(raw->GetReferenceCount(), 1);
}

TEST(SmartPointer, NewObjectIsReferencedBeforeTheOldIsReleased) {
    int deletionsA = 0;
    int deletionsB = 0;
    Core::SmartPointer<Tracked> a(new Tracked(&deletionsA));
    Core::SmartPointer<Tracked> secondA = a;
    auto* b = new Tracked(&deletionsB);
    // A is held twice, so this assignment lowers it from 2 to 1. The next one takes it to 0 and
    // deletes it, leaving B with two references.
    a = b;
    EXPECT_EQ(deletionsA, 0);
    secondA = b;
    EXPECT_EQ(deletionsA, 1);
    EXPECT_EQ(b->GetReferenceCount(), 2);

    // An object owned only by the one it replaces survives the assignment.
    int deletionsC = 0;
    struct Holder : Core::Object {
        Core::SmartPointer<Tracked> child;
    };
    Core::SmartPointer<Holder> holder(new Holder());
    holder->child = new Tracked(&deletionsC);
    // `slot` takes a second reference, so clearing `holder` leaves it as the sole owner of the
    // Holder.
    Core::SmartPointer<Core::Object> slot(holder.Get());
    holder = nullptr;
    Tracked* child = static_cast<Holder*>(slot.Get())->child.Get();
    // The child's count goes from 1 to 2, then the Holder dies and its own pointer brings it back
    // to 1. In the reverse order the child would be deleted before `slot` could reference it.
    slot = child;
    EXPECT_EQ(deletionsC, 0);
    EXPECT_EQ(child->GetReferenceCount(), 1);
    EXPECT_EQ(deletionsB, 0);
}

TEST(SmartPointer, NullPointersAreHarmless) {
    Core::SmartPointer<> empty;
    Core::SmartPointer<> other;
    empty = other;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.Get(), nullptr);
}

TEST(Object, CopiesAndClonesStartUnreferenced) {
    Core::SmartPointer<> source(new Core::Object());
    Core::SmartPointer<> secondReference = source;
    // The source has two references, but none of them points at the copy, so the count must not be
    // copied along.
    Core::Object copy(*source);
    EXPECT_EQ(copy.GetReferenceCount(), 0);

    Core::Object* clone = source->Clone();
    EXPECT_NE(clone, source.Get());
    EXPECT_EQ(clone->GetReferenceCount(), 0);
    EXPECT_EQ(source->GetReferenceCount(), 2);
    EXPECT_STREQ(clone->GetClassName(), "Object");
    EXPECT_EQ(clone->GetSize(), sizeof(Core::Object));
    delete clone;
}

// Registered twice under one name: the first factory must stay.
Core::Object* FirstFactory() { return new Core::Object(); }
// Returns null so that a lookup of "Player" would visibly fail if this factory had replaced the
// first.
Core::Object* SecondFactory() { return nullptr; }
// Objects at namespace scope in one source file are constructed from top to bottom, so
// `firstPlayer` registers before `secondPlayer`.
const Core::ClassRegistration firstPlayer("Player", &FirstFactory);
const Core::ClassRegistration secondPlayer("Player", &SecondFactory);
const Core::ClassRegistration node("Engine::Node", &FirstFactory);
const Core::ClassRegistration group("Engine::Group", &FirstFactory);

TEST(ClassRegistry, CreatesByExactName) {
    Core::SmartPointer<> first(Core::ClassRegistry::CreateObject("Object"));
    Core::SmartPointer<> second(Core::ClassRegistry::CreateObject("Object"));
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_EQ(first->GetReferenceCount(), 1);

    const size_t entries = Core::ClassRegistry::GetInstance().size();
    // Near misses: a cut-off name, wrong case, a trailing space. The size is compared afterwards
    // because a lookup that inserts missing keys would grow the registry.
    for (const char* name : {"Engine::Nod", "engine::node", "Object ", "", "Nothing"})
        EXPECT_EQ(Core::ClassRegistry::CreateObject(name), nullptr) << name;
    EXPECT_EQ(Core::ClassRegistry::CreateObject(nullptr), nullptr);
    EXPECT_EQ(Core::ClassRegistry::GetInstance().size(), entries);
}

TEST(ClassRegistry, FirstRegistrationWins) {
    Core::SmartPointer<> player(Core::ClassRegistry::CreateObject("Player"));
    EXPECT_TRUE(player);
    EXPECT_EQ(Core::ClassRegistry::GetInstance().at("Player").GetFactory(), &FirstFactory);
    EXPECT_EQ(Core::ClassRegistry::GetInstance().count("Engine::Node"), 1u);
    EXPECT_EQ(Core::ClassRegistry::GetInstance().count("Engine::Group"), 1u);
}

}  // namespace
