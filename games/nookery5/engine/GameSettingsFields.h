#pragma once
#include <string>

namespace Vantor {

class PropertyNode;

// The engine's settings as plain fields, which a settings store moves
// through a property node: "fullscreen" and "usehints" are written as
// booleans, the volumes as floats; reading takes all seven keys, a missing
// key leaving its field as it was. A game adds its own fields.
class GameSettingsFields {
public:
    virtual ~GameSettingsFields() = default;

    virtual void writeTo(PropertyNode& node) const;
    virtual void readFrom(const PropertyNode& node);

    bool isFullscreen() const { return m_fullscreen; }
    void setFullscreen(bool on) { m_fullscreen = on; }
    bool useHints() const { return m_useHints; }
    void setUseHints(bool on) { m_useHints = on; }
    float soundVolume() const { return m_soundVolume; }
    void setSoundVolume(float volume) { m_soundVolume = volume; }
    float musicVolume() const { return m_musicVolume; }
    void setMusicVolume(float volume) { m_musicVolume = volume; }
    bool onlineScores() const { return m_onlineScores; }
    bool showMoreGames() const { return m_showMoreGames; }
    const std::string& moreGamesUrl() const { return m_moreGamesUrl; }

protected:
    bool m_fullscreen = true;
    bool m_useHints = true;
    float m_soundVolume = 0.5f;
    float m_musicVolume = 0.5f;
    bool m_onlineScores = true;
    bool m_showMoreGames = true;
    std::string m_moreGamesUrl;
};

// "%f" without its trailing zeros and point: "0.5", "1".
std::string floatSettingText(float value);

} // namespace Vantor
