/*
 * Carries a clean-exit flag from one run to the next through the store that a subclass provides,
 * and saves full-screen changes as they are announced.
 */
#include "engine/frame/players/SettingsService.h"

#include "engine/frame/runtime/Message.h"

namespace Vantor {

void SettingsService::load()
{
    readStored();
    if (wasShutdownCorrect()) {
        setShutdownCorrect(false);
        saveSettings();
    } else {
        // Nothing is saved here, as the stored flag is already cleared.
        setFullscreen(false);
    }
}

void SettingsService::endRun()
{
    setShutdownCorrect(true);
    saveSettings();
}

void SettingsService::onMessage(const Message& message)
{
    if (message.type() != kMsgFullScreenChanged)
        return;
    if (auto fullscreen = Message::boolData(message)) {
        setFullscreen(fullscreen->value);
        saveSettings();
    }
}

} // namespace Vantor
