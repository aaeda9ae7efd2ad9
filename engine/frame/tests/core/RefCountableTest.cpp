#include "engine/frame/core/RefCountable.h"

#include <gtest/gtest.h>

using namespace Vantor;

namespace {

// Counts destructions; may hold the next link of a chain.
class Counted : public iRefCountImpl {
public:
    explicit Counted(int* destroyed) : m_destroyed(destroyed) {}
    ~Counted() override { ++*m_destroyed; }
    SmartPtr<Counted> next;

private:
    int* m_destroyed;
};

class Other : public iRefCountImpl {};

} // namespace

TEST(RefCountableTest, WeakPointersSeeOnlyReferencedLiveTargets)
{
    int destroyed = 0;
    Counted* raw = new Counted(&destroyed);
    WeakPtr<Counted> weak(raw);
    EXPECT_FALSE(weak.lock()); // made but never referenced
    {
        SmartPtr<Counted> strong(raw);
        EXPECT_EQ(weak.lock().get(), raw);
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(weak.lock()); // the block outlives the object
    WeakPtr<Counted> copy(weak);
    EXPECT_FALSE(copy.lock());
}

TEST(RefCountableTest, AssignmentRetainsTheNewTargetFirst)
{
    int destroyed = 0;
    SmartPtr<Counted> head(new Counted(&destroyed));
    head->next = new Counted(&destroyed);
    // The new target lives only through the old one.
    head = head->next;
    EXPECT_EQ(destroyed, 1);
    ASSERT_TRUE(head);
    head.reset();
    EXPECT_EQ(destroyed, 2);
}

TEST(RefCountableTest, CastIsEmptyForAnotherType)
{
    int destroyed = 0;
    SmartPtr<iRefCountImpl> node(new Counted(&destroyed));
    EXPECT_TRUE(node.cast<Counted>());
    EXPECT_FALSE(node.cast<Other>());
    EXPECT_EQ(static_cast<iRefCountImpl*>(node.get())->referenceCount(), 1);
}
