/*
 * Keeps a list of players and one current player in memory, and moves them between memory and
 * disk. load() finishes an interrupted save, fills the list and then reads the current player's
 * own file; save() stages both files and commits them through a journal. Selecting, adding and
 * deleting all search with findPlayer(), which compares names in the form used for file names, so
 * two names that would share a file count as the same player.
 */
#include "engine/frame/players/PlayerManager.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/data/PropertyVector.h"
#include "engine/frame/files/FilePaths.h"
#include "engine/frame/files/FileSystem.h"
#include "engine/frame/players/SaveFailureReport.h"
#include "platform/system/CommitJournal.h"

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

std::string PlayerManager::journalFileName() const { return normalizePath(listFolder() + "/players.journal"); }

// Empty when no name is given and no player is current; the methods that search or delete test for
// this before they go on.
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

// Scans in list order and returns the first match. With three players a result of 3 means "none",
// so callers compare it with the size before they use it as an index.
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

// Unlike in findPlayer(), an empty name is compared as it stands and not replaced by the current
// player's.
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
    // A save that a killed program left halfway is completed first, so
    // that the list and the profile read below are of one save.
    platform::CommitJournal(journalFileName()).finish();
    bool read = false;
    if (PropertyNodePtr node = SavedDataFile(getListFileName()).loadVersioned("players", m_version, &read))
        readProperties(*node);
    // A list of another version sets read but yields no node, so the players are still empty here
    // and no profile is read.
    if (read && !m_players.empty())
        loadPlayer();
}

void PlayerManager::readProperties(const PropertyNode& node)
{
    if (PropertyVectorPtr names = node.getVector("playernames"))
        for (const PropertyPtr& element : names->elements()) {
            auto player = std::dynamic_pointer_cast<AbstractPlayer>(m_types.create(element));
            // Null covers a type that was not accepted, an object that could not be made and one
            // that is not a player; the rest of the list is still read.
            if (!player)
                continue;
            // An empty name stands for the current player in every lookup:
            // a nameless profile could never be selected, and deleting it
            // would delete the current player and its games.
            if (player->name().empty()) {
                log("The player list holds a player without a name; skipped.\n");
                continue;
            }
            m_players.push_back(player);
        }
    if (m_players.empty() || !node.hasProperty("currentplayer"))
        return;
    // Looked up only now because findPlayer() searches the list filled above. A name that matches
    // no entry leaves no current player.
    std::size_t found = findPlayer(node.getText("currentplayer"));
    m_currentPlayer = found < m_players.size() ? m_players[found] : nullptr;
}

void PlayerManager::writeProperties(PropertyNode& node) const
{
    // Written on the "players" node itself, which is where loadVersioned() looks for the version
    // when load() reads the list back.
    node.addValue(std::make_unique<PropertyValue>("version", m_version, true));
    if (m_currentPlayer)
        node.addValue(std::make_unique<PropertyValue>("currentplayer", m_currentPlayer->name().str(), true));
    PropertyVectorPtr names = node.addVector("playernames");
    for (const PlayerPtr& player : m_players)
        player->writeProperties(*names->addNode("", ""));
}

bool PlayerManager::save()
{
    if (writeBoth())
        return true;
    reportSaveFailure("the players");
    return false;
}

bool PlayerManager::writeBoth()
{
    SavedDataFile file(getListFileName());
    PropertyStorePtr store = file.newStore();
    writeProperties(*store->addNode("players", "Players"));
    if (!createDirectories(listFolder()))
        return false;
    // The list and the current player's file are one save: both are
    // written out first, and then replaced together, so that a program
    // killed at any moment leaves both of one save. When either cannot be
    // written, neither is replaced.
    std::unique_ptr<platform::AtomicFile> profile;
    // Success with an empty profile means there is nothing to write for the current player; the
    // list is then committed alone.
    if (!m_players.empty() && !stagePlayer(profile))
        return false;
    std::unique_ptr<platform::AtomicFile> list = store->stageSave();
    if (!list)
        return false;
    // Plain pointers for the journal only; list and profile keep ownership and outlive the commit.
    std::vector<platform::AtomicFile*> files{list.get()};
    if (profile)
        files.push_back(profile.get());
    return platform::CommitJournal(journalFileName()).commit(files);
}

void PlayerManager::loadPlayer()
{
    if (!m_currentPlayer)
        return;
    // No root name is given, so the version is checked on the store itself, where stagePlayer()
    // puts it beside the "player" node. A missing file or another version leaves the player as the
    // list made it.
    PropertyNodePtr store = SavedDataFile(getPlayerFileName()).loadVersioned({}, m_version);
    if (!store)
        return;
    if (PropertyNodePtr data = store->getNode("player"))
        m_currentPlayer->readFileData(*data);
}

bool PlayerManager::savePlayer()
{
    std::unique_ptr<platform::AtomicFile> profile;
    // A single file needs no journal, so it is committed directly. An empty profile after a
    // successful staging counts as saved.
    if (stagePlayer(profile) && (!profile || profile->commit()))
        return true;
    reportSaveFailure("the player's profile");
    return false;
}

// There are three outcomes: true with a staged file to commit, true with none when there is no
// current player or it has no data, and false when the folder or the file could not be written.
// Committing is left to the caller, which lets writeBoth() replace two files together.
bool PlayerManager::stagePlayer(std::unique_ptr<platform::AtomicFile>& staged)
{
    staged.reset();
    if (!m_currentPlayer)
        return true;
    auto data = std::make_shared<PropertyNode>("player", "AbstractPlayer");
    m_currentPlayer->writeFileData(*data);
    if (data->order().empty())
        return true;
    SavedDataFile file(getPlayerFileName());
    PropertyStorePtr store = file.newStore();
    // Typed, so that it is an element of its own: the attributes of the
    // file's outer element are not read back.
    store->addValue(std::make_unique<PropertyValue>("version", m_version));
    store->add(data);
    if (!createDirectories(listFolder()))
        return false;
    staged = store->stageSave();
    return staged != nullptr;
}

void PlayerManager::selectPlayer(const UTF8String& name)
{
    // Searched before the current player changes, because an empty name is resolved through it.
    std::size_t found = findPlayer(name);
    if (m_currentPlayer) {
        // Saved before onDeselected(), so the file holds the state from before that call. A
        // failure is reported by savePlayer() and does not stop the switch. Only the profile is
        // written here; the list on disk learns of the new current player at the next save().
        savePlayer();
        m_currentPlayer->onDeselected();
    }
    m_currentPlayer = found < m_players.size() ? m_players[found] : nullptr;
    loadPlayer();
}

void PlayerManager::deletePlayer(const UTF8String& name)
{
    // Copied first: once the current player is cleared below, an empty name could no longer be
    // resolved.
    std::string target = resolveName(name);
    if (target.empty())
        return;
    if (m_currentPlayer && makeFileNameSafe(m_currentPlayer->name().str()) == makeFileNameSafe(target)) {
        // Not saved first, unlike in selectPlayer(), since its file is removed below. No other
        // player takes its place, so save() then writes a list without a current player.
        m_currentPlayer->onDeselected();
        m_currentPlayer = nullptr;
    }
    deleteSaveGames(target);
    // The file on disk carries the stored name, not the plain path. The result is not used, so a
    // player without a file of its own is deleted just the same.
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
    // Must come before selectPlayer(), which finds the player by name in this list and would
    // otherwise select none. The player selected before is saved and deselected on the way.
    m_players.push_back(player);
    selectPlayer(player->name());
    // The result is not passed on: true means the player was added, and a failed write is reported
    // by save() itself.
    save();
    return true;
}

} // namespace Vantor
