#pragma once
// Nookery6 played whole under the play driver, in a home of its own: the
// fixture its play walks share, and what they ask of the running game (a
// scene of the manager, the player's name, a resource section loaded).
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/resources/ResourceSection.h"
#include "engine/scenes/SceneManager.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "testing/PlayDriver.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace nookery6_test {

// Frames for the game to settle after its start.
constexpr int kSettleFrames = 30;

class Nookery6PlayDisplayTest : public ::testing::Test {
protected:
    testing_support::TempHome home;
    testing_support::PlayDriver driver{NOOKERY6_RUN_DIR};
};

// The scene of that name the manager holds, or null.
inline Vantor::Scene* scene(const std::string& name) { return Vantor::gApplication->sceneManager()->getScene(name); }

// The current player's name, or "" when none plays.
inline std::string currentName()
{
    std::shared_ptr<nookery6::Nookery6Player> player = nookery6::currentNookery6Player();
    return player ? player->name().str() : std::string();
}

// Whether the resource section of that name is loaded.
inline bool sectionLoaded(const std::string& name)
{
    Vantor::ResourceSectionPtr section = Vantor::gApplication->resourceManager()->section(name);
    return section && section->isLoaded();
}

} // namespace nookery6_test
