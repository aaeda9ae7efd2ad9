/*
 * Keeps settings in one Lua table that native accessors and scripts share, and copies it from and
 * to the registry as typed text. The constructor fills in defaults, readStored lays stored values
 * over them, and publish hands the same table to scripts. Setters change the table alone; nothing
 * reaches the registry until save, which writes to the user's key and skips entries marked in the
 * "volatile" sub-table.
 */
#include "engine/frame/players/GameSettings.h"

#include "engine/frame/core/TextUtils.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/players/SaveFailureReport.h"

namespace Vantor {
namespace {

using platform::RegistryHive;
using platform::RegistryKey;
using platform::RegistryStatus;
using platform::RegistryValue;

constexpr const char* kVolatile = "volatile";
// Longest value name and text the settings store reads (the sizes of the
// buffers the stored settings were always read with, less the zero).
constexpr std::size_t kLongestText = 260;

// The typed text a setting is stored as; empty for values that are not saved.
std::string typedText(const LuaVar& value)
{
    // The prefix lets loading restore the Lua type: 0.2 becomes "number:0.200000". An empty string
    // still gives "string:", so it is saved, while tables, functions and nil give no text and are
    // left out.
    switch (value.type()) {
    case LUA_TBOOLEAN: return std::string("boolean:") + (value.toBool() ? "true" : "false");
    case LUA_TNUMBER: return "number:" + doubleToString(value.toNumber(), 6);
    case LUA_TSTRING: return "string:" + value.toStdString();
    default: return {};
    }
}

} // namespace

GameSettings::GameSettings(std::shared_ptr<LuaState> lua, const std::string& gameId)
    : m_table(std::move(lua)), m_registryPath("Software\\Quillmarch\\Games\\" + gameId)
{
    m_table.createTable();
    LuaTableRef volatileKeys = m_table.getField(kVolatile);
    // The sub-table has to exist before the first default is set, since both setDefault methods
    // write a mark into it.
    volatileKeys.createTable();
    volatileKeys.getField(kVolatile).set(true);
    setDefaultBool("fullscreen", true);
    setDefaultBool("usehints", true);
    setDefaultBool("customcursors", true);
    setDefaultNumber(1.0, "soundvolume");
    setDefaultNumber(1.0, "musicvolume");
    setDefaultBool("onlinescores", true);
    setDefaultBool("showmoregames", false);
    setDefaultBool("moregamesurl", false);
    setDefaultBool("shutdowncorrect", true);
}

void GameSettings::publish()
{
    if (!m_table.state())
        return;
    m_table.state()->vtxTable().getField("settings").set(m_table);
}

void GameSettings::setDefaultBool(const std::string& key, bool saved)
{
    // The value is true whatever the second argument says; that one decides the mark. For
    // "showmoregames", passed false, both the setting and its volatile mark become true.
    m_table.getField(key).set(true);
    m_table.getField(kVolatile).getField(key).set(!saved);
}

void GameSettings::setDefaultNumber(double value, const std::string& key)
{
    m_table.getField(key).set(value);
    m_table.getField(kVolatile).getField(key).set(false);
}

bool GameSettings::readBool(const char* key) const { return m_table.field(key).toBool(); }

float GameSettings::readFloat(const char* key) const { return m_table.field(key).toFloat(); }

bool GameSettings::isFullscreen() const { return readBool("fullscreen"); }
void GameSettings::setFullscreen(bool on) { m_table.getField("fullscreen").set(on); }
bool GameSettings::customCursors() const { return readBool("customcursors"); }
bool GameSettings::wasShutdownCorrect() const { return readBool("shutdowncorrect"); }
void GameSettings::setShutdownCorrect(bool correct) { m_table.getField("shutdowncorrect").set(correct); }
float GameSettings::soundVolume() const { return readFloat("soundvolume"); }
void GameSettings::setSoundVolume(float volume) { m_table.getField("soundvolume").set(volume); }
float GameSettings::musicVolume() const { return readFloat("musicvolume"); }
void GameSettings::setMusicVolume(float volume) { m_table.getField("musicvolume").set(volume); }

void GameSettings::readStored()
{
    // Order decides precedence: the user's values are read last and overwrite the machine's under
    // the same name.
    loadTableFromRegistry(RegistryHive::LocalMachine);
    loadTableFromRegistry(RegistryHive::CurrentUser);
}

void GameSettings::loadTableFromRegistry(RegistryHive hive)
{
    RegistryKey key = RegistryKey::open(hive, m_registryPath);
    // Without a stored key the table keeps what it already holds.
    if (!key)
        return;
    for (const RegistryKey::Entry& entry : key.values()) {
        // The limit covers the type prefix too, so a "string:" entry can carry at most 253 bytes
        // of text.
        const std::string& data = entry.value.text;
        if (entry.value.type != platform::RegistryType::String || data.empty() || entry.name.size() > kLongestText
            || data.size() > kLongestText)
            continue;
        // Splitting at the first colon keeps later ones in the value: "string:a:b" gives type
        // "string:" and text "a:b".
        std::size_t colon = data.find(':');
        if (colon == std::string::npos)
            continue;
        std::string type = data.substr(0, colon + 1);
        std::string text = data.substr(colon + 1);
        LuaTableRef setting = m_table.getField(entry.name);
        if (type == "boolean:")
            setting.set(text != "false");
        else if (type == "number:")
            setting.set(stringToDouble(text));
        else if (type == "string:")
            setting.set(text);
    }
}

bool GameSettings::isVolatile(const LuaVar& key) const
{
    // Scripts can reach this sub-table and replace it; if it is no longer a table, no key counts
    // as volatile.
    LuaVar volatileKeys = m_table.field(kVolatile).get();
    if (!volatileKeys.isTable())
        return false;
    LuaVar marked = volatileKeys.field(key).get();
    // Only a boolean true holds a key back, so a key without a mark, such as one added by a
    // script, is saved.
    return marked.isBoolean() && marked.toBool();
}

RegistryStatus GameSettings::save() const
{
    const RegistryStatus status = write();
    if (status != RegistryStatus::Ok)
        reportSaveFailure("the settings");
    return status;
}

RegistryStatus GameSettings::write() const
{
    RegistryKey key = RegistryKey::create(RegistryHive::CurrentUser, m_registryPath);
    if (!key)
        return key.status();
    // One write for the whole table, so that settings saved by two runs
    // never mix.
    std::vector<RegistryKey::Entry> values;
    for (const auto& entry : m_table) {
        if (!entry.key().isString() && !entry.key().isNumber())
            continue;
        if (isVolatile(entry.key()))
            continue;
        std::string text = typedText(entry.value());
        if (!text.empty())
            values.push_back({entry.key().toStdString(), RegistryValue::string(text)});
    }
    return key.setValues(values);
}

} // namespace Vantor
