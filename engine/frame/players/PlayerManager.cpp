#include "engine/frame/players/PlayerManager.h"

#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/data/PropertyVector.h"
#include "engine/frame/files/FilePaths.h"
#include "engine/frame/files/FileSystem.h"

#include <cstdio>

namespace Vantor {

PlayerManager::PlayerManager(std::string version, std::string savedDataDir)
    : m_version(std::move(version)), m_savedDataDir(std::move(savedDataDir))
{
}

std::shared_ptr<PlayerManager> PlayerManager::fromCommand(const PropertyNode& command, BasicProperties* texts,
                                                          const std::string& savedDataDir)
{
    std::string version = command.getText("version");
    if (version.empty() && texts && texts->hasString("PLAYERS_VERSION"))
        version = texts->getString("PLAYERS_VERSION");
    return std::make_shared<PlayerManager>(version, savedDataDir);
}

std::string PlayerManager::listFolder() const { return m_savedDataDir + "/" + m_listFolder; }

std::string PlayerManager::getListFileName() const { return listFolder() + "/players.plrs"; }

std::string PlayerManager::resolveName(const UTF8String& name) const
{
    if (!name.empty())
        return name.str();
    return m_currentPlayer ? m_currentPlayer->name().str() : std::string();
}

std::string PlayerManager::getPlayerFileName(const UTF8String& name) const
{
    return listFolder() + "/" + makeFileNameSafe(resolveName(name)) + ".plr";
}

std::string PlayerManager::getSaveGamesFolder(const UTF8String& name) const
{
    return m_savedDataDir + "/" + m_saveGamesFolder + "/" + makeFileNameSafe(resolveName(name));
}

bool PlayerManager::deleteSaveGames(const UTF8String& name)
{
    // Without a name the path would be the folder of every player's games.
    if (resolveName(name).empty())
        return false;
    return deleteFolder(getSaveGamesFolder(name));
}

std::size_t PlayerManager::findPlayer(const UTF8String& name) const
{
    std::string wanted = resolveName(name);
    if (wanted.empty())
        return m_players.size();
    std::string safe = makeFileNameSafe(wanted);
    for (std::size_t i = 0; i < m_players.size(); ++i)
        if (makeFileNameSafe(m_players[i]->name().str()) == safe)
            return i;
    return m_players.size();
}

bool PlayerManager::hasPlayer(const UTF8String& name) const
{
    std::string safe = makeFileNameSafe(name.str());
    for (const PlayerPtr& player : m_players)
        if (makeFileNameSafe(player->name().str()) == safe)
            return true;
    return false;
}

void PlayerManager::load()
{
    PropertyStorePtr store = SavedDataFile(getListFileName()).load("players");
    if (!store)
        return;
    PropertyNodePtr node = store->getNode("players");
    if (node->getText("version") == m_version)
        readProperties(*node);
    if (!m_players.empty())
        loadPlayer();
}

void PlayerManager::readProperties(const PropertyNode& node)
{
    if (PropertyVectorPtr names = node.getVector("playernames"))
        for (const PropertyPtr& element : names->elements())
            if (auto player = std::dynamic_pointer_cast<AbstractPlayer>(m_types.create(element)))
                m_players.push_back(player);
    if (m_players.empty() || !node.hasProperty("currentplayer"))
        return;
    std::size_t found = findPlayer(node.getText("currentplayer"));
    m_currentPlayer = found < m_players.size() ? m_players[found] : nullptr;
}

void PlayerManager::writeProperties(PropertyNode& node) const
{
    node.addValue(std::make_unique<PropertyValue>("version", m_version, true));
    if (m_currentPlayer)
        node.addValue(std::make_unique<PropertyValue>("currentplayer", m_currentPlayer->name().str(), true));
    PropertyVectorPtr names = node.addVector("playernames");
    for (const PlayerPtr& player : m_players)
        player->writeProperties(*names->addNode("", ""));
}

void PlayerManager::save()
{
    SavedDataFile file(getListFileName());
    PropertyStorePtr store = file.newStore();
    writeProperties(*store->addNode("players", "Players"));
    createDirectories(listFolder());
    // Both files are written out before either replaces its old self, and
    // the two replacements follow each other at once: a program killed
    // while saving leaves a list and a profile of one save.
    std::unique_ptr<platform::AtomicFile> profile = m_players.empty() ? nullptr : stagePlayer();
    std::unique_ptr<platform::AtomicFile> list = store->stageSave();
    if (profile)
        profile->commit();
    if (list)
        list->commit();
}

void PlayerManager::loadPlayer()
{
    if (!m_currentPlayer)
        return;
    PropertyStorePtr store = SavedDataFile(getPlayerFileName()).load();
    if (!store || store->getText("version") != m_version)
        return;
    if (PropertyNodePtr data = store->getNode("player"))
        m_currentPlayer->readFileData(*data);
}

void PlayerManager::savePlayer()
{
    if (std::unique_ptr<platform::AtomicFile> profile = stagePlayer())
        profile->commit();
}

std::unique_ptr<platform::AtomicFile> PlayerManager::stagePlayer()
{
    if (!m_currentPlayer)
        return nullptr;
    auto data = std::make_shared<PropertyNode>("player", "AbstractPlayer");
    m_currentPlayer->writeFileData(*data);
    if (data->order().empty())
        return nullptr;
    SavedDataFile file(getPlayerFileName());
    PropertyStorePtr store = file.newStore();
    // Typed, so that it is an element of its own: the attributes of the
    // file's outer element are not read back.
    store->addValue(std::make_unique<PropertyValue>("version", m_version));
    store->add(data);
    createDirectories(listFolder());
    return store->stageSave();
}

void PlayerManager::selectPlayer(const UTF8String& name)
{
    std::size_t found = findPlayer(name);
    if (m_currentPlayer) {
        savePlayer();
        m_currentPlayer->onDeselected();
    }
    m_currentPlayer = found < m_players.size() ? m_players[found] : nullptr;
    loadPlayer();
}

void PlayerManager::deletePlayer(const UTF8String& name)
{
    std::string target = resolveName(name);
    if (target.empty())
        return;
    if (m_currentPlayer && makeFileNameSafe(m_currentPlayer->name().str()) == makeFileNameSafe(target)) {
        m_currentPlayer->onDeselected();
        m_currentPlayer = nullptr;
    }
    deleteSaveGames(target);
    std::remove(SavedDataFile(getPlayerFileName(target)).storedName().c_str());
    std::size_t found = findPlayer(target);
    if (found < m_players.size())
        m_players.erase(found);
    save();
}

bool PlayerManager::addPlayer(const PlayerPtr& player)
{
    if (!player || player->name().empty() || hasPlayer(player->name()))
        return false;
    m_players.push_back(player);
    selectPlayer(player->name());
    save();
    return true;
}

} // namespace Vantor
