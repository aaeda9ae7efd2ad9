#pragma once

namespace Vantor {
class SoundManager;
}

namespace nookery_shared {

// The sound rule of a paused round, one for both games: the music fades out
// as the pause shows, all sound is muted a moment after the pause has faded
// in, unless the round was resumed first, and a resume brings music and
// effects back. A mute that came after the resume would leave the game
// silent for good.
class PauseSound {
public:
    // The pause is showing: the current music fades out.
    void pauseShown();
    // The delayed mute; nothing once the pause has resumed.
    void muteUnlessResumed();
    // The pause ends: music back to full volume and playing; the caller
    // plays its resume sound and then unmutes (setGameMuted (false)).
    void resume();

    bool resumed() const { return m_resumed; }

private:
    bool m_resumed = false;
};

// The running game's sound manager; null without one.
Vantor::SoundManager* roundSoundManager();
// Fades the current music back to full volume and plays it on (the looped
// stream mode); nothing without sound or music.
void resumeMusic();
// Sets or clears the sound manager's muted flag and applies the volumes.
void setGameMuted(bool muted);

} // namespace nookery_shared
