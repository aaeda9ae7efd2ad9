#pragma once
#include "engine/frame/players/GameSettings.h"

namespace nookery6 {

// The game's settings: the engine's table with the game's volumes and
// "shareonline", whether the player agreed to share blitz best times
// online. Stored values loaded later replace these defaults.
class Nookery6GameSettings : public Vantor::GameSettings {
public:
    static constexpr float kSoundVolume = 1.0f;
    static constexpr float kMusicVolume = 0.2f;

    Nookery6GameSettings(std::shared_ptr<Vantor::LuaState> lua, const std::string& gameId);

    virtual bool isShareOnline() const;
    virtual void setShareOnline(bool share);
    bool getOnlineScores() const;
    // Whether the main menu offers more games ("showmoregames").
    bool getShowMoreGames() const;
    // The address the more-games button opens ("moregamesurl"). Only a Lua
    // string counts: the key's default is a boolean, and the player may
    // write anything into the stored settings.
    std::string getMoreGamesUrl() const;

private:
    bool readFlag(const char* key) const;
};

} // namespace nookery6
