#pragma once
#include "engine/gui/Slider.h"
#include "engine/gui/Switch.h"
#include "games/nookery6/dialogs/DialogNookery6.h"

#include <cstdint>

namespace nookery6 {

class Nookery6GameSettings;

// The settings: full screen, the effects and music volumes, and sharing
// blitz best times online. The controls start from the stored settings;
// the volumes change as the sliders move, so the player hears them; OK
// stores and saves everything and switches the display mode, Cancel puts
// the volumes back. While the effects knob is held a sample sound plays at
// most every 500 ms, higher the further right the knob is.
class DialogSettings : public DialogNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<DialogSettings> {};

    void readProperties(const Vantor::PropertyNode* node) override;
    // The slider sound, by the system clock.
    void update(int elapsedMs) override;
    // Fades in; hides the sharing switch unless online scores are on and
    // the extras are shown.
    void onShow() override;

    void onFxVolumeChanged();
    void onMusicVolumeChanged();
    void onOk();
    void onCancel();

    // System times (ms) of the last update and of the last slider sound.
    std::uint64_t lastUpdateTime = 0;
    std::uint64_t lastSliderSoundTime = 0;

private:
    // The sound manager's volumes from the stored settings.
    void applyStoredVolumes() const;

    Vantor::SmartPtr<Vantor::Switch> m_fullscreen;
    Vantor::SmartPtr<Vantor::Switch> m_shareTimes;
    Vantor::SmartPtr<Vantor::Slider> m_fxVolume;
    Vantor::SmartPtr<Vantor::Slider> m_musicVolume;
};

} // namespace nookery6
