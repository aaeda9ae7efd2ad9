#pragma once
#include "engine/frame/core/UTF8String.h"
#include "engine/frame/core/VtVector.h"
#include "engine/frame/players/AbstractPlayer.h"
#include "engine/frame/players/SavedDataFile.h"

#include <cstddef>
#include <memory>
#include <string>

namespace Vantor {

class BasicProperties;
class PropertyNode;

// The player profiles and the current player, kept in the player list file
// of the saved-data folder ("players/players.plrs", scrambled), with an own
// file per player for what the game keeps outside the list. Player names are
// compared and used in file names only in their file-name-safe form.
// Main thread only.
class PlayerManager {
public:
    using PlayerPtr = std::shared_ptr<AbstractPlayer>;

    // savedDataDir is the game's saved-data folder (getSavedDataDir).
    PlayerManager(std::string version, std::string savedDataDir);
    virtual ~PlayerManager() = default;

    // What the manifest command "playermanager" makes: the version is the
    // command's "version", else the text "PLAYERS_VERSION" (when there are
    // texts), else empty. Not loaded yet.
    static std::shared_ptr<PlayerManager> fromCommand(const PropertyNode& command, BasicProperties* texts,
                                                      const std::string& savedDataDir);

    // The game's player type names: the only ones the list file may name.
    void acceptPlayerType(const std::string& typeName) { m_types.accept(typeName); }

    // Completes a save that a killed program left halfway, then reads the
    // list file and the current player's own file. A list of another
    // version is ignored (and replaced by the next save).
    void load();
    // Writes the list file and the current player's own file as one save:
    // after a crash at any moment both are of the same save. True when both
    // are in place; on failure neither was replaced, and the failure is
    // reported (reportSaveFailure).
    bool save();
    void loadPlayer();
    // True when the current player's file is in place (or there is nothing
    // to write); a failure is reported.
    bool savePlayer();
    // Saves and lets go of the current player, then makes the named one
    // current (none when no player has that name) and loads its file.
    void selectPlayer(const UTF8String& name);
    // Removes the player with its own file and save games, then saves.
    // An empty name stands for the current player.
    void deletePlayer(const UTF8String& name);
    // Refuses a name that is already there; otherwise appends the player,
    // makes it current and saves. False when refused.
    bool addPlayer(const PlayerPtr& player);

    bool hasPlayer(const UTF8String& name) const;
    // Position in players(), players().size() when there is none. An empty
    // name stands for the current player's name.
    std::size_t findPlayer(const UTF8String& name) const;

    std::string getListFileName() const;
    // The journal of a save in progress, beside the list.
    std::string journalFileName() const;
    // An empty name stands for the current player's name.
    std::string getPlayerFileName(const UTF8String& name = {}) const;
    std::string getSaveGamesFolder(const UTF8String& name = {}) const;
    // Deletes the player's save-game folder with everything in it.
    bool deleteSaveGames(const UTF8String& name = {});

    virtual void readProperties(const PropertyNode& node);
    virtual void writeProperties(PropertyNode& node) const;

    VtVector<PlayerPtr>& players() { return m_players; }
    const VtVector<PlayerPtr>& players() const { return m_players; }
    const PlayerPtr& currentPlayer() const { return m_currentPlayer; }
    const std::string& version() const { return m_version; }

private:
    // save() without the report of a failure.
    bool writeBoth();
    // The current player's file written beside its place, not yet in it;
    // empty when there is nothing to write. False when it could not be
    // written.
    bool stagePlayer(std::unique_ptr<platform::AtomicFile>& staged);
    // The name itself, or the current player's for an empty one.
    std::string resolveName(const UTF8String& name) const;
    std::string listFolder() const;

    VtVector<PlayerPtr> m_players;
    std::string m_version;
    std::string m_savedDataDir;
    std::string m_listFolder = "players";
    std::string m_saveGamesFolder = "savegames";
    PlayerPtr m_currentPlayer;
    SavedTypeFilter m_types;
};

} // namespace Vantor
