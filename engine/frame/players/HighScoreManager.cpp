/*
 * Holds the local score tables, moves them to and from the scores file, and works a queue of
 * online requests. load() passes the stored node to readProperties and saves again after a
 * successful read; save() goes through writeProperties. The request makers just append to
 * m_requests, and update() acts on the front element once per frame. A request that runs too long
 * moves to m_stopping, where it stays until its thread has ended and can be joined without holding
 * up the frame.
 */
#include "engine/frame/players/HighScoreManager.h"

#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/data/PropertyVector.h"
#include "engine/frame/files/FileSystem.h"
#include "engine/frame/players/OnlineHighscoreInfo.h"
#include "engine/frame/players/OnlineHighscoreRange.h"
#include "engine/frame/players/OnlineHighscoreSubmit.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/players/SaveFailureReport.h"
#include "platform/system/Clock.h"

#include <random>

namespace Vantor {
namespace {

// An empty value in the command counts as missing, so the game text can still supply it. Without
// texts, or without that key, the result stays empty.
std::string commandText(const PropertyNode& command, const char* key, BasicProperties* texts, const char* textKey)
{
    std::string value = command.getText(key);
    if (value.empty() && texts && texts->hasString(textKey))
        value = texts->getString(textKey);
    return value;
}

} // namespace

// Each manager starts with a newly drawn uid. Reading a node that has a "uid" replaces it, which
// is how the identity survives a restart, so load before making entries that carry uid().
HighScoreManager::HighScoreManager(std::string onlineName, std::string version, std::string savedDataDir)
    : m_version(std::move(version)), m_onlineName(std::move(onlineName)), m_savedDataDir(std::move(savedDataDir)),
      m_uid(newUid())
{
}

HighScoreManager::~HighScoreManager() = default;

std::shared_ptr<HighScoreManager> HighScoreManager::fromCommand(const PropertyNode& command, BasicProperties* texts,
                                                                const std::string& savedDataDir)
{
    return std::make_shared<HighScoreManager>(commandText(command, "online_name", texts, "GAME_HIGHSCORE_NAME"),
                                              commandText(command, "version", texts, "HIGHSCORES_VERSION"),
                                              savedDataDir);
}

int32_t HighScoreManager::newUid()
{
    std::random_device source;
    // The range stops one below the largest int32_t, so a drawn uid is never negative and never
    // 2147483647.
    return std::uniform_int_distribution<int32_t>(0, 2147483646)(source);
}

std::string HighScoreManager::getFileName() const { return m_savedDataDir + "/players/scores.xml"; }

// The reference stays valid while other tables are added, because a std::map does not move its
// elements. Assigning to it fills the slot.
HighScoreTablePtr& HighScoreManager::getTable(const std::string& name) { return m_tables[name]; }

void HighScoreManager::load()
{
    bool read = false;
    if (PropertyNodePtr node = SavedDataFile(getFileName()).loadVersioned("highscoretables", m_version, &read))
        readProperties(*node);
    // The rewrite depends on the flag that loadVersioned reports through, so without a reported
    // read the file is not written here.
    if (read)
        save();
}

void HighScoreManager::readProperties(const PropertyNode& node)
{
    // A node without a version sets m_version to "0.0" and so replaces the constructor's value,
    // whereas a missing uid keeps the current one.
    m_version = node.hasProperty("version") ? node.getText("version") : "0.0";
    if (node.hasProperty("uid"))
        m_uid = stringToInt(node.getText("uid"));
    PropertyVectorPtr tables = node.getVector("scoretables");
    if (!tables)
        return;
    for (const PropertyPtr& element : tables->elements()) {
        auto tableNode = std::dynamic_pointer_cast<PropertyNode>(element);
        if (!tableNode)
            continue;
        auto table = std::make_shared<HighScoreTable>();
        table->readProperties(*tableNode, m_entryTypes);
        // The marker of the score added last means "just now": it does not
        // survive a restart.
        table->lastScore = -1;
        // A new table replaces the slot instead of being read into the old one, because
        // HighScoreTable::readProperties appends and a second read would double the entries.
        // Anyone still holding the earlier pointer keeps the earlier table.
        m_tables[tableNode->name()] = table;
    }
}

void HighScoreManager::writeProperties(PropertyNode& node) const
{
    node.addValue(std::make_unique<PropertyValue>("version", m_version, true));
    node.addValue(std::make_unique<PropertyValue>("uid", m_uid, true));
    PropertyVectorPtr tables = node.addVector("scoretables");
    // getTable() can leave null slots behind for names that were never filled; they are skipped.
    for (const auto& [name, table] : m_tables)
        if (table)
            table->writeProperties(*tables->addNode(name, "ScoreTable"));
}

void HighScoreManager::save()
{
    PropertyStorePtr store = SavedDataFile(getFileName()).newStore();
    writeProperties(*store->addNode("highscoretables", "HighScoreTables"));
    // The folder has to exist before the store is written. If creating it fails, the save is not
    // attempted, and both failures end in the same report.
    if (!createDirectories(m_savedDataDir + "/players") || !store->save())
        reportSaveFailure("the high scores");
}

template <class T>
std::shared_ptr<T> HighScoreManager::queue(std::shared_ptr<T> request)
{
    // Queue and caller share ownership, so the caller can still read the results after update()
    // has dropped the request.
    m_requests.push_back(request);
    return request;
}

std::shared_ptr<OnlineHighscoreInfo> HighScoreManager::requestOnlineInfo(const std::string& baseUrl, int32_t mode,
                                                                         const std::string& playerName, int32_t uid)
{
    return queue(std::make_shared<OnlineHighscoreInfo>(m_onlineName, mode, baseUrl, playerName, uid));
}

std::shared_ptr<OnlineHighscoreInfo> HighScoreManager::requestOnlineInfo(const std::string& baseUrl, int32_t mode)
{
    return queue(std::make_shared<OnlineHighscoreInfo>(m_onlineName, mode, baseUrl));
}

std::shared_ptr<OnlineHighscoreRange> HighScoreManager::requestOnlineRange(const std::string& baseUrl, int32_t mode,
                                                                           int32_t start, int32_t timeoutMs,
                                                                           std::shared_ptr<SharedFactory> entryFactory)
{
    return queue(
        std::make_shared<OnlineHighscoreRange>(m_onlineName, mode, baseUrl, start, timeoutMs, std::move(entryFactory)));
}

std::shared_ptr<OnlineHighscoreSubmit> HighScoreManager::submitOnline(const std::string& baseUrl, int32_t mode,
                                                                      const HighScoreEntry& entry)
{
    // The constructor turns the entry into URL parameters and keeps no reference to it, so the
    // caller may change or release the entry afterwards.
    return queue(std::make_shared<OnlineHighscoreSubmit>(mode, m_onlineName, baseUrl, entry));
}

void HighScoreManager::update(int milliseconds)
{
    // A request that ended is joined at once; the others wait for a later frame.
    std::erase_if(m_stopping, [](const std::shared_ptr<OnlineHighscoreTask>& request) {
        // Joining a thread that still runs would block the frame, so kill() is called only once it
        // has ended.
        if (request->isRunning())
            return false;
        request->kill();
        return true;
    });
    // The frame that uses up the pause still returns, and the queue moves on in the next one. With
    // 16 ms frames, 8000 ms takes 500 updates, and the 501st looks at the queue again.
    if (m_pauseMs > 0) {
        m_pauseMs -= milliseconds;
        return;
    }
    while (!m_requests.empty()) {
        std::shared_ptr<OnlineHighscoreTask> first = m_requests.front();
        // This test comes before isRunning(), since a finished request whose thread has ended
        // would otherwise look unstarted and be started again. A finished submission brings the
        // pause whether it succeeded or failed; other requests let the loop go on to the next in
        // the same frame.
        if (first->isFinished()) {
            m_requests.erase(m_requests.begin());
            if (first->isSubmission()) {
                m_pauseMs = kPauseAfterSubmitMs;
                return;
            }
            continue;
        }
        if (!first->isRunning()) {
            first->start();
            return;
        }
        uint64_t started = first->startTime();
        // A running request with no recorded start time is left alone, as there is nothing to
        // measure its time-out from.
        if (started == VtThread::kNoTime || platform::nowMs() - started < uint64_t(first->timeout()))
            return;
        first->cancel();
        // Keeping a reference here matters when the queue holds the last one: otherwise the
        // destructor would run in this frame, and its kill() would wait for the thread. The loop
        // then goes on, so the next request can start at once.
        m_stopping.push_back(first);
        m_requests.erase(m_requests.begin());
    }
}

bool HighScoreManager::isCurrentPlayers(const HighScoreEntry& entry, const PlayerManager* players) const
{
    if (!players || players->players().empty() || !players->currentPlayer())
        return false;
    // Both parts are needed: players on one installation share the uid, and a player elsewhere may
    // use the same name.
    return entry.name().str() == players->currentPlayer()->name().str() && entry.uid() == m_uid;
}

} // namespace Vantor
