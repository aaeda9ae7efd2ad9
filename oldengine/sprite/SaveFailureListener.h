#pragma once
#include "oldengine/lang/String.h"

namespace sprite {

// How an older game tells the player that its settings or progress could
// not be saved: in a message box of its own. Called on the thread that
// saved; the settings store calls it once a run at most.
class SaveFailureListener {
public:
    virtual void showSaveFailure(const lang::String& message) = 0;

protected:
    ~SaveFailureListener() = default;
};

} // namespace sprite
