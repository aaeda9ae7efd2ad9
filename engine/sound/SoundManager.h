#pragma once
#include "engine/frame/core/BaseObject.h"
#include "engine/frame/runtime/iMessageListener.h"
#include "engine/frame/runtime/iTask.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace platform {
class SoundKit;
} // namespace platform

namespace Vantor {

class LuaState;
class SoundStream;
class iStreamEndListener;

// Starts the sound kit and runs what the game hears as a whole: the master
// volumes of effects and music, music streams with timed fades, a
// cross-fade from one stream to another (optionally delayed), queued play
// and pause, silence while the window is minimised or inactive, and the Lua
// looping effects vtx.loopSound, vtx.stopLoop and vtx.stopAllLoops. Main
// thread only; the kit's stream-end report is taken over to the main thread
// by update.
class SoundManager : public BaseObject, public iTask, public iMessageListener {
public:
    // Kit stream modes: played once, and looped.
    static constexpr int kStreamOnce = 0x130;
    static constexpr int kStreamLooped = 0x132;
    static constexpr int kMusicFadeMs = 200;

    // Starts sound output on the default device, or uses the kit given
    // (pull mode in tests); without a kit the game runs silently.
    explicit SoundManager(std::shared_ptr<LuaState> lua, std::shared_ptr<platform::SoundKit> kit = nullptr);
    ~SoundManager() override;

    bool isSoundAvailable() const { return m_kit != nullptr; }

    void update(int ms) override;
    // 517 (minimised) and 518 (activated) silence or restore everything.
    void onMessage(const Message& message) override;

    void setSoundVolume(float volume);
    void setMusicVolume(float volume);
    float soundVolume() const { return m_effectsVolume; }
    float musicVolume() const { return m_musicVolume; }
    void applyVolumes();

    // True when the stream is or becomes the current one. With queue, a
    // stream waits for the end of the current one when that is under way.
    // An empty stream restarts the current one.
    bool playStream(const std::shared_ptr<SoundStream>& stream, bool queue, int mode);
    void crossfadeTo(const std::shared_ptr<SoundStream>& stream, int fadeOutMs, float target, int fadeInMs, int delayMs,
                     int mode);
    // The music (the incoming stream during a cross-fade) from one volume to
    // another over fadeMs, or from where it is now; nothing without music.
    void fadeMusic(float from, float to, int fadeMs = kMusicFadeMs);
    void fadeMusicTo(float target, int fadeMs = kMusicFadeMs);
    // True when the music is now paused; a fade pauses it once it ends.
    bool pauseMusic(int fadeMs);
    void stopStreams();
    void setStreamVolume(const std::shared_ptr<SoundStream>& stream, float volume);

    void loopSound(const std::string& name);
    void stopLoop(const std::string& name);
    void stopAllLoops();
    // Silences every sound effect that plays now; music goes on. Nothing
    // without sound.
    void stopAllSounds();

    // Resumed and delayed streams seek to their positions while set.
    void setSeek(bool seek) { m_seek = seek; }
    void setCommandBinding(std::shared_ptr<iStreamEndListener> binding) { m_binding = std::move(binding); }

    const std::shared_ptr<SoundStream>& currentStream() const { return m_current; }
    const std::shared_ptr<SoundStream>& incomingStream() const { return m_incoming; }
    bool isCrossfading() const { return m_crossfading; }
    bool isMusicPaused() const { return m_musicPaused; }
    bool isQueued() const { return m_queued; }
    bool isInactive() const { return m_inactive; }
    // A game's own silence (a pause): like an inactive window, effects and
    // music are silent while it is set; applyVolumes makes a change heard.
    void setMuted(bool muted) { m_muted = muted; }
    bool isMuted() const { return m_muted; }
    bool isSilenced() const { return m_inactive || m_muted; }
    int startDelay() const { return m_startDelay; }
    const std::map<std::string, int>& loops() const { return m_loops; }

private:
    // Stream ends reported on the kit's thread, kept until update.
    struct EndMailbox {
        std::mutex lock;
        int ends = 0;
    };

    bool startStream(const std::shared_ptr<SoundStream>& stream, int mode);
    bool openStream(SoundStream& stream, int mode);
    void closeStream(const std::shared_ptr<SoundStream>& stream);
    void finishCrossfade();
    void advanceFade(SoundStream& stream, int ms);
    void deliverStreamEnds();
    void bindLua(bool bind);

    std::shared_ptr<platform::SoundKit> m_kit;
    std::weak_ptr<LuaState> m_lua;
    bool m_inactive = false;
    bool m_muted = false;
    float m_effectsVolume = 1.0f;
    float m_musicVolume = 1.0f;
    std::shared_ptr<SoundStream> m_current;
    std::shared_ptr<SoundStream> m_incoming;
    bool m_crossfading = false;
    int m_startDelay = 0;
    bool m_fadeToPause = false;
    bool m_musicPaused = false;
    bool m_seek = true;
    bool m_queued = false;
    std::shared_ptr<iStreamEndListener> m_binding;
    std::map<std::string, int> m_loops;
    std::shared_ptr<EndMailbox> m_mailbox = std::make_shared<EndMailbox>();
};

} // namespace Vantor
