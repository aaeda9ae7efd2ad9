#include "games/nookery5/dialogs/DialogPause.h"

#include "engine/app/Application.h"
#include "engine/frame/resources/SoundStream.h"
#include "engine/scene/ModifierDelay.h"
#include "engine/scene/ModifierGuiMethod.h"
#include "engine/sound/SoundManager.h"
#include "games/nookery5/rounds/SceneGameBase.h"
#include "games/nookery5/screens/ScreenServices.h"
#include "games/nookery_shared/DialogSupport.h"
#include "games/nookery_shared/StreamMode.h"

namespace nookery5 {

namespace {

using nookery_shared::kLoopedStream;

// The music playing now: the incoming stream during a cross-fade.
bool hasMusic(const Vantor::SoundManager& sound) { return sound.isSoundAvailable() && sound.currentStream(); }

} // namespace

void DialogPause::onShow()
{
    DialogNookery5::onShow();
    fadeIn();
    if (const std::shared_ptr<Vantor::SoundManager> sound = soundManager(); sound && hasMusic(*sound))
        sound->fadeMusic(sound->currentStream()->fadeVolume, 0.0f);
    appendStep(std::make_shared<Vantor::ModifierDelay>(kMuteDelay));
    appendStep(Vantor::ModifierGuiMethod::create(this, &DialogPause::mute));
}

void DialogPause::mute(Vantor::ToStringable* dialog, Vantor::ToStringable*)
{
    auto* self = dynamic_cast<DialogPause*>(dialog);
    // A pause that has begun to close has already brought the sound back.
    if (!self || self->isClosing())
        return;
    if (const std::shared_ptr<Vantor::SoundManager> sound = soundManager()) {
        sound->setMuted(true);
        sound->applyVolumes();
    }
}

bool DialogPause::onLeftUp(const Vantor::MouseMessageData&)
{
    if (isClosing())
        return true;
    if (const std::shared_ptr<Vantor::SoundManager> sound = soundManager()) {
        if (hasMusic(*sound)) {
            sound->fadeMusic(sound->currentStream()->fadeVolume, 1.0f);
            // Ends a running cross-fade and plays the current stream on from
            // where it was.
            sound->playStream(nullptr, false, kLoopedStream);
        }
        sound->setMuted(false);
        sound->applyVolumes();
    }
    setOnClosed(nookery_shared::currentScene(), &SceneGameBase::resumeRoundCallback);
    close();
    return true;
}

} // namespace nookery5
