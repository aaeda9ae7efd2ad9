#pragma once
#include "engine/frame/players/HighScoreTable.h"
#include "engine/frame/players/SavedDataFile.h"
#include "engine/frame/runtime/iTask.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vantor {

class BasicProperties;
class OnlineHighscoreInfo;
class OnlineHighscoreRange;
class OnlineHighscoreSubmit;
class OnlineHighscoreTask;
class PlayerManager;
class Rand;
class SharedFactory;

// The local score tables by name, kept in "players/scores.xml" of the
// saved-data folder (scrambled), the installation's uid that marks this
// copy's entries, and the queue of online requests.
//
// Run as a task, update() works the queue: it starts the oldest request
// that nobody started, drops finished ones, holds the next request back for
// a while after a submission and stops requests that outlive their
// time-out. Requests their callers start themselves pass through the same
// queue and leave it once finished. A stopped request is cancelled, never
// waited for on the frame: its thread is joined in a later frame once it has
// ended, or when the manager goes.
class HighScoreManager : public iTask {
public:
    // The pause after a submission, so that the server sees the new score
    // before the next read.
    static constexpr int32_t kPauseAfterSubmitMs = 8000;

    // savedDataDir is the game's saved-data folder (getSavedDataDir).
    HighScoreManager(std::string onlineName, std::string version, std::string savedDataDir);
    ~HighScoreManager() override;

    // What the manifest command "highscoremanager" makes: the online name is
    // the command's "online_name", else the text "GAME_HIGHSCORE_NAME"; the
    // version the command's "version", else the text "HIGHSCORES_VERSION";
    // else empty. Not loaded yet.
    static std::shared_ptr<HighScoreManager> fromCommand(const PropertyNode& command, BasicProperties* texts,
                                                         const std::string& savedDataDir);

    // The game's entry type names: the only ones the file may name.
    void acceptEntryType(const std::string& typeName) { m_entryTypes.accept(typeName); }

    // Reads the file (a file of another version is ignored) and writes it
    // back at once in the current form.
    void load();
    void save();
    virtual void readProperties(const PropertyNode& node);
    virtual void writeProperties(PropertyNode& node) const;
    std::string getFileName() const;

    // The table slot of that name; an unknown name is added with an empty
    // slot, which the game fills.
    HighScoreTablePtr& getTable(const std::string& name);
    const std::map<std::string, HighScoreTablePtr>& tables() const { return m_tables; }

    // Each makes a request, queues it and returns it, not started.
    std::shared_ptr<OnlineHighscoreInfo> requestOnlineInfo(const std::string& baseUrl, int32_t mode,
                                                           const std::string& playerName, int32_t uid);
    // The info request that names no player (no "name", no "uid").
    std::shared_ptr<OnlineHighscoreInfo> requestOnlineInfo(const std::string& baseUrl, int32_t mode);
    std::shared_ptr<OnlineHighscoreRange> requestOnlineRange(const std::string& baseUrl, int32_t mode, int32_t start,
                                                             int32_t timeoutMs,
                                                             std::shared_ptr<SharedFactory> entryFactory);
    // The encoded score draws from the engine's generator.
    std::shared_ptr<OnlineHighscoreSubmit> submitOnline(const std::string& baseUrl, int32_t mode,
                                                        const HighScoreEntry& entry);

    void update(int milliseconds) override;

    // True when the entry is the current player's and made on this
    // installation.
    bool isCurrentPlayers(const HighScoreEntry& entry, const PlayerManager* players) const;

    int32_t uid() const { return m_uid; }
    const std::string& version() const { return m_version; }
    const std::string& onlineName() const { return m_onlineName; }
    const std::vector<std::shared_ptr<OnlineHighscoreTask>>& requests() const { return m_requests; }
    int32_t pauseMs() const { return m_pauseMs; }
    // Requests stopped after their time-out whose threads have not ended yet.
    const std::vector<std::shared_ptr<OnlineHighscoreTask>>& stoppingRequests() const { return m_stopping; }

private:
    // A fresh uid from the system's random source: the game's generator may
    // be seeded alike on every copy, which would give them all one uid.
    static int32_t newUid();
    template <class T>
    std::shared_ptr<T> queue(std::shared_ptr<T> request);

    std::string m_version;
    std::string m_onlineName;
    std::string m_savedDataDir;
    std::map<std::string, HighScoreTablePtr> m_tables;
    int32_t m_uid;
    int32_t m_pauseMs = 0;
    std::vector<std::shared_ptr<OnlineHighscoreTask>> m_requests;
    std::vector<std::shared_ptr<OnlineHighscoreTask>> m_stopping;
    SavedTypeFilter m_entryTypes;
};

} // namespace Vantor
