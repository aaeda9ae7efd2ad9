#include "engine/sound/tests/SoundTestSupport.h"

#include "engine/frame/lua/LuaState.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/lua/LuaVar.h"
#include "engine/scene/AnimTree.h"
#include "engine/scene/Sprite.h"

using namespace Vantor;

namespace {

// A sprite "s" animated by scripts; call steps append to the Lua list "log".
struct SoundAnimation : sound_test::SoundEngine {
    SoundAnimation()
    {
        data.write("engine/GameNode.lua", "vtx = vtx or {}\nvtx.GameNode = {}\n");
        data.write("engine/Sprite.lua", "vtx = vtx or {}\nvtx.Sprite = vtx.Sprite or {}\n");
        lua = gApplication->luaState();
        tree = AnimTree::create(lua);
        gApplication->setAnimTree(tree);
        root = new GameTree(lua);
        sprite = new Sprite(0, 0, 0, 0);
        sprite->becomeChildOf(root.get());
        lua->getGlobals().field("s").set(sprite.get());
        lua->runString("log = {}");
    }
    ~SoundAnimation() override
    {
        sprite = nullptr;
        root = nullptr;
        gApplication->setAnimTree(nullptr);
        tree.reset();
    }
    // Frames of 100 ms until the log holds the entry; the time that took.
    int timeUntilLogged(const std::string& entry)
    {
        int elapsed = 0;
        while (lua->runString("return table.concat(log, ',')").toStdString().find(entry) == std::string::npos
               && elapsed < 5000) {
            tree->advance(100);
            AnimTree::purge(tree);
            elapsed += 100;
        }
        return elapsed;
    }

    std::shared_ptr<LuaState> lua;
    std::shared_ptr<AnimTree> tree;
    SmartPtr<GameTree> root;
    SmartPtr<Sprite> sprite;
};

TEST_F(SoundAnimation, SoundKeysOfDescriptions)
{
    struct Case {
        const char* step;
        int waited;
    };
    const Case cases[] = {
        // A one-pass step finishes on its first pass and its follower runs
        // on the next; a waiting step counts its sound's 1000 ms down first.
        {"{ playAndWait = 'sfx:tone' }", 1100},
        {"{ playandwait = 'sfx:nothing' }", 200},
        {"{ play = 'sfx:tone', duration = 300 }", 200},
        {"{ sound = 'sfx:short', loop = true }", 200},
    };
    for (const Case& c : cases) {
        lua->runString("log = {}");
        lua->runString(std::string("s:beginAnimation('a')\ns:addSequentialAnimation(1, ") + c.step
                       + ")\ns:addSequentialAnimation(2, { call = function() log[#log + 1] = 'next' end })\n");
        EXPECT_EQ(timeUntilLogged("next"), c.waited) << c.step;
    }
    EXPECT_GE(kit->activeVoices(), 1) << "the looped step's sound plays on";
}

} // namespace
