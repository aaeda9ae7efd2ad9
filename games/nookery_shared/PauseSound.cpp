/*
 * Fades, mutes and restores the sound around a paused round. The owner calls pauseShown, later
 * muteUnlessResumed, and resume at the end; the m_resumed flag lets a late mute recognise that the
 * pause is already over.
 */
#include "games/nookery_shared/PauseSound.h"

#include "engine/app/Application.h"
#include "engine/frame/resources/SoundStream.h"
#include "engine/sound/SoundManager.h"
#include "games/nookery_shared/StreamMode.h"

namespace nookery_shared {

namespace {

// The music playing now (the incoming stream during a cross-fade).
Vantor::SoundStream* currentMusic(Vantor::SoundManager& sound)
{
    return sound.isSoundAvailable() ? sound.currentStream().get() : nullptr;
}

} // namespace

Vantor::SoundManager* roundSoundManager()
{
    auto* application = dynamic_cast<Vantor::Application*>(Vantor::gApplication.get());
    return application ? application->soundManager().get() : nullptr;
}

void resumeMusic()
{
    Vantor::SoundManager* sound = roundSoundManager();
    Vantor::SoundStream* music = sound ? currentMusic(*sound) : nullptr;
    if (!music)
        return;
    // Starts from the present volume, so a resume in the middle of the fade-out, say at 0.4,
    // climbs from there without a jump.
    sound->fadeMusic(music->fadeVolume, 1.0f);
    sound->playStream(nullptr, false, kLoopedStream);
}

void setGameMuted(bool muted)
{
    if (Vantor::SoundManager* sound = roundSoundManager()) {
        sound->setMuted(muted);
        sound->applyVolumes();
    }
}

void PauseSound::pauseShown()
{
    // Cleared for each pause; otherwise a second pause on the same object would never be muted.
    m_resumed = false;
    Vantor::SoundManager* sound = roundSoundManager();
    if (Vantor::SoundStream* music = sound ? currentMusic(*sound) : nullptr)
        sound->fadeMusic(music->fadeVolume, 0.0f);
}

void PauseSound::muteUnlessResumed()
{
    if (!m_resumed)
        setGameMuted(true);
}

void PauseSound::resume()
{
    // Only the music is restored here. The muted flag stays set until the caller clears it with
    // setGameMuted.
    m_resumed = true;
    resumeMusic();
}

} // namespace nookery_shared
