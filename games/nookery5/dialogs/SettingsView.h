#pragma once
#include "engine/frame/core/RefCountable.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Switch.h"

#include <string>

namespace Vantor {
class GameWindow;
}

namespace nookery5 {

// The settings dialog as the game's settings see it: the settings'
// accessors, answered by the dialog's controls, so that settings are copied
// in and out with copySettings. Full screen reads the switch but is set
// from the window's mode now; "use hints" is kept here; online scores, more
// games and their address stay at their first values. A missing control
// reads as off or 0 and ignores what is set.
class SettingsView {
public:
    struct Controls {
        Vantor::SmartPtr<Vantor::Switch> fullscreen;
        Vantor::SmartPtr<Vantor::Switch> shareTimes;
        Vantor::SmartPtr<Vantor::Slider> fxVolume;
        Vantor::SmartPtr<Vantor::Slider> musicVolume;
    };

    SettingsView(Controls controls, const Vantor::GameWindow* window);

    bool isFullscreen() const;
    void setFullscreen(bool);
    bool useHints() const { return m_useHints; }
    void setUseHints(bool on) { m_useHints = on; }
    float soundVolume() const;
    void setSoundVolume(float volume);
    float musicVolume() const;
    void setMusicVolume(float volume);
    bool isShareOnline() const;
    void setShareOnline(bool share);
    bool onlineScores() const { return m_onlineScores; }
    bool showMoreGames() const { return m_showMoreGames; }
    const std::string& moreGamesUrl() const { return m_moreGamesUrl; }

    const Controls& controls() const { return m_controls; }

private:
    Controls m_controls;
    const Vantor::GameWindow* m_window;
    bool m_useHints = true;
    bool m_onlineScores = true;
    bool m_showMoreGames = true;
    std::string m_moreGamesUrl;
};

} // namespace nookery5
