/*
 * Builds the "info" query and extracts the count and place from the reply. The constructors
 * prepare the URL, readReply runs as part of the request's thread, and the owner polls count() and
 * place(), which are atomic for that reason.
 */
#include "engine/frame/players/OnlineHighscoreInfo.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/PropertyStore.h"
#include "engine/frame/players/PlayerManager.h"

namespace Vantor {

OnlineHighscoreInfo::OnlineHighscoreInfo(const std::string& game, int32_t mode, const std::string& baseUrl,
                                         const std::string& playerName, int32_t uid)
    : OnlineHighscoreTask(game, mode, baseUrl, "info", kDefaultTimeoutMs)
{
    // The Nookery5 form names the player only when there are players.
    const bool players =
        gApplication && gApplication->playerManager() && !gApplication->playerManager()->players().empty();
    if (engineVariant() == EngineVariant::Nookery5 && !players)
        return;
    m_url.addParameter("name", playerName);
    m_url.addParameter("uid", uid);
}

OnlineHighscoreInfo::OnlineHighscoreInfo(const std::string& game, int32_t mode, const std::string& baseUrl)
    : OnlineHighscoreTask(game, mode, baseUrl, "info", kDefaultTimeoutMs)
{
}

// The thread must end before this class's members go, because readReply writes to them; the base
// destructor would be too late.
OnlineHighscoreInfo::~OnlineHighscoreInfo() { kill(); }

int OnlineHighscoreInfo::readReply(const std::string& reply)
{
    PropertyStore store;
    store.setOtherElementsAsNodes(false);
    // Failing here leaves both values as they were, and the -1 makes run() mark the request as
    // failed.
    if (!store.parseBuffer(reply) || !store.hasProperty("count"))
        return -1;
    // The count becomes visible before the place, so a caller that needs both should wait for the
    // request to finish.
    m_count = stringToInt(store.getText("count"));
    if (store.hasProperty("place"))
        m_place = stringToInt(store.getText("place"));
    return 0;
}

} // namespace Vantor
