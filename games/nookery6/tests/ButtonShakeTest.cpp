/*
 * Checks what a ButtonShake takes from its data when the object factory builds it. Built from
 * property nodes, it must match a plain Button made from the same values, so Button serves as the
 * reference. Built from a Lua table, it keeps its default position, image, enabled state and hit
 * mask threshold. The fixture registers the class and loads a section with one image first,
 * because the creation calls name both.
 */
#include "games/nookery6/rounds/ButtonShake.h"

#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/lua/LuaState.h"
#include "testing/GameScreenTest.h"
#include "testing/ImageFiles.h"

using namespace Vantor;
using nookery6::ButtonShake;

namespace {

struct ButtonShakeTest : testing_support::GameScreenTest {
    ButtonShakeTest()
    {
        app->objectFactory()->registerFactory("ButtonShake", std::make_shared<ButtonShake::_Factory>());
        // 8 by 4 pixels make the 32 entries of the vector.
        data.write("shake.png", testing_support::makePng(8, 4, std::vector<std::uint32_t>(32, ~0u)));
        loadResources("<Properties><Vector id='Sections'><Section><String id='name' value='section_bonus'/>"
                      "<Image id='SHAKE' file='shake.png'/></Section></Vector></Properties>");
    }
};

TEST_F(ButtonShakeTest, FromPropertyDataItReadsWhatAButtonReads)
{
    SmartPtr<Button> made[2];
    const char* types[] = {"Button", "ButtonShake"};
    for (int i = 0; i < 2; ++i) {
        auto node = std::make_shared<PropertyNode>("BUTTON_SHAKE", types[i]);
        node->addValue(std::make_unique<PropertyValue>("x", "12"));
        node->addValue(std::make_unique<PropertyValue>("y", "34"));
        node->addValue(std::make_unique<PropertyValue>("section", "section_bonus"));
        node->addValue(std::make_unique<PropertyValue>("image", "SHAKE"));
        node->addValue(std::make_unique<PropertyValue>("enabled", "false"));
        made[i] = app->objectFactory()->create<Button>(PropertyPtr(node));
        ASSERT_TRUE(made[i]) << types[i];
    }
    EXPECT_TRUE(dynamic_cast<ButtonShake*>(made[1].get()));
    EXPECT_EQ(made[1]->position(), made[0]->position());
    EXPECT_EQ(made[1]->image(), made[0]->image());
    // Two missing images would compare equal as well, so one must be shown to exist.
    EXPECT_TRUE(made[1]->image());
    EXPECT_EQ(made[1]->isEnabled(), made[0]->isEnabled());
    // A button starts out enabled, as the Lua test shows, so false proves the value was read.
    EXPECT_FALSE(made[1]->isEnabled());
}

TEST_F(ButtonShakeTest, FromALuaTableItKeepsItsDefaults)
{
    // The position, image, enabled state and threshold given here all differ from the defaults
    // expected below, so a value that was read would show.
    LuaVar table = lua->runString("return { class = 'ButtonShake', x = 5, y = 6, section = 'section_bonus',"
                                  " image = 'SHAKE', enabled = false, hitmaskthreshold = 0.5 }");
    SmartPtr<ButtonShake> button = app->objectFactory()->createFromLua<ButtonShake>(table);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->position(), (Point_t<float>{0, 0}));
    EXPECT_FALSE(button->image());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FLOAT_EQ(button->hitMaskThreshold(), -1.0f);
    button->readLua(table);
    EXPECT_EQ(button->position(), (Point_t<float>{0, 0})) << "nor when handed one later";
}

} // namespace
