// The canvas's sounds: the manifest's clips by index, and their fades.
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/sprite/GameCanvas3.h"
#include "oldengine/window/AudioClip.h"
#include "platform/system/DebugLog.h"

namespace sprite {

// An index out of range is logged and gives null, which the clip operations below accept, so
// playSound(-1) leaves a log line and no sound.
window::AudioClip* GameCanvas3::soundAt(int32_t index)
{
    if (index < 0 || index >= sounds.length()) {
        platform::debugLog("GameCanvas3: no sound " + std::to_string(index));
        return nullptr;
    }
    return static_cast<window::AudioClip*>(sounds[index]);
}

// Switching off stops the clips at once. Switching on only allows new starts; a loop that was
// stopped does not come back by itself.
void GameCanvas3::setSoundOn(bool on)
{
    soundOn = on;
    if (!on)
        for (int32_t i = 0; i < sounds.length(); ++i)
            stopClip(static_cast<window::AudioClip*>(sounds[i]));
}

// While sound is off the request is dropped, not kept for later.
void GameCanvas3::playClip(window::AudioClip* clip)
{
    if (clip && soundOn)
        clip->play();
}

void GameCanvas3::loopClip(window::AudioClip* clip)
{
    if (clip && soundOn)
        clip->loop();
}

// Does not ask soundOn: setSoundOn has already cleared it when it calls this.
void GameCanvas3::stopClip(window::AudioClip* clip)
{
    if (clip)
        clip->stop();
}

void GameCanvas3::bendClip(window::AudioClip* clip, float pitch, int32_t frames)
{
    if (!clip)
        return;
    clip->bendPitchTo(pitch, frames);
    // The search and the adding share one hold of the monitor; otherwise two threads could both
    // miss the clip and enter it twice. A clip bent and then faded keeps a single entry.
    lang::ObjectLock hold(&fadingClips, true);
    if (fadingClips.indexOf(clip) < 0)
        fadingClips.addElement(clip);
}

void GameCanvas3::fadeClip(window::AudioClip* clip, int32_t volume, int32_t frames, int32_t pauseAtEnd)
{
    if (!clip)
        return;
    // Only 1 asks for the pause at the end; 0, 2 or -1 do not.
    clip->fadeTo(volume, frames, pauseAtEnd == 1);
    lang::ObjectLock hold(&fadingClips, true);
    if (fadingClips.indexOf(clip) < 0)
        fadingClips.addElement(clip);
}

void GameCanvas3::playSound(int32_t index) { playClip(soundAt(index)); }
void GameCanvas3::loopSound(int32_t index) { loopClip(soundAt(index)); }
void GameCanvas3::stopSound(int32_t index) { stopClip(soundAt(index)); }
void GameCanvas3::bendSound(int32_t index, float pitch, int32_t frames) { bendClip(soundAt(index), pitch, frames); }
void GameCanvas3::fadeSound(int32_t index, int32_t volume, int32_t frames, int32_t pauseAtEnd)
{
    fadeClip(soundAt(index), volume, frames, pauseAtEnd);
}

} // namespace sprite
