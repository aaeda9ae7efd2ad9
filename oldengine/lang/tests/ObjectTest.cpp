/*
 * Checks the two services every Object offers: a reference count that deletes the object at zero,
 * and a monitor that one thread can lock repeatedly, wait on and be notified through. The lock
 * guards join both, holding a reference and a lock level for their scope. The remaining tests
 * cover class names, texts and identity.
 */
#include "oldengine/lang/Object.h"
#include "oldengine/lang/Exception.h"
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/lang/String.h"
#include "oldengine/lang/Thread.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using lang::Object;

namespace {

// An object that reports its destruction.
class Tracked : public Object {
public:
    explicit Tracked(bool& destroyed) : m_destroyed(destroyed) {}
    ~Tracked() override { m_destroyed = true; }

private:
    // Borrowed: the flag must outlive the object, as the destructor writes to it.
    bool& m_destroyed;
};

using Clock = std::chrono::steady_clock;

long long msSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

} // namespace

TEST(Object, DeletesItselfWhenTheLastReferenceGoes)
{
    bool destroyed = false;
    auto* object = new Tracked(destroyed);
    EXPECT_EQ(object->getReferenceCount(), 1);
    object->addRef();
    object->release();
    EXPECT_FALSE(destroyed);
    object->release();
    EXPECT_TRUE(destroyed);
}

// What a canvas's worker thread meets when the owner drops the last
// reference: the destructor runs, and a step taken then must not hold (and
// so destroy again) what is going away. ASan reports the second destruction.
TEST(Object, ALiveLockHoldsAnObjectInUseButNothingOfOneBeingDestroyed)
{
    class Probe : public Object {
    public:
        explicit Probe(bool& heldInDestructor) : m_held(heldInDestructor) {}
        ~Probe() override
        {
            lang::LiveObjectLock hold(this);
            m_held = bool(hold);
        }

    private:
        bool& m_held;
    };
    // Starts out true, so the test passes only if the destructor ran and its lock held nothing.
    bool heldInDestructor = true;
    auto* probe = new Probe(heldInDestructor);
    {
        lang::LiveObjectLock hold(probe);
        EXPECT_TRUE(hold);
        // One reference comes from new and one from the lock, which gives its own back at the end
        // of the block.
        EXPECT_EQ(probe->getReferenceCount(), 2);
        EXPECT_EQ(probe->getLockDepth(), 1);
    }
    EXPECT_EQ(probe->getReferenceCount(), 1);
    probe->release();
    EXPECT_FALSE(heldInDestructor);
}

TEST(Object, ReleaseHelperEmptiesTheSlot)
{
    bool destroyed = false;
    Tracked* slot = new Tracked(destroyed);
    lang::release(slot);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(slot, nullptr);
    lang::release(slot); // an empty slot is left alone
}

TEST(Object, InstanceTestsWalkTheBaseChain)
{
    // These locals start with a count of 1 that nobody drops; a last release would delete an
    // object on the stack.
    Object plain;
    lang::String text("x");
    lang::Exception error("e");
    lang::Thread thread;
    struct Case {
        const Object* object;
        const char* name;
        bool expected;
    } cases[] = {
        {&plain, "Object", true},  {&plain, "object", false},   {&plain, nullptr, false},    {&text, "String", true},
        {&text, "Object", true},   {&text, "Exception", false}, {&error, "Exception", true}, {&error, "Object", true},
        {&thread, "Thread", true}, {&thread, "Runnable", true}, {&thread, "Object", true},   {&thread, "String", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.object->isInstanceOf(c.name), c.expected)
            << c.object->getClassName() << " / " << (c.name ? c.name : "null");
    EXPECT_STREQ(thread.getClassName(), "Thread");
}

TEST(Object, RunnableAloneAnswersOnlyToItsOwnName)
{
    lang::Thread thread;
    const lang::Runnable& runnable = thread;
    // The qualified call bypasses virtual dispatch and asks Runnable's own version; a plain call
    // would reach Thread's override, which also answers to Object.
    EXPECT_TRUE(runnable.Runnable::isInstanceOf("Runnable"));
    EXPECT_FALSE(runnable.Runnable::isInstanceOf("Object"));
}

TEST(Object, TextsOfObjectAndException)
{
    Object plain;
    lang::String* text = plain.toString();
    EXPECT_STREQ(text->c_str(), "lang.Object");
    text->release();

    try {
        // Exceptions are thrown as pointers, so the handler takes over the reference and has to
        // release it.
        throw new lang::Exception("Index out of range");
    } catch (lang::Exception* error) {
        lang::String* message = error->toString();
        EXPECT_STREQ(message->c_str(), "Index out of range");
        message->release();
        error->release();
    }
}

TEST(Object, EqualsIsIdentity)
{
    Object a;
    Object b;
    EXPECT_TRUE(a.equals(&a));
    EXPECT_FALSE(a.equals(&b));
    EXPECT_FALSE(a.equals(nullptr));
}

TEST(Monitor, WaitGivesUpEveryLevelAndTakesThemBack)
{
    Object object;
    object.lock();
    // Locked twice by one thread, so a wait that gave up a single level would still keep the other
    // thread out.
    object.lock();
    std::atomic<bool> entered{false};
    std::thread other([&] {
        object.lock(); // only possible while the owner waits
        entered = true;
        object.notify();
        object.unlock();
    });
    // The monitor has been held since before the other thread began, so its notify cannot come
    // ahead of this wait and be lost.
    object.waitFor(5000);
    EXPECT_TRUE(entered);
    EXPECT_EQ(object.getLockDepth(), 2);
    other.join();
    object.unlock();
    object.unlock();
    EXPECT_EQ(object.getLockDepth(), 0);
}

TEST(Monitor, NotifyBeforeTheWaitIsLost)
{
    Object object;
    object.lock();
    object.notify();
    const auto start = Clock::now();
    // No later notify comes, so the wait has to last its full 50 ms; a remembered one would end it
    // early.
    object.waitFor(50);
    EXPECT_GE(msSince(start), 50);
    object.unlock();
}

TEST(Monitor, OneNotifyAllWakesEveryWaiter)
{
    Object object;
    int waiting = 0;
    auto waiter = [&] {
        lang::ObjectLock hold(&object, true);
        // A plain int is enough, as it is read and written only under the monitor.
        ++waiting;
        object.waitFor(10000);
    };
    const auto start = Clock::now();
    std::thread first(waiter);
    std::thread second(waiter);
    // Both waiters count themselves under the monitor and only give it up
    // inside waitFor, so once both have counted they are both waiting.
    for (bool ready = false; !ready;) {
        // Taken anew on each pass, so that the waiters can enter between two looks at the count.
        lang::ObjectLock hold(&object, true);
        ready = waiting == 2;
        if (ready)
            object.notifyAll();
    }
    first.join();
    second.join();
    // Half the waiters' own limit of 10000 ms, so a waiter that was missed and merely timed out
    // fails the test.
    EXPECT_LT(msSince(start), 5000);
}

TEST(Monitor, LockGuardLeavesTheMonitorWhenAnExceptionPasses)
{
    Object* object = new Object;
    try {
        lang::ObjectLock hold(object);
        EXPECT_EQ(object->getReferenceCount(), 2);
        EXPECT_EQ(object->getLockDepth(), 1);
        throw new lang::Exception("failed");
    } catch (lang::Exception* error) {
        error->release();
    }
    // Unwinding destroyed the guard before the handler ran, so both its lock level and its
    // reference are gone.
    EXPECT_EQ(object->getLockDepth(), 0);
    EXPECT_EQ(object->getReferenceCount(), 1);
    object->release();
}
