/*
 * Checks that score entries and game settings survive being written and read again. A score entry
 * goes through a property node and its own factory; the settings go through Lua's vtx.settings
 * table and a save to the registry, under a temporary home so that runs do not mix. The getters
 * read the Lua table, so a script's change counts at once.
 */
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyVector.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/lua/LuaVar.h"
#include "games/nookery6/app/Nookery6GameSettings.h"
#include "games/nookery6/app/Nookery6ScoreEntry.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

using namespace nookery6;

TEST(Nookery6ScoreEntryTest, WritesItsOwnTypeAndReadsBack)
{
    // The name mixes a non-ASCII letter with markup characters, and the score, 2147400647, lies
    // close to the top of a 32-bit int.
    Nookery6ScoreEntry entry(77, "Zoë <&>", 2147483647 - 83000, true);
    auto node = std::make_shared<Vantor::PropertyNode>("", "");
    entry.writeProperties(*node);
    EXPECT_EQ(node->typeName(), "Nookery6Score");

    auto back = std::dynamic_pointer_cast<Nookery6ScoreEntry>(Nookery6ScoreEntry::_Factory().createFromProperty(node));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name(), entry.name());
    EXPECT_EQ(back->score(), entry.score());
    EXPECT_TRUE(back->isPrefilled());
    // The place is not taken from the node: an entry read back has -1.
    EXPECT_EQ(back->place(), -1);

    // A property of another kind still yields an entry, with score 0 and no name, rather than
    // null.
    auto empty = std::dynamic_pointer_cast<Nookery6ScoreEntry>(
        Nookery6ScoreEntry::_Factory().createFromProperty(std::make_shared<Vantor::PropertyVector>("v")));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->score(), 0);
    EXPECT_TRUE(empty->name().empty());
}

TEST(Nookery6GameSettingsTest, DefaultsOnAFirstStartAndShareOnlineSurvivesARestart)
{
    testing_support::TempHome home;
    {
        auto lua = std::make_shared<Vantor::LuaState>();
        Nookery6GameSettings settings(lua, "nookery6-test");
        settings.load();
        settings.publish();
        EXPECT_FALSE(settings.isShareOnline());
        EXPECT_FLOAT_EQ(settings.soundVolume(), 1.0f);
        EXPECT_FLOAT_EQ(settings.musicVolume(), 0.2f);
        EXPECT_TRUE(settings.getOnlineScores());

        settings.setShareOnline(true);
        EXPECT_TRUE(lua->runString("return vtx.settings.shareonline").toBool());
        // Written past the setter, as a script would do it; save() must pick this value up too.
        lua->runString("vtx.settings.musicvolume = 0.5");
        EXPECT_FLOAT_EQ(settings.musicVolume(), 0.5f);
        EXPECT_EQ(settings.save(), platform::RegistryStatus::Ok);
    }
    // A new Lua state holds nothing of the first, so the values found below can come only from
    // what was saved.
    auto lua = std::make_shared<Vantor::LuaState>();
    Nookery6GameSettings settings(lua, "nookery6-test");
    settings.load();
    EXPECT_TRUE(settings.isShareOnline());
    EXPECT_FLOAT_EQ(settings.musicVolume(), 0.5f);
}

TEST(Nookery6GameSettingsTest, MoreGamesReadsTheFlagAndOnlyATextAddress)
{
    testing_support::TempHome home;
    auto lua = std::make_shared<Vantor::LuaState>();
    Nookery6GameSettings settings(lua, "nookery6-test");
    settings.publish();
    EXPECT_TRUE(settings.getShowMoreGames());
    EXPECT_EQ(settings.getMoreGamesUrl(), "") << "the default is a boolean";
    struct Case {
        const char* value;
        const char* url;
    };
    // Only a Lua string counts as an address. The number 42 gives an empty text although Lua could
    // turn it into a string.
    for (const Case& c : {Case{"'https://example.com/more'", "https://example.com/more"}, Case{"true", ""},
                          Case{"42", ""}, Case{"{ 'https://example.com' }", ""}, Case{"nil", ""}}) {
        SCOPED_TRACE(c.value);
        lua->runString(std::string("vtx.settings.moregamesurl = ") + c.value);
        EXPECT_EQ(settings.getMoreGamesUrl(), c.url);
    }
    lua->runString("vtx.settings.showmoregames = false");
    EXPECT_FALSE(settings.getShowMoreGames());
}
