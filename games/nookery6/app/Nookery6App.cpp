/*
 * Builds the Nookery6 application on the engine's Application and runs it. runApplication makes
 * the one instance, publishes it through gApplication and calls run, while the other methods
 * supply the game's part of the start: type factories, scripts, the first scene, settings, players
 * and high scores. They meet in members such as the Lua state, the scene manager and the object
 * factory. The Lua state, the sound manager and the scene manager may be missing, and the steps
 * that need them are then skipped.
 */
#include "games/nookery6/app/Nookery6App.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/players/HighScoreManager.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/scene/Sprite.h"
#include "engine/scenes/SceneManager.h"
#include "engine/scenes/SceneTransitionFadeBlack.h"
#include "engine/scenes/SceneTransitionSlide.h"
#include "engine/sound/SoundManager.h"
#include "games/nookery6/app/Nookery6GameSettings.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/app/Nookery6ScoreEntry.h"
#include "games/nookery6/bonus/SceneGameBonus.h"
#include "games/nookery6/dialogs/DialogCredits.h"
#include "games/nookery6/dialogs/DialogExtras.h"
#include "games/nookery6/dialogs/DialogHelp.h"
#include "games/nookery6/dialogs/DialogHighScore.h"
#include "games/nookery6/dialogs/DialogMedium.h"
#include "games/nookery6/dialogs/DialogMenu.h"
#include "games/nookery6/dialogs/DialogNameInput.h"
#include "games/nookery6/dialogs/DialogNookery6.h"
#include "games/nookery6/dialogs/DialogPause.h"
#include "games/nookery6/dialogs/DialogPlayerSelect.h"
#include "games/nookery6/dialogs/DialogSettings.h"
#include "games/nookery6/dialogs/DialogYesNo.h"
#include "games/nookery6/rounds/ButtonShake.h"
#include "games/nookery6/rounds/FindableItem.h"
#include "games/nookery6/rounds/SceneGame.h"
#include "games/nookery6/rounds/SceneGameBase.h"
#include "games/nookery6/screens/FlyPlaneTransition.h"
#include "games/nookery6/screens/SceneBlitzMenu.h"
#include "games/nookery6/screens/SceneBlitzTimes.h"
#include "games/nookery6/screens/SceneLoad.h"
#include "games/nookery6/screens/SceneMap.h"
#include "games/nookery6/screens/SceneNookery6.h"
#include "games/nookery6/screens/SceneSelection.h"
#include "games/nookery6/screens/SceneSplash.h"
#include "games/nookery6/screens/SceneTrophy.h"
#include "games/nookery6/screens/SceneVignette.h"
#include "games/nookery6/screens/SpriteTrophy.h"
#include "games/nookery_shared/SaveFailureDialog.h"

