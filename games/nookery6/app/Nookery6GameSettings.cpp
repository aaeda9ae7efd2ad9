/*
 * Seeds the engine's settings table with the game's defaults and reads the game's keys back out of
 * it. Nothing is cached here: each getter fetches the Lua table through table() again. When that
 * is not a table, flags read false, the address reads empty and setShareOnline does nothing.
 */
#include "games/nookery6/app/Nookery6GameSettings.h"

#include "engine/frame/lua/LuaTableRef.h"

namespace nookery6 {

namespace {
constexpr const char* kShareOnline = "shareonline";
}

Nookery6GameSettings::Nookery6GameSettings(std::shared_ptr<Vantor::LuaState> lua, const std::string& gameId)
    : GameSettings(std::move(lua), gameId)
{
    // A virtual call, but during construction it runs this class's version even when a derived
    // object is being built.
    setShareOnline(false);
    setSoundVolume(kSoundVolume);
    setMusicVolume(kMusicVolume);
}

bool Nookery6GameSettings::readFlag(const char* key) const
{
    Vantor::LuaVar settings = table();
    return settings.isTable() && settings.getField(key).toBool();
}

bool Nookery6GameSettings::isShareOnline() const { return readFlag(kShareOnline); }

void Nookery6GameSettings::setShareOnline(bool share)
{
    Vantor::LuaVar settings = table();
    if (settings.isTable())
        settings.getField(kShareOnline).setBool(share);
}

bool Nookery6GameSettings::getOnlineScores() const { return readFlag("onlinescores"); }

bool Nookery6GameSettings::getShowMoreGames() const { return readFlag("showmoregames"); }

std::string Nookery6GameSettings::getMoreGamesUrl() const
{
    Vantor::LuaVar settings = table();
    if (!settings.isTable())
        return {};
    Vantor::LuaVar url = settings.getField("moregamesurl").get();
    return url.isString() ? url.toStdString() : std::string();
}

} // namespace nookery6
