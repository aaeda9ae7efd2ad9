/*
 * Builds the services of the engine's lower layer, keeps them as shared members and lets other
 * code reach them through gApplication. The free functions accept a missing application and then
 * return null or a default form. Order matters among the create methods: the object factory comes
 * before the basic properties, and the Lua state before the settings. The data archive is also
 * known engine-wide, so setFileArchive() keeps the member and that global setting in step.
 */
#include "engine/frame/ApplicationCore.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/data/Blueprint.h"
#include "engine/frame/data/DataManager.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/files/FileLoading.h"
#include "engine/frame/files/FileSystem.h"
#include "engine/frame/lua/LuaBinding.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/players/GameSettings.h"
#include "engine/frame/players/HighScoreManager.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/players/SaveFailureReport.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/resources/ResourceTypes.h"
#include "engine/frame/runtime/MessageSender.h"
#include "platform/system/Clock.h"
#include "platform/system/MsvcRand.h"

namespace Vantor {

std::shared_ptr<ApplicationCore> gApplication;

ApplicationCore::ApplicationCore(std::string manifestPath)
    : m_messageSender(std::make_shared<MessageSender>()), m_saveFailures(std::make_unique<SaveFailureReport>()),
      m_manifestPath(std::move(manifestPath))
{
    platform::msvcSrand(static_cast<unsigned>(platform::timeGetTime()));
}

EngineVariant engineVariant() { return gApplication ? gApplication->variant() : EngineVariant::Nookery6; }

// Returned by value, so the caller shares ownership and the factory outlives an application that
// ends meanwhile.
std::shared_ptr<ObjectFactory> applicationObjectFactory()
{
    return gApplication ? gApplication->objectFactory() : nullptr;
}

std::shared_ptr<ResourceManager> applicationResourceManager()
{
    return gApplication ? gApplication->resourceManager() : nullptr;
}

std::shared_ptr<AnimTree> applicationAnimTree() { return gApplication ? gApplication->animTree() : nullptr; }

// Goes through the setter so that the archive is also withdrawn engine-wide, not merely released
// here.
ApplicationCore::~ApplicationCore() { setFileArchive(nullptr); }

void ApplicationCore::setFileArchive(std::shared_ptr<FileArchive> archive)
{
    // Withdraws the engine-wide archive only if it is still the one held here, so clearing this
    // member leaves an archive installed by someone else alone. Replacing A with B withdraws A,
    // then installs B; passing null stops after the withdrawal.
    if (m_fileArchive && applicationArchive() == m_fileArchive)
        setApplicationArchive(nullptr);
    m_fileArchive = std::move(archive);
    if (m_fileArchive)
        setApplicationArchive(m_fileArchive);
}

void ApplicationCore::registerFactories()
{
    registerResourceTypes(*m_objectFactory, m_luaState);
    m_objectFactory->registerFactory("Blueprint", std::make_shared<Blueprint::_Factory>());
}

void ApplicationCore::createObjectFactory()
{
    m_objectFactory = std::make_shared<ObjectFactory>();
    // Virtual, so a derived game's types are added here too. The factory must already be set, as
    // registerFactories() dereferences it.
    registerFactories();
}

void ApplicationCore::createDataManager() { m_dataManager = std::make_shared<DataManager>(m_objectFactory); }

void ApplicationCore::createBasicProperties()
{
    m_basicProperties = std::make_shared<BasicProperties>();
    BasicProperties::registerTypes(m_basicProperties, *m_objectFactory);
}

// Passes the Lua state as it is now, which is null if createLuaState() has not run.
void ApplicationCore::createResourceManager() { m_resourceManager = std::make_shared<ResourceManager>(m_luaState); }

void ApplicationCore::createLuaState()
{
    m_luaState = std::make_shared<LuaState>();
    // A factory filled earlier was given the Lua state of that time, possibly null, so the script
    // type is registered again with the new one. If the Lua state is made first,
    // registerFactories() passes it on itself.
    if (m_objectFactory)
        registerScriptResourceType(*m_objectFactory, m_luaState);
    LuaTableRef vtx = m_luaState->vtxTable();
    // The game id may still change until the manifest's commands end, so
    // the folders are looked up at each call.
    vtx.getField("getSavedDataDir").bindMember(&ApplicationCore::savedDataDir, this);
    // Both bindings hold a plain pointer to this object, so scripts must not call them after it is
    // destroyed.
    vtx.getField("getTempDir").bindMember(&ApplicationCore::tempDir, this);
}

void ApplicationCore::createGameSettings()
{
    if (!m_luaState) {
        log("Manifest command \"settingsmanager\" skipped: it needs the Lua state\n");
        // m_gameSettings stays as it was, normally null, so users of gameSettings() must allow for
        // that.
        return;
    }
    // Kept in a local of the concrete type because the member only has the SettingsService type.
    // The member is set before publish() runs.
    auto settings = std::make_shared<GameSettings>(m_luaState, m_gameId);
    m_gameSettings = settings;
    settings->publish();
}

// Follows the current game id; until one is set, the folder is that of "<untitled>".
std::string ApplicationCore::savedDataDir() const { return getSavedDataDir(m_gameId); }

std::string ApplicationCore::tempDir() const { return getTempDir(m_gameId); }

void ApplicationCore::setupHighScores(const PropertyNode& command)
{
    // Unlike the script bindings, this fixes the folder at the time of the call, so the game id
    // must be final by then. The basic properties are passed without ownership and are null if not
    // yet created. setupPlayers() works the same way.
    m_highScoreManager = HighScoreManager::fromCommand(command, m_basicProperties.get(), savedDataDir());
    m_highScoreManager->load();
}

void ApplicationCore::setupPlayers(const PropertyNode& command)
{
    m_playerManager = PlayerManager::fromCommand(command, m_basicProperties.get(), savedDataDir());
    m_playerManager->load();
}

} // namespace Vantor