namespace nookery6 {

using Vantor::nodeFactory;

Nookery6App::Nookery6App() : Application("properties/application.xml")
{
    // The listener is set in the constructor, so it is in place before runApplication calls run.
    saveFailures().setListener(
        std::make_shared<nookery_shared::SaveFailureDialog>(nookery_shared::YesNoQuestion::kOkImage));
}

// The run has released every service already; this finds nothing left.
Nookery6App::~Nookery6App() { Application::shutdown(); }

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. Its order is the order in which loadGameScripts runs the files. The motion and map
// scripts are absent because createScenes runs them itself.
const std::vector<std::string>& Nookery6App::gameScripts()
{
    static const std::vector<std::string> scripts = {
        "script/SceneSelection.lua", "script/ChoreographyEntry.lua", "script/ChoreographyExit.lua",
        "script/NookeryGame.lua",    "script/NookeryAmbients.lua",   "script/Bonus.lua",
        "script/Vignette.lua",
    };
    return scripts;
}

void Nookery6App::registerFactories()
{
    Application::registerFactories();
    // The pointer is used without a null check, so the object factory has to exist by the time the
    // engine's own registration returns.
    Vantor::ObjectFactory& factory = *m_objectFactory;
    // The string is the name a type is asked for by, and it need not match the class:
    // "SlideTransition" gives a SceneTransitionSlide. Changing a string here breaks whatever asks
    // for the old one, and the compiler will not notice.
    factory.registerFactory("SlideTransition", nodeFactory<Vantor::SceneTransitionSlide>());
    factory.registerFactory("FadeBlackTransition", nodeFactory<Vantor::SceneTransitionFadeBlack>());
    factory.registerFactory("SceneSplash", nodeFactory<SceneSplash>());
    factory.registerFactory("SceneLoad", nodeFactory<SceneLoad>());
    factory.registerFactory("SceneSelection", nodeFactory<SceneSelection>());
    factory.registerFactory("SceneMap", nodeFactory<SceneMap>());
    factory.registerFactory("SceneGame", nodeFactory<SceneGame>());
    // The round base has no factory of its own: the name gives a plain game scene.
    factory.registerFactory("SceneGameBase", nodeFactory<SceneNookery6>());
    factory.registerFactory("SceneGameBonus", nodeFactory<SceneGameBonus>());
    factory.registerFactory("SceneTrophy", nodeFactory<SceneTrophy>());
    factory.registerFactory("SceneBlitzMenu", nodeFactory<SceneBlitzMenu>());
    factory.registerFactory("SceneBlitzTimes", nodeFactory<SceneBlitzTimes>());
    factory.registerFactory("DialogNookery6", nodeFactory<DialogNookery6>());
    factory.registerFactory("SceneVignette", nodeFactory<SceneVignette>());
    factory.registerFactory("DialogHelp", nodeFactory<DialogHelp>());
    factory.registerFactory("DialogHighScore", nodeFactory<DialogHighScore>());
    factory.registerFactory("DialogMenu", nodeFactory<DialogMenu>());
    factory.registerFactory("DialogNameInput", nodeFactory<DialogNameInput>());
    factory.registerFactory("DialogPause", nodeFactory<DialogPause>());
    factory.registerFactory("DialogPlayerSelect", nodeFactory<DialogPlayerSelect>());
    factory.registerFactory("DialogSettings", nodeFactory<DialogSettings>());
    factory.registerFactory("DialogExtras", nodeFactory<DialogExtras>());
    factory.registerFactory("DialogYesNo", nodeFactory<DialogYesNo>());
    factory.registerFactory("DialogMedium", nodeFactory<DialogMedium>());
    factory.registerFactory("DialogCredits", nodeFactory<DialogCredits>());
    factory.registerFactory("FlyPlaneTransition", nodeFactory<FlyPlaneTransition>());
    // Players and score entries are registered under their kTypeName constants, the same ones that
    // setupPlayers and setupHighScores pass on as accepted types, so the two places cannot drift
    // apart.
    factory.registerSharedFactory(Nookery6Player::kTypeName, Nookery6Player::_Factory::makeShared());
    factory.registerSharedFactory(Nookery6ScoreEntry::kTypeName, Nookery6ScoreEntry::_Factory::makeShared());
    // The same class as "SceneGameBase" above, reached here under its own name.
    factory.registerFactory("SceneNookery6", nodeFactory<SceneNookery6>());
    factory.registerFactory("FindableItem", nodeFactory<FindableItem>());
    factory.registerFactory("SpriteTrophy", nodeFactory<SpriteTrophy>());
    factory.registerFactory("ButtonShake", nodeFactory<ButtonShake>());
    // There is no class of this name; it yields the engine's plain Sprite.
    factory.registerFactory("MovingSprite", nodeFactory<Vantor::Sprite>());
}

void Nookery6App::loadGameScripts()
{
    // Every stream the game starts plays from its beginning.
    if (soundManager())
        soundManager()->setSeek(false);
    else
        Vantor::log("Nookery6App: no sound manager (the manifest lacks \"soundmanager\"); music switch skipped");
    // The check comes after the sound switch, so a game without Lua still has its seek setting
    // changed.
    if (!m_luaState)
        return;
    for (const std::string& script : gameScripts())
        m_luaState->runFile(script, true);
}

void Nookery6App::createScenes()
{
    // The map's script runs before the game's others, and takes its motion
    // helpers, as they do, from the motion script.
    if (m_luaState) {
        // The motion script has to stay ahead of the map script, which uses its helpers.
        m_luaState->runFile("script/Motion.lua", true);
        m_luaState->runFile("script/Map.lua", true);
    }
    // The splash scene is made after both scripts have run, and is made even when there is no Lua
    // state.
    if (m_sceneManager)
        m_sceneManager->createScene("SCENE_SPLASH", "");
}

void Nookery6App::setupHighScores(const Vantor::PropertyNode& command)
{
    m_highScoreManager = Vantor::HighScoreManager::fromCommand(command, m_basicProperties.get(), savedDataDir());
    // The entry type is accepted before load, so that it is already known when the saved entries
    // are read.
    m_highScoreManager->acceptEntryType(Nookery6ScoreEntry::kTypeName);
    m_highScoreManager->load();
}

void Nookery6App::setupPlayers(const Vantor::PropertyNode& command)
{
    // The same three steps as for the high scores, in the same order: make the manager from the
    // command, name the accepted type, then load.
    m_playerManager = Vantor::PlayerManager::fromCommand(command, m_basicProperties.get(), savedDataDir());
    m_playerManager->acceptPlayerType(Nookery6Player::kTypeName);
    m_playerManager->load();
}

// Adds nothing to the engine's shutdown. The destructor calls the engine's version by its
// qualified name, so a step added here would not run from there.
void Nookery6App::shutdown() { Application::shutdown(); }

void Nookery6App::createGameSettings()
{
    // Without a Lua state no settings object is made, and m_gameSettings keeps whatever it held,
    // so its users have to allow for null.
    if (!m_luaState)
        return;
    auto settings = std::make_shared<Nookery6GameSettings>(m_luaState, m_gameId);
    // Both pointers share one object. It is stored before publish, so code that publish sets off
    // already finds it in the member.
    m_gameSettings = settings;
    settings->publish();
}

bool Nookery6App::acceptCommand(const Vantor::PropertyNode& node)
{
    // A command marked "onlydev" is refused before the engine sees it; the engine's own rules
    // decide about the rest.
    if (node.getBoolean("onlydev"))
        return false;
    return Application::acceptCommand(node);
}

void Nookery6App::removeScene(Vantor::Scene* scene)
{
    // A null scene or a missing scene manager makes the call do nothing.
    if (m_sceneManager && scene)
        m_sceneManager->removeScene(scene);
}

int runApplication()
{
    auto app = std::make_shared<Nookery6App>();
    // The global is set before run, so code called during the run can reach the application
    // through it.
    Vantor::gApplication = app;
    app->run();
    // Drops only the global's share. The local pointer still holds the application, so its
    // destructor cannot run before this function returns, when gApplication is already empty.
    Vantor::gApplication.reset();
    return 0;
}

} // namespace nookery6
