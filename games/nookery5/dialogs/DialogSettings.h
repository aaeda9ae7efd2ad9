#pragma once
#include "games/nookery5/dialogs/DialogNookery5.h"
#include "games/nookery5/dialogs/SettingsView.h"

#include <cstdint>
#include <memory>

namespace nookery5 {

class Nookery5GameSettings;

// The settings: full screen, the effects and music volumes and sharing
// blitz best times online. The controls start from the game's settings
// through the settings view; the volumes are heard at once as the sliders
// move; OK copies the view into the settings, saves them and sets the
// window's mode, then, like Cancel, puts the sound manager's volumes to the
// settings' and closes. While the effects knob is held a sample sound
// plays at most every 500 ms.
class DialogSettings : public DialogNookery5 {
public:
    class _Factory : public Vantor::NodeFactory<DialogSettings> {};

    void readProperties(const Vantor::PropertyNode* node) override;
    // The slider tick, by the system clock.
    void update(int elapsedMs) override;
    // The darkening, then the fade in.
    void onShow() override;

    void onSoundVolumeChanged();
    void onMusicVolumeChanged();
    void onOk();
    void onCancel();

    const SettingsView* view() const { return m_view.get(); }
    // System time (ms) of the last tick sound.
    std::uint64_t lastTickTime = 0;

private:
    std::unique_ptr<SettingsView> m_view;
};

// The running game's settings; null without them.
Nookery5GameSettings* gameSettings();

} // namespace nookery5
