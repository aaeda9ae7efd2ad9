/*
 * Builds a tooltip from a Lua table through the application's factory and checks that it follows
 * the mouse over a sprite. A mouse message goes through the input handler, and task updates then
 * let the tooltip find the sprite and wait out its delay.
 */
#include "engine/frame/input/InputHandler.h"
#include "engine/frame/runtime/Message.h"
#include "engine/gui/ToolTipLabel.h"
#include "engine/gui/Tooltip.h"
#include "engine/scene/GameNode.h"
#include "engine/scene/Sprite.h"

#include "engine/app/tests/ApplicationFixture.h"

using namespace app_test;

TEST_F(ApplicationTest, TooltipsMadeByNameRunAsTasksAndHearTheMouse)
{
    files.write("game/data/engine/GameNode.lua", "vtx = vtx or {}\nvtx.GameNode = {}\n");
    auto game = std::make_shared<TestApplication>();
    gApplication = game;
    game->setProgramFolder(program);
    files.write("game/data/properties/application.xml",
                manifest({{"lua", ""}, {"gametree", ""}, {"taskmanager", ""}, {"inputhandler", ""}}));
    ASSERT_TRUE(game->findManifest());
    game->createObjectFactory();
    ASSERT_TRUE(game->runCommands());

    SmartPtr<Sprite> door(new Sprite(100, 100, 50, 50));
    door->setTooltip("Open the door");
    door->becomeChildOf(game->gameTree().get());
    LuaVar table = game->luaState()->runString("return {class = 'Tooltip', renderer = {class = 'ToolTipLabel'}}");
    auto tooltip = std::dynamic_pointer_cast<Tooltip>(game->objectFactory()->createSharedFromLua(table));
    ASSERT_TRUE(tooltip);
    EXPECT_TRUE(tooltip->isListed());
    auto* label = dynamic_cast<ToolTipLabel*>(tooltip->renderer().get());
    ASSERT_TRUE(label);

    game->inputHandler()->onMessage(Message(kMsgMouseMove, std::make_shared<MouseMessageData>(120.0f, 120.0f)));
    game->inputHandler()->update(16);
    game->taskManager()->update(16);
    // The 16 ms step before lets the tooltip notice the sprite; this one is as long as the show
    // delay, so the label appears.
    game->taskManager()->update(Tooltip::kDefaultShowDelay);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text().str(), "Open the door");
    // The label keeps the pointer's x of 120 and stands 24 further in y: 120 + 24 = 144.
    EXPECT_EQ(label->position(), (Point_t<float>{120.0f, 144.0f}));

    // Given up before the shutdown, so the test does not keep the tooltip alive past the services.
    // The label pointer does not own anything and must not be used after this.
    tooltip.reset();
    game->shutdown();
    gApplication.reset();
}
