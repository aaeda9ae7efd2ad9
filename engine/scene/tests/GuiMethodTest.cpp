/*
 * Checks how a GUI method reaches its handler: a Lua function on the widget comes first, and the
 * native callback runs only when there is none. The method does not keep its target alive, so the
 * tests also cover a target that has gone. Native calls are recorded through gCalls, Lua calls
 * through the global trail. Further tests cover ModifierGuiMethod, which makes such a call from an
 * animation.
 */
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/scene/ModifierGuiMethod.h"
#include "engine/scene/iGuiMethod.h"
#include "testing/LogCapture.h"
#include "testing/SceneTestSupport.h"

#include <gtest/gtest.h>

using namespace Vantor;

namespace {

// What the native callback saw, by call.
struct Calls {
    std::vector<std::pair<ToStringable*, ToStringable*>> seen;
};
// The callback is a plain function pointer and can carry no state, so record() finds the running
// test's list here. It is set only while a fixture exists; calling record() outside one would
// dereference null.
Calls* gCalls = nullptr;
void record(ToStringable* target, ToStringable* argument) { gCalls->seen.emplace_back(target, argument); }

struct GuiMethodTest : scene_test::SceneTest {
    Calls calls;
    SmartPtr<GameNode> widget = new GameNode("widget");
    SmartPtr<GameNode> dialog = new GameNode("dialog");
    testing_support::LogCapture log;

    GuiMethodTest() { gCalls = &calls; }
    ~GuiMethodTest() override { gCalls = nullptr; }

    // The widget's own field "onClick".
    LuaTableRef handler() { return widget->luaTable().field("onClick"); }
    std::string trail() { return lua->getGlobal("trail").toStdString(); }
};

TEST_F(GuiMethodTest, InvokeCallsTheLuaHandlerOrElseTheCallback)
{
    struct Case {
        const char* name;
        bool luaHandler;
        bool callback;
        bool targetGone;
        const char* trail; // what the Lua handler wrote
        size_t nativeCalls;
    };
    // The two dead target cases differ: the native callback is not called at all, while the Lua
    // handler still runs and gets nil as its target.
    const Case cases[] = {
        {"lua", true, true, false, "widget,dialog", 0},
        {"native", false, true, false, "", 1},
        {"none", false, false, false, "", 0},
        {"dead target, native", false, true, true, "", 0},
        {"dead target, lua", true, true, true, "widget,nil", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.seen.clear();
        lua->runString("trail = ''");
        SmartPtr<GameNode> target = new GameNode("dialog");
        iGuiMethod method(target.get(), c.callback ? &record : nullptr);
        // The widget is shared by all rounds, so a round without a handler has to clear the one
        // left by an earlier round.
        if (c.luaHandler)
            runWith(widget.get(),
                    "node.onClick = function(self, target)\n"
                    "  trail = self.__cpp and 'widget' or '?'\n"
                    "  trail = trail .. ',' .. (target and 'dialog' or 'nil') end");
        else
            runWith(widget.get(), "node.onClick = nil");
        if (c.targetGone)
            target = nullptr;

        method.invoke(handler(), widget.get());

        EXPECT_EQ(trail(), c.trail);
        // Has to stop the test on a mismatch, because seen[0] is read below.
        ASSERT_EQ(calls.seen.size(), c.nativeCalls);
        if (c.nativeCalls) {
            EXPECT_EQ(
                calls.seen[0],
                std::make_pair(static_cast<ToStringable*>(method.target()), static_cast<ToStringable*>(widget.get())));
        }
    }
    EXPECT_TRUE(log.contains("has gone"));
}

// No target from the start is not the same as a target that has gone: here the callback does run,
// with null as its first argument.
TEST_F(GuiMethodTest, AMethodWithoutTargetCallsBackWithNull)
{
    iGuiMethod method(nullptr, &record);
    method.fire(widget.get());
    ASSERT_EQ(calls.seen.size(), 1u);
    EXPECT_EQ(calls.seen[0].first, nullptr);
}

TEST_F(GuiMethodTest, ATargetWithoutLuaTableReachesLuaAsLightUserData)
{
    auto modifier = ModifierGuiMethod::create(nullptr, nullptr);
    iGuiMethod method(modifier.get(), nullptr);
    runWith(widget.get(), "node.onClick = function(self, target) trail = type(target) end");
    method.invoke(handler(), widget.get());
    EXPECT_EQ(trail(), "userdata");
    // Releases the only strong pointer. The method must notice this for a shared object just as it
    // does for a node.
    modifier.reset();
    method.invoke(handler(), widget.get());
    EXPECT_EQ(trail(), "nil") << "a shared object that has gone";
}

TEST_F(GuiMethodTest, TheLatestTargetReplacesTheOtherForm)
{
    auto modifier = ModifierGuiMethod::create(nullptr, nullptr);
    iGuiMethod method(dialog.get(), nullptr);
    method.setTarget(modifier.get());
    EXPECT_EQ(method.target(), static_cast<ToStringable*>(modifier.get()));
    method.setTarget(dialog.get());
    // The modifier was replaced as target before it goes, so its end must not affect the dialog
    // that is set now.
    modifier.reset();
    EXPECT_EQ(method.target(), static_cast<ToStringable*>(dialog.get()));
    method.setTarget(nullptr);
    EXPECT_EQ(method.target(), nullptr);
    // Clearing the target on purpose does not count as losing it.
    EXPECT_FALSE(method.targetLost());
}

TEST_F(GuiMethodTest, AModifierFiresOnceWithItselfAsArgument)
{
    auto modifier = ModifierGuiMethod::create(dialog.get(), &record);
    // Both calls could fire the method, but the callback may see only one of them.
    modifier->update(16);
    modifier->finish();
    ASSERT_EQ(calls.seen.size(), 1u);
    EXPECT_EQ(calls.seen[0].first, static_cast<ToStringable*>(dialog.get()));
    EXPECT_EQ(calls.seen[0].second, static_cast<ToStringable*>(modifier.get()));
    EXPECT_TRUE(modifier->isFinished());
}

TEST_F(GuiMethodTest, Nookery5NamesTheCallbackAndTheTargetInTheModifiersText)
{
    auto modifier = ModifierGuiMethod::create(dialog.get(), &record);
    const std::string plain = modifier->toString();
    EXPECT_EQ(plain.find("[0x"), std::string::npos);
    gApplication->setVariant(EngineVariant::Nookery5);
    const std::string detailed = modifier->toString();
    // rfind with position 0 matches only at the very start, so the detailed text has to begin with
    // the plain one and may only append to it.
    EXPECT_EQ(detailed.rfind(plain, 0), 0u) << detailed;
    EXPECT_NE(detailed.find("] on <"), std::string::npos) << detailed;
}

} // namespace
