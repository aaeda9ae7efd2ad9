#pragma once
#include "oldengine/lang/ObjectI.h"

#include <atomic>
#include <thread>

namespace lang {

// Root of every engine and game object: an intrusive reference count that
// starts at 1 and deletes the object when it reaches 0, and a re-entrant
// monitor with wait and notify. The monitor is made on first use, so the many
// objects that never lock carry none.
class Object : public virtual ObjectI {
public:
    Object() = default;
    // A copy is a new object: it gets its own count and monitor.
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    void addRef() override;
    // A reference only while another is held: false once the count reached
    // 0 (the object is being destroyed and must not come back).
    bool tryAddRef();
    void release() override;
    void lock() override;
    void unlock() override;
    int32_t hashCode() const override { return 0; }
    bool equals(const Object* other) const override { return other == this; }
    String* toString() const override;
    // Gives up every level of the monitor the caller holds while it waits, and
    // takes them all back afterwards. A negative time waits without limit.
    void waitFor(int32_t milliseconds) override;
    void wait() override { waitFor(-1); }
    // Wakes every thread waiting at this moment; a notify that finds nobody
    // waiting is lost.
    void notify() override;
    void notifyAll() override { notify(); }
    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "Object"; }

    int32_t getReferenceCount() const { return m_referenceCount.load(); }
    // How often the owning thread holds the monitor; 0 when it is free.
    int32_t getLockDepth() const { return m_lockDepth.load(); }

private:
    struct Monitor;
    Monitor& monitor();

    std::atomic<int32_t> m_referenceCount{1};
    std::atomic<int32_t> m_lockDepth{0};
    std::atomic<Monitor*> m_monitor{nullptr};
    std::atomic<std::thread::id> m_owner{};
};

// Releases the object held in a pointer slot, if any, and empties the slot.
template <class T>
void release(T*& slot)
{
    if (slot) {
        slot->release();
        slot = nullptr;
    }
}

} // namespace lang
