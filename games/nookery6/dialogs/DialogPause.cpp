/*
 * Ties the pause dialog to the round's sound and scripts. onShow plays the pause sound, puts
 * m_sound into its paused state and chains a delayed mute behind the fade in; resume, reached from
 * the button or a left button release, reverses this and closes the dialog. Both sides go through
 * m_sound, which also records that the round has been resumed.
 */
#include "games/nookery6/dialogs/DialogPause.h"

#include "engine/frame/lua/LuaGlobalCall.h"
#include "engine/scene/Modifier.h"
#include "engine/scene/ModifierDelay.h"
#include "engine/scene/ModifierGuiMethod.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundLookup.h"
#include "games/nookery6/rounds/SceneGameBase.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "games/nookery_shared/RoundRules.h"

namespace nookery6 {

namespace {

void playRoundSound(const char* name)
{
    if (std::shared_ptr<Vantor::Sound> sound = Vantor::getSound("scenegame", name))
        sound->play(1.0f, 0.0f, 1.0f, false);
}

} // namespace

void DialogPause::readProperties(const Vantor::PropertyNode* node)
{
    DialogNookery6::readProperties(node);
    if (requiredChild("BUTTON_RESUME"))
        setChildCallback("BUTTON_RESUME", &memberCallback<DialogPause, &DialogPause::resume>);
    // Set after the base has read its keys. It silences the base's show and hide sounds, in whose
    // place the round's own two are played.
    playSounds = false;
}

void DialogPause::onShow()
{
    DialogNookery6::onShow();
    if (std::shared_ptr<Vantor::Modifier> shown = fadeIn()) {
        auto delay = Vantor::ModifierDelay::create(nookery_shared::kNookery6Rounds.muteDelayMs);
        delay->addChild(Vantor::ModifierGuiMethod::create(this, &DialogPause::mute));
        // The chain is fade, input back, delay, mute. Without a scene there is no chain, and the
        // mute is called directly.
        shown->addChild(delay);
    } else {
        mute(this, nullptr);
    }
    playRoundSound("SOUND_PAUSE");
    m_sound.pauseShown();
}

void DialogPause::mute(Vantor::ToStringable* dialog, Vantor::ToStringable*)
{
    if (auto* self = dynamic_cast<DialogPause*>(dialog))
        self->m_sound.muteUnlessResumed();
}

bool DialogPause::onLeftUp(const Vantor::MouseMessageData&)
{
    resume();
    return true;
}

void DialogPause::resume()
{
    // A second resume while the dialog fades out does nothing.
    if (m_sound.resumed())
        return;
    m_sound.resume();
    playRoundSound("SOUND_UNPAUSE");
    nookery_shared::setGameMuted(false);
    // Target and callback must be in place before fadeOutAndClose, which copies both into the
    // close step when it is called.
    setTarget(nookery_shared::currentScene());
    callback = &SceneGameBase::onPauseDialogClosed;
    fadeOutAndClose();
    Vantor::callLuaGlobal(luaGlobal("closeAndUnpauseGame"), nookery_shared::currentScene());
}

} // namespace nookery6
