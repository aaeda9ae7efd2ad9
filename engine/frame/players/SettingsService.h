#pragma once
#include "engine/frame/runtime/iMessageListener.h"

namespace Vantor {

// The settings the engine itself reads (full screen, the volumes, the
// custom cursors) and the check of the previous run's end, whatever store a
// game keeps its settings in. The check is the same for every store: a run
// that ended cleanly leaves "shut down correctly" set; loading clears it and
// saves at once, so a run that dies keeps it cleared, and the next run then
// starts in a window. Main thread only.
class SettingsService : public iMessageListener {
public:
    ~SettingsService() override = default;

    // The stored settings, then the shut-down check.
    void load();
    // The end of a clean run: the flag set and saved.
    void endRun();
    // Full-screen mode set (message 514): stored and saved.
    void onMessage(const Message& message) override;

    virtual bool isFullscreen() const = 0;
    virtual void setFullscreen(bool on) = 0;
    virtual float soundVolume() const = 0;
    virtual float musicVolume() const = 0;
    virtual bool customCursors() const { return true; }
    virtual bool wasShutdownCorrect() const = 0;
    virtual void setShutdownCorrect(bool correct) = 0;
    // Makes the settings reachable from scripts, for stores that have them there.
    virtual void publish() {}

protected:
    virtual void readStored() = 0;
    virtual void saveSettings() = 0;
};

} // namespace Vantor
