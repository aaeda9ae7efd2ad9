#pragma once
#include "oldengine/lang/String.h"

namespace sprite {

// How an older game tells the player that its settings or progress could
// not be saved, or were found damaged: in a dialog of its own. Called on
// the thread that saved or read; the settings store tells a failed save
// once a run at most.
class SaveFailureListener {
public:
    virtual void showSaveFailure(const lang::String& message) = 0;
    // Saved data found damaged and kept aside, each find once.
    virtual void showDamagedData(const lang::String& message) = 0;

protected:
    ~SaveFailureListener() = default;
};

} // namespace sprite
