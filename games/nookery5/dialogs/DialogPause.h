#pragma once
#include "games/nookery5/dialogs/DialogNookery5.h"

namespace nookery5 {

// The pause: it fades in, fades the music out at once and mutes all sound
// 100 ms after the fade-in; the first left-button release it gets (wherever
// the pointer is) brings the sound back and closes it, and the round
// resumes. Once it closes, a mute still pending does nothing.
class DialogPause : public DialogNookery5 {
public:
    class _Factory : public Vantor::NodeFactory<DialogPause> {};

    static constexpr int kMuteDelay = 100;

    void onShow() override;
    bool onLeftUp(const Vantor::MouseMessageData& at) override;

private:
    static void mute(Vantor::ToStringable* dialog, Vantor::ToStringable*);
};

} // namespace nookery5
