// The manifest's "settingsmanager" command hands the game its settings
// store as the store's own start left it.
#include "engine/frame/players/SettingsService.h"
#include "games/nookery5/tests/DialogTestSupport.h"
#include "platform/registry/RegistryKey.h"

#include <gtest/gtest.h>

namespace {

using nookery5_test::DialogTest;
using platform::RegistryHive;
using platform::RegistryKey;
using platform::RegistryValue;

class SettingsCommandTest : public DialogTest {};

TEST_F(SettingsCommandTest, AfterACleanExitTheGameStartsInTheStoredScreenMode)
{
    RegistryKey key = RegistryKey::create(RegistryHive::CurrentUser, "Software\\Quillmarch\\Nookery5Test");
    key.setValue("fullscreen", RegistryValue::string("true"));
    key.setValue("shutdowncorrect", RegistryValue::string("true"));
    start("");
    ASSERT_TRUE(app->gameSettings());
    EXPECT_TRUE(app->gameSettings()->isFullscreen());
    // Marked unclean while the game runs.
    EXPECT_EQ(RegistryKey::open(RegistryHive::CurrentUser, "Software\\Quillmarch\\Nookery5Test")
                  .value("shutdowncorrect")
                  ->text,
              "false");
}

} // namespace
