#pragma once
#include "games/nookery5/engine/GameSettingsFields.h"

namespace nookery5 {

// The settings' copy: full screen, use hints and both volumes through the
// receiver's setters, then share online. Works between the settings and
// anything with their accessors (the settings dialog's view of its controls).
template <class From, class To>
void copySettings(const From& from, To& to)
{
    to.setFullscreen(from.isFullscreen());
    to.setUseHints(from.useHints());
    to.setSoundVolume(from.soundVolume());
    to.setMusicVolume(from.musicVolume());
    to.setShareOnline(from.isShareOnline());
}

// The game's settings: the engine's with "shareonline", whether the player
// agreed to share blitz best times online (off until asked).
class Nookery5GameSettings : public Vantor::GameSettingsFields {
public:
    void writeTo(Vantor::PropertyNode& node) const override;
    void readFrom(const Vantor::PropertyNode& node) override;

    bool isShareOnline() const { return m_shareOnline; }
    void setShareOnline(bool share) { m_shareOnline = share; }
    // The four engine settings through the receiver's setters, then share online.
    void copyTo(Nookery5GameSettings& other) const { copySettings(*this, other); }

private:
    bool m_shareOnline = false;
};

} // namespace nookery5
