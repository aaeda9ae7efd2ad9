#pragma once
#include "engine/frame/lua/LuaVar.h"
#include "engine/frame/players/SettingsService.h"
#include "platform/registry/RegistryKey.h"

#include <memory>
#include <string>

namespace Vantor {

class LuaState;

// The player's settings in one Lua table, so that scripts read and change
// them directly, mirrored into the registry under
// "Software\Quillmarch\Games\<game id>" as typed texts ("boolean:true",
// "number:0.200000", "string:..."). Keys named in the table's "volatile"
// sub-table are never saved. "shutdowncorrect" tells whether the previous
// run ended normally; after one that did not, the game starts in a window.
class GameSettings : public SettingsService {
public:
    GameSettings(std::shared_ptr<LuaState> lua, const std::string& gameId);
    ~GameSettings() override = default;

    // Writes every saved entry into the user's key; a failure is reported
    // (reportSaveFailure).
    platform::RegistryStatus save() const;

    // table[key] = true; saved only when asked.
    void setDefaultBool(const std::string& key, bool saved);
    void setDefaultNumber(double value, const std::string& key);

    bool isFullscreen() const override;
    void setFullscreen(bool on) override;
    bool customCursors() const override;
    bool wasShutdownCorrect() const override;
    void setShutdownCorrect(bool correct) override;
    float soundVolume() const override;
    void setSoundVolume(float volume);
    float musicVolume() const override;
    void setMusicVolume(float volume);

    // Scripts reach the table as vtx.settings.
    void publish() override;
    const LuaVar& table() const { return m_table; }
    const std::string& registryPath() const { return m_registryPath; }

protected:
    // The machine's values, then the user's (which win).
    void readStored() override;
    void saveSettings() override { save(); }

private:
    platform::RegistryStatus write() const;
    void loadTableFromRegistry(platform::RegistryHive hive);
    bool isVolatile(const LuaVar& key) const;
    bool readBool(const char* key) const;
    float readFloat(const char* key) const;

    LuaVar m_table;
    std::string m_registryPath;
};

} // namespace Vantor
