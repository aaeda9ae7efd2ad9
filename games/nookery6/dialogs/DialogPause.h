#pragma once
#include "games/nookery6/dialogs/DialogNookery6.h"
#include "games/nookery_shared/PauseSound.h"

namespace nookery6 {

// The pause over a round: silent itself but for "SOUND_PAUSE" and
// "SOUND_UNPAUSE", it fades the music out, mutes all sound once it has
// faded in, and resumes the round at the first button release (or its
// "BUTTON_RESUME"): sound back, the round's pause cleared once it has
// closed, and the scripts told.
class DialogPause : public DialogNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<DialogPause> {};

    void readProperties(const Vantor::PropertyNode* node) override;
    void onShow() override;
    bool onLeftUp(const Vantor::MouseMessageData& at) override;
    void resume();

private:
    static void mute(Vantor::ToStringable* dialog, Vantor::ToStringable*);

    nookery_shared::PauseSound m_sound;
};

} // namespace nookery6
