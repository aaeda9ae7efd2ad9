#pragma once
#include "oldengine/sprite/SaveFailureListener.h"

namespace larder_shared {

// How the older games tell the player that a save failed: a message box
// with the game's title ("IDS_GAMETITLE") and an OK button, as they show
// their other errors. The game goes on once it is answered.
class SaveFailureBox : public sprite::SaveFailureListener {
public:
    void showSaveFailure(const lang::String& message) override;
};

} // namespace larder_shared
