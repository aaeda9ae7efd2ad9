/*
 * Keeps the game's settings and a clean-exit flag as values under one key of the user's registry.
 * Both directions pass through a temporary property node: readStored fills it from the registry
 * and hands it to the settings object, and save lets that object fill it and then turns each
 * property into a registry value. A failed save is reported, whereas a missing key on reading just
 * leaves the fields as they are.
 */
#include "games/nookery5/engine/SettingsManager.h"

#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/players/SaveFailureReport.h"
#include "games/nookery5/engine/RegistryInt.h"
#include "games/nookery5/engine/RegistryString.h"

#include <algorithm>

namespace Vantor {
namespace {

constexpr const char* kNodeName = "GameSettngs";

} // namespace

SettingsManager::SettingsManager(std::unique_ptr<GameSettingsFields> settings, const std::string& gameId,
                                 bool windowExists)
    : m_settings(std::move(settings)), m_hearsWindow(windowExists)
{
    // The path must be set before loading, because reading opens the key it names.
    setPath("Software\\Quillmarch\\" + gameId);
    load();
}

SettingsManager::~SettingsManager() { endRun(); }

void SettingsManager::onMessage(const Message& message)
{
    if (m_hearsWindow)
        SettingsService::onMessage(message);
}

void SettingsManager::setPath(std::string path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    m_keyPath = std::move(path);
}

void SettingsManager::readRegistry(PropertyNode& node) const
{
    platform::RegistryKey key = platform::RegistryKey::open(platform::RegistryHive::CurrentUser, m_keyPath);
    if (!key)
        return;
    for (const platform::RegistryKey::Entry& entry : key.values()) {
        // Oversized names and data are passed over, as are types other than text and number, so
        // one odd value does not stop the rest.
        if (entry.name.size() > kLongestName || entry.value.dataSize() > kLongestData)
            continue;
        if (entry.value.type == platform::RegistryType::String)
            node.add(std::make_shared<PropertyValue>(entry.name, entry.value.text, true));
        else if (entry.value.type == platform::RegistryType::Number)
            node.add(std::make_shared<PropertyValue>(entry.name, static_cast<int>(entry.value.number), true));
    }
}

void SettingsManager::readStored()
{
    PropertyNode node(kNodeName, "Node");
    readRegistry(node);
    m_settings->readFrom(node);
    // The flag is not part of the settings object, so it is read here and added by hand in save.
    if (node.hasProperty("shutdowncorrect"))
        m_cleanExit = propertyToBoolean(node.getPropertyPtr("shutdowncorrect"));
}

void SettingsManager::save()
{
    PropertyNode node(kNodeName, "Node");
    m_settings->writeTo(node);
    node.add(std::make_shared<PropertyValue>("shutdowncorrect", m_cleanExit ? "true" : "false", true));
    // Every value goes into one write of the key (one replacement of the
    // registry file); values whose path leads elsewhere are written alone.
    std::vector<platform::RegistryKey::Entry> values;
    bool saved = true;
    for (const PropertyPtr& property : node.visibleChildren()) {
        const auto* value = dynamic_cast<const PropertyValue*>(property.get());
        if (!value)
            continue;
        const std::string path = m_keyPath + "\\" + value->name();
        std::unique_ptr<RegistryBase> item;
        // Only integers are stored as numbers; the volumes, typed "Float", go in as their text.
        if (value->typeName() == "Integer")
            item = std::make_unique<RegistryInt>(path, propertyToInteger(value));
        else
            item = std::make_unique<RegistryString>(path, value->text());
        // A property name containing a separator, such as "a/b", moves "a" into the key path, so
        // it no longer matches.
        if (item->keyPath() == m_keyPath)
            values.push_back({item->valueName(), item->value()});
        else
            saved = item->write() && saved;
    }
    platform::RegistryKey key = platform::RegistryKey::create(platform::RegistryHive::CurrentUser, m_keyPath);
    // The write stands before the earlier outcome in the condition, so a failure above does not
    // keep these values from being stored.
    saved = key && key.setValues(values) == platform::RegistryStatus::Ok && saved;
    if (!saved)
        reportSaveFailure("the settings");
}

} // namespace Vantor
