#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/lua/LuaVar.h"
#include "engine/scene/ParticleManager.h"
#include "engine/scenes/SceneManager.h"
#include "engine/scenes/SceneTransition.h"
#include "games/nookery5/app/Nookery5Main.h"
#include "games/nookery5/app/QuitQuestion.h"
#include "games/nookery5/engine/SceneTransitionAlpha.h"
#include "platform/particlekit/KitModule.h"
#include "platform/registry/RegistryKey.h"
#include "testing/PlayDriver.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

using namespace nookery5;
using testing_support::PlayDriver;

namespace {

constexpr const char* kRegistryKey = "Software\\Quillmarch\\Nookery5";

std::string stored(const char* name)
{
    auto value = platform::RegistryKey::open(platform::RegistryHive::CurrentUser, kRegistryKey).value(name);
    return value ? value->text : "<none>";
}

// Each start-up script adds to the table the first one makes: all three
// ran, in order.
bool startScriptsRan()
{
    return Vantor::gApplication->luaState()
        ->runString("return nookery.round ~= nil and nookery.ambients ~= nil")
        .toBool();
}

class Nookery5PlayDisplayTest : public ::testing::Test {
protected:
    ~Nookery5PlayDisplayTest() override { platform::particlekit::KitModule::setInstalled(true); }

    testing_support::TempHome home;
    PlayDriver driver{NOOKERY5_RUN_DIR};
};

// The start: the splash cross-fades to the loading screen, with and without
// the particle kit; closing the window then ends the game cleanly.
TEST_F(Nookery5PlayDisplayTest, TheSplashCrossFadesToTheLoadingScreenAndClosingEndsCleanly)
{
    for (bool kit : {true, false}) {
        platform::particlekit::KitModule::setInstalled(kit);
        bool scriptsRan = false, devCommandSkipped = false, kitAsInstalled = false, faded = false;
        driver.onFrame([&](PlayDriver& play, int frame) {
            auto* app = application();
            if (frame == 1) {
                scriptsRan = startScriptsRan();
                devCommandSkipped =
                    !app->cheatManager() && app->basicProperties()->getString("GAME_TITLE") == "Nookery5 (demo)";
                kitAsInstalled = app->particleManager() && app->particleManager()->hasLibrary() == kit;
                EXPECT_EQ(stored("shutdowncorrect"), "false") << "while the game runs";
            }
            Vantor::SceneTransition* transition = app->sceneManager()->transition();
            if (dynamic_cast<Vantor::SceneTransitionAlpha*>(transition))
                faded = true;
            if (play.currentScene() == "SCENE_LOAD" && !transition)
                play.closeWindow();
        });
        driver.run<Nookery5Main>();
        SCOPED_TRACE(kit ? "with the kit" : "without the kit");
        EXPECT_TRUE(scriptsRan);
        EXPECT_TRUE(devCommandSkipped);
        EXPECT_TRUE(kitAsInstalled);
        EXPECT_TRUE(faded);
        ASSERT_FALSE(driver.scenesShown().empty());
        EXPECT_EQ(driver.scenesShown().back(), "SCENE_LOAD");
        EXPECT_NE(std::find(driver.scenesShown().begin(), driver.scenesShown().end(), "SCENE_SPLASH"),
                  driver.scenesShown().end());
        EXPECT_LT(driver.frames(), 600) << "the close request ends the game";
        EXPECT_EQ(stored("shutdowncorrect"), "true");
        EXPECT_EQ(stored("shareonline"), "false");
    }
}

TEST_F(Nookery5PlayDisplayTest, TheQuitQuestionOpensOnceOnTheSceneEnteredAndYesEndsTheGame)
{
    bool asked = false;
    int dialogs = -1;
    bool onSceneEntered = false;
    driver.onFrame([&](PlayDriver& play, int) {
        auto* transition = dynamic_cast<Vantor::SceneTransition*>(application()->sceneManager()->transition());
        if (!asked && transition && transition->sceneEntered()) {
            asked = true;
            askQuitQuestion();
            askQuitQuestion();
            Vantor::Scene* entered = transition->sceneEntered().get();
            onSceneEntered = entered->name() == "SCENE_LOAD" && entered->getDialog("CTEXT_QUESTION_QUIT");
            dialogs = static_cast<int>(entered->dialogs().size());
        }
        // Once the fade is over the player answers Yes.
        if (asked && !transition && play.currentScene() == "SCENE_LOAD")
            play.click("BUTTON_YES");
    });
    driver.run<Nookery5Main>();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(onSceneEntered);
    EXPECT_EQ(dialogs, 1);
    EXPECT_LT(driver.frames(), 1000) << "Yes ends the game";
    EXPECT_EQ(stored("shutdowncorrect"), "true");
}

TEST_F(Nookery5PlayDisplayTest, WithoutAManifestTheGameEndsAtOnce)
{
    testing_support::TempFolder empty;
    PlayDriver nowhere{empty.path() / "bin"};
    bool framed = false;
    nowhere.onFrame([&](PlayDriver&, int) { framed = true; });
    nowhere.run<Nookery5Main>();
    EXPECT_FALSE(framed);
    EXPECT_EQ(nowhere.frames(), 0);
    EXPECT_EQ(stored("shutdowncorrect"), "<none>") << "no settings store was made";
}

} // namespace
