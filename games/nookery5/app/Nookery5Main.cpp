/*
 * Fits the engine's Application to this game: the constructor picks the engine variant and the
 * listener for failed saves, and each overridden step adds the game's part to a stage of start-up
 * or shutdown. The Lua host in m_lua links several of them: createLuaState makes it,
 * loadGameScripts runs the scripts through it, and shutdown releases it. Scores and players follow
 * one pattern: build the manager, name the accepted type, then load.
 */
#include "games/nookery5/app/Nookery5Main.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/players/HighScoreManager.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/scenes/SceneManager.h"
#include "games/nookery5/app/Nookery5GameSettings.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/app/Nookery5ScoreEntry.h"
#include "games/nookery5/engine/CreatorRegistry.h"
#include "games/nookery5/engine/Lua.h"
#include "games/nookery5/engine/SettingsManager.h"
#include "games/nookery_shared/SaveFailureDialog.h"

namespace nookery5 {

Nookery5Main::Nookery5Main() : Application("properties/application.xml")
{
    // First of all: every engine behaviour asks for the game's form.
    setVariant(Vantor::EngineVariant::Nookery5);
    saveFailures().setListener(std::make_shared<nookery_shared::SaveFailureDialog>("BUTTON_DIALOG_OK"));
}

Nookery5Main::~Nookery5Main() { Nookery5Main::shutdown(); }

const std::vector<std::string>& Nookery5Main::gameScripts()
{
    static const std::vector<std::string> scripts = {"Motion.lua",          "Nookery.lua", "NookeryGame.lua",
                                                     "NookeryAmbients.lua", "Attic.lua",   "Scrapbook.lua"};
    return scripts;
}

const std::vector<std::string>& Nookery5Main::startScenes()
{
    static const std::vector<std::string> scenes = {"SCENE_SPLASH", "SCENE_LOAD", "SCENE_SELECTION"};
    return scenes;
}

void Nookery5Main::registerFactories()
{
    // The game's types first; the engine's own come after.
    Vantor::CreatorRegistry::instance().installInto(*m_objectFactory);
    Application::registerFactories();
}

void Nookery5Main::createLuaState()
{
    Application::createLuaState();
    // The host is given m_luaState, so the base call above has to come first.
    m_lua = std::make_shared<Vantor::Lua>(m_luaState);
    if (!m_lua->init())
        Vantor::log("Nookery5: the Lua state could not be made; no script will run\n");
}

void Nookery5Main::loadGameScripts()
{
    // A failed init() in createLuaState is only logged and leaves m_lua set, so the pointer alone
    // is not enough and init() is asked again.
    if (!m_lua || !m_lua->init())
        return;
    for (const std::string& script : gameScripts())
        m_lua->runScript(m_lua->scriptFolder() + script);
}

void Nookery5Main::createScenes()
{
    if (!m_sceneManager)
        return;
    // Each name is passed as both arguments of createScene.
    for (const std::string& scene : startScenes())
        m_sceneManager->createScene(scene, scene);
}

void Nookery5Main::createGameSettings()
{
    // The last argument tells whether a window exists at this moment, so the call's place in
    // start-up matters.
    m_gameSettings = std::make_shared<Vantor::SettingsManager>(std::make_unique<Nookery5GameSettings>(), m_gameId,
                                                               m_gameWindow != nullptr);
}

void Nookery5Main::setupHighScores(const Vantor::PropertyNode& command)
{
    m_highScoreManager = Vantor::HighScoreManager::fromCommand(command, m_basicProperties.get(), savedDataDir());
    // Accepted before load(), so the type is already known when the saved entries are read.
    m_highScoreManager->acceptEntryType(Nookery5ScoreEntry::kTypeName);
    m_highScoreManager->load();
}

void Nookery5Main::setupPlayers(const Vantor::PropertyNode& command)
{
    m_playerManager = Vantor::PlayerManager::fromCommand(command, m_basicProperties.get(), savedDataDir());
    // As with the scores, this must precede load().
    m_playerManager->acceptPlayerType(Nookery5Player::kTypeName);
    m_playerManager->load();
}

void Nookery5Main::shutdown()
{
    Application::shutdown();
    // The Lua host goes last, after every service that might call it.
    m_lua.reset();
}

bool Nookery5Main::acceptCommand(const Vantor::PropertyNode& node)
{
    // For example "true", "0" and "False" all refuse the command, since the comparison is exact;
    // an absent value, an empty one or "false" leaves the decision to the engine.
    if (const std::shared_ptr<Vantor::PropertyValue> onlyDev = node.getValue("onlydev")) {
        const std::string& text = onlyDev->text();
        if (!text.empty() && text != "false")
            return false;
    }
    return Application::acceptCommand(node);
}

// Also null when the running application is of another type.
Nookery5Main* application() { return dynamic_cast<Nookery5Main*>(Vantor::gApplication.get()); }

} // namespace nookery5
