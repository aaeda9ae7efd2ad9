#pragma once
#include "oldengine/lang/Object.h"

namespace sprite {

// Keeps a reference on an object for a block, so the object outlives the
// block even when a call inside releases it elsewhere. Unlike an ObjectLock
// it takes no monitor.
class ReferenceHold {
public:
    explicit ReferenceHold(lang::Object* target) : m_target(target) { m_target->addRef(); }
    ~ReferenceHold() { m_target->release(); }
    ReferenceHold(const ReferenceHold&) = delete;
    ReferenceHold& operator=(const ReferenceHold&) = delete;

private:
    lang::Object* m_target;
};

} // namespace sprite
